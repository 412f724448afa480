#pragma once
// Where the display page's settings take effect: one operation per engine
// effect, so the page's rules (which setting reaches which effect, with
// which value) are the page's own and the engine side stays a thin
// forwarding. The client shell installs the engine's sinks at start-up;
// tests record the calls. Main thread only.

namespace client::hud {

class DisplaySinks {
 public:
  virtual ~DisplaySinks() = default;

  // The characters' level-of-detail and animation-optimisation factors.
  virtual void setCharacterDetail(float factor) = 0;
  virtual void setAnimationOptimisation(float factor) = 0;
  // The resource cache limit (0 switches the cache off and empties it).
  virtual void setResourceCacheLimit(int limit) = 0;
  // The shell's frame sleep while the window is active, in milliseconds.
  virtual void setFrameSleep(int milliseconds) = 0;
  // The main camera's far distance; the camera rebuilds its projection.
  virtual void setFarDistance(float distance) = 0;
  // The render device's multisample level, its reported number of levels
  // (the range of the anti-aliasing setting) and the change of level with
  // the device's reset.
  virtual int multisampleLevel() = 0;
  virtual int multisampleLevels() = 0;
  virtual void resetMultisampleLevel(int level) = 0;
  // The engine's cull distance and the grass draw distance.
  virtual void setCullDistance(float distance) = 0;
  virtual void setGrassDistance(float distance) = 0;
  // The texture detail level (kept for a device still to come) and the
  // characters' texture detail level.
  virtual void setTextureDetail(int level) = 0;
  virtual void setCharacterTextureDetail(int level) = 0;
  virtual void setEffectDensity(float density) = 0;
  // The script function "RenderQuality" with the quality, when defined.
  virtual void callRenderQuality(int quality) = 0;
  // The characters' polygon shadow.
  virtual void setPolygonShadow(bool on) = 0;
  virtual void setHighQualityShadow(bool on) = 0;
  // The water technique ("refl_refr", "normalmap" or "default").
  virtual void setWaterTechnique(const char* technique) = 0;
  virtual void setBloom(bool on) = 0;
  // The game stage (4 in game), whether the player character exists and is
  // dead, and its soul effect.
  virtual int gameStage() = 0;
  virtual bool playerDead() = 0;
  virtual void addSoulEffect() = 0;
  virtual void removeSoulEffect() = 0;
  // The main camera's post effect by name ("PostEffectDoF",
  // "PostEffectVolumnLight").
  virtual void setPostEffect(const char* name, bool on) = 0;
  virtual void setCameraPathsEnabled(bool enabled) = 0;
  // The GUI scale, every dialog of the dialog manager resized after it.
  virtual void setGuiScale(float scale) = 0;
  // The camera mode kept in the player's property record (0..3) and its
  // change, which tells the server when it differs.
  virtual int cameraMode() = 0;
  virtual void setCameraMode(int mode) = 0;
  // The shell's save of the user settings (with the launcher's file).
  virtual void saveUserConfig() = 0;
  // The script function "GAME_TIME.onDisplayConfigSave", when defined.
  virtual void callDisplayConfigSaved() = 0;
};

}  // namespace client::hud
