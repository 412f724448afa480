/*
 * Calls that change something append one formatted line to a shared list through add and do
 * nothing else, while calls that ask something answer from public fields the test assigns. The two
 * halves are not connected: no setter writes to those fields, so a recorded change does not show
 * in a later answer. The list keeps the order of the calls and is not emptied here, and the two
 * searches go through it from the start, whatever a line's position.
 */
#pragma once
// The display page's sinks as lines of text, in order ("lod 30", "far 225",
// "bloom on", "save config", ...), with the device's levels, the game stage,
// the player's death and the camera mode as the test sets them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "client/hud/settings/display_sinks.h"

namespace hud_tests {

// Every effect as one line of text, in order.
class RecordingDisplaySinks : public client::hud::DisplaySinks {
 public:
  // %g keeps six significant digits and drops trailing zeros, so 30.0f gives "30" and 0.1f gives
  // "0.1" without its binary tail. Expected lines must use this form: 1234567 reads "1.23457e+06".
  static std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }

  std::vector<std::string> calls;
  int level = 0;
  int levels = 8;
  int stage = 4;
  bool dead = false;
  int camera = 0;

  void setCharacterDetail(float f) override { add("lod " + number(f)); }
  void setAnimationOptimisation(float f) override { add("anim " + number(f)); }
  void setResourceCacheLimit(int limit) override { add("cache " + std::to_string(limit)); }
  void setFrameSleep(int ms) override { add("sleep " + std::to_string(ms)); }
  void setFarDistance(float f) override { add("far " + number(f)); }
  int multisampleLevel() override { return level; }
  int multisampleLevels() override { return levels; }
  // level stays as it was, so multisampleLevel() keeps its old answer until the test assigns the
  // field.
  void resetMultisampleLevel(int value) override { add("multisample " + std::to_string(value)); }
  void setCullDistance(float f) override { add("cull " + number(f)); }
  void setGrassDistance(float f) override { add("grass " + number(f)); }
  void setTextureDetail(int value) override { add("texture " + std::to_string(value)); }
  void setCharacterTextureDetail(int value) override {
    add("roletexture " + std::to_string(value));
  }
  void setEffectDensity(float f) override { add("density " + number(f)); }
  void callRenderQuality(int quality) override { add("RenderQuality " + std::to_string(quality)); }
  void setPolygonShadow(bool on) override { add(on ? "polyshadow on" : "polyshadow off"); }
  void setHighQualityShadow(bool on) override { add(on ? "hqshadow on" : "hqshadow off"); }
  void setWaterTechnique(const char* name) override { add(std::string("water ") + name); }
  void setBloom(bool on) override { add(on ? "bloom on" : "bloom off"); }
  int gameStage() override { return stage; }
  bool playerDead() override { return dead; }
  void addSoulEffect() override { add("soul add"); }
  void removeSoulEffect() override { add("soul remove"); }
  void setPostEffect(const char* name, bool on) override {
    add(std::string(name) + (on ? " on" : " off"));
  }
  void setCameraPathsEnabled(bool on) override { add(on ? "paths on" : "paths off"); }
  void setGuiScale(float f) override { add("guiscale " + number(f)); }
  int cameraMode() override { return camera; }
  void setCameraMode(int mode) override { add("camera " + std::to_string(mode)); }
  void saveUserConfig() override { add("save config"); }
  void callDisplayConfigSaved() override { add("onDisplayConfigSave"); }

  void add(std::string call) { calls.push_back(std::move(call)); }
  // Compares whole lines, so "far 22" does not find "far 225".
  bool has(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  bool hasPrefix(const std::string& prefix) const {
    // rfind from position 0 can match at the start of a line and nowhere else: "far" finds "far
    // 225", "225" does not. An empty prefix matches any line but still gives false when nothing
    // was recorded.
    for (const std::string& call : calls)
      if (call.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

}  // namespace hud_tests
