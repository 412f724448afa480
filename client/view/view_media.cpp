// The main view's media: background and battle music, screenshots,
// full-screen videos, camera paths, the camera's look-at, the render states
// a level starts from, the current level and the soul effect.
#include <cmath>
#include <cstdio>

#include "client/view/my_view.h"
#include "orvix/engine/camera_path.h"
#include "orvix/engine/group.h"
#include "orvix/engine/node.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"

namespace client::view {

namespace {

// Chooses between a default and a battle playlist, names screenshots and reports their outcome,
// runs one video at a time, and moves the camera and the level. Battle music depends on
// battleMusicOn_ and battleMusicHold_, which the music methods share. Screenshot results from
// another thread wait under savedLock_ until showSavedScreenshots shows them. setLevel swaps the
// node under rootLevel_, posts a reset of the device states and stores the level's music, which
// starts with a later call such as switchBgmMusic.
constexpr uint32_t kDefaultMusicGapMs = 20000;
// 45 degrees in radians, the vertical field of view setLevel gives the camera.
constexpr float kQuarterTurn = 0.7854f;

}  // namespace

void MyView::playCurrentMusic() {
  if (!services_.playMusic) return;
  if (battleMusicOn_)
    services_.playMusic(battlePlaylist_, battleMusicGap_);
  else
    services_.playMusic(defaultPlaylist_, kDefaultMusicGapMs);
}

// A null playlist keeps the stored one. With keep set, battle music that is on plays on
// undisturbed; without it, the current list is handed to the player again.
void MyView::switchBgmMusic(const std::vector<std::string>* playlist, bool keep) {
  if (playlist != nullptr) defaultPlaylist_ = *playlist;
  if (GetGameStage() != GAMESTAGE_GAME) {
    battleMusicOn_ = false;
    battleMusicHold_ = 0.0f;
  }
  // The playlist and the battle state above are updated even with music disabled, so a later call
  // starts from the right list.
  if (!services_.musicEnabled || !services_.musicEnabled()) return;
  if (!keep)
    playCurrentMusic();
  else if (!battleMusicOn_ && services_.playMusic)
    services_.playMusic(defaultPlaylist_, kDefaultMusicGapMs);
  if (services_.setMusicVolume) services_.setMusicVolume();
}

// A battle that starts again within the hold keeps its music playing.
void MyView::setBattleMusic(bool on) {
  // Ending a battle stops nothing here: it starts the hold, and battleMusicOn_ stays set
  // meanwhile.
  if (!on) {
    battleMusicHold_ = battleMusicDelay_;
    return;
  }
  battleMusicHold_ = 0.0f;
  // Returning while the flag is still set is what keeps the list from starting over; the hold has
  // already been cleared above.
  if (battlePlaylist_.empty() || battleMusicOn_) return;
  // Outside the game stage the flag stays false, and playCurrentMusic then picks the default list.
  battleMusicOn_ = GetGameStage() == GAMESTAGE_GAME;
  if (services_.musicEnabled && services_.musicEnabled()) {
    playCurrentMusic();
    if (services_.setMusicVolume) services_.setMusicVolume();
  }
}

void MyView::addBattleMusicFile(const std::string& file) { battlePlaylist_.push_back(file); }

// Picks the lowest free number: with 0000 and 0002 present the name ends in 0001. The chosen path
// goes to setScreenshotPath and back to the caller.
std::string MyView::takeScreenshot() {
  // The folder check uses a relative name, so the current directory is changed for it and then put
  // back for the rest of the program.
  q5Kernel_PushCurrentDirectory();
  q5Kernel_SetCurrentDirectory("/game/");
  if (!q5Kernel_IsDirectory("screenshot")) q5Kernel_CreateDirectory("screenshot");
  q5Kernel_PopCurrentDirectory();
  // At least four digits: 9999 is followed by 10000.
  char name[64];
  for (uint32_t n = 0;; ++n) {
    std::snprintf(name, sizeof name, "/game/screenshot/screenshot%04u.jpg", n);
    if (!q5Kernel_IsFileExist(name)) break;
    // Tested before the increment, since n would wrap to 0 and the search would run forever; the
    // caller gets an empty path.
    if (n == UINT32_MAX) return {};
  }
  setScreenshotPath(name);
  return name;
}

// May be called from a thread other than the view's. Such a result is queued, so the hint services
// run on the view thread. A null path counts as a failure.
void MyView::onScreenshotSaved(int failed, const char* path) {
  const std::string saved = path != nullptr ? path : "";
  if (std::this_thread::get_id() != viewThread_) {
    std::lock_guard<std::mutex> lock(savedLock_);
    savedScreenshots_.emplace_back(failed != 0 || path == nullptr, saved);
    return;
  }
  showScreenshotResult(failed != 0 || path == nullptr, saved);
}

void MyView::showSavedScreenshots() {
  std::vector<std::pair<bool, std::string>> saved;
  {
    // The list is swapped out under the lock and shown after its release, so a saving thread does
    // not wait for the hints.
    std::lock_guard<std::mutex> lock(savedLock_);
    saved.swap(savedScreenshots_);
  }
  for (const auto& [failed, path] : saved) showScreenshotResult(failed, path);
}

void MyView::showScreenshotResult(bool failed, const std::string& path) {
  if (failed) {
    if (services_.showHint) services_.showHint("SCREEN_SHOT_FAIL");
    return;
  }
  char real[260] = {};
  q5Kernel_MountedPathToReal(path.c_str(), real, sizeof real);
  if (services_.showHintWith) services_.showHintWith("SCREEN_SHOT_OK", real);
}

bool MyView::playVideo(const std::string& file, VideoFinished finished, bool skippable,
                       bool pausable) {
  // A refused request does not call finished. A failed start below calls it at once, so the
  // caller's next step still runs; after a good start it waits for stopVideo.
  if (videoPlaying_) return false;
  if (services_.startVideo && services_.startVideo(file)) {
    videoPlaying_ = true;
    videoSkippable_ = skippable;
    videoPausable_ = pausable;
    videoFinished_ = std::move(finished);
    return true;
  }
  videoPlaying_ = false;
  if (finished) finished();
  return false;
}

void MyView::stopVideo() {
  if (!videoPlaying_) return;
  if (services_.stopVideoPlayer) services_.stopVideoPlayer();
  if (services_.clearFocusedEdit) services_.clearFocusedEdit();
  // The callback is moved out and the playing flag cleared before the call, so finished may itself
  // start the next video without being refused or having its new callback wiped.
  VideoFinished finished = std::move(videoFinished_);
  videoFinished_ = nullptr;
  videoPlaying_ = false;
  if (finished) finished();
}

bool MyView::playCameraPath(const char* file, orvix::kernel::q5Object* node,
                            const orvix::math::Vector3f& offset, bool restoreOnEnd,
                            int32_t returnDuration, bool blendIn, int32_t blendTime) {
  orvix::engine::Camera& camera = getMainCamera();
  // An empty name stops the running path. This comes before the cameraPathsOn_ test, so a path can
  // be stopped even with paths switched off.
  if (file == nullptr || *file == '\0') {
    camera.stopPath(false);
    return true;
  }
  if (!cameraPathsOn_) return false;
  orvix::utils::AutoRef<orvix::kernel::q5Resource> loaded =
      q5Kernel_LoadResource("CameraPath", file, false, 0, true);
  auto* path = dynamic_cast<orvix::engine::CameraPath*>(loaded.get());
  if (path == nullptr) return false;
  const uint32_t state = path->getState();
  if (state != orvix::kernel::RES_STATE_LOADED && state != orvix::kernel::RES_STATE_ON_DEVICE)
    return false;
  return camera.playCameraPath(path, node, offset, restoreOnEnd, returnDuration, blendIn,
                               blendTime);
}

void MyView::setCameraLookAt(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
                             const orvix::math::Vector3f& up) {
  eye_ = eye;
  target_ = target;
  up_ = up;
  orvix::math::Matrix44f placement;
  placement.MakeLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
  orvix::engine::Camera& camera = getMainCamera();
  const float* current = camera.getViewMatrix();
  // The comparison is exact, element by element; an unchanged placement leaves the camera's matrix
  // alone, while the listener and the ray are still updated.
  bool same = true;
  for (int i = 0; i < 16; ++i)
    if (current[i] != placement.data()[i]) same = false;
  if (!same) camera.setViewMatrix(placement.data());

  orvix::math::Vector3f direction(target.x - eye.x, target.y - eye.y, target.z - eye.z);
  const float distance =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // With eye and target at one point the direction stays zero instead of being divided by zero.
  // From (0,0,0) to (0,3,4) the distance is 5 and the direction (0, 0.6, 0.8).
  if (distance > 0.0f)
    direction = {direction.x / distance, direction.y / distance, direction.z / distance};
  if (services_.placeListener) services_.placeListener(eye, direction, up);
  cameraRay_.origin = eye;
  cameraRay_.direction = direction;
  cameraRay_.length = distance;
  if (GetGameStage() == GAMESTAGE_GAME && game_ != nullptr) {
    game_->updateMapCameraMarkers();
    game_->updateRegionSelectEffect();
  }
}

// The device's states belong to the thread that draws: beside the render
// thread they change as a device job, before its next frame, never under
// the frame it is drawing.
void MyView::resetRenderStates() {
  if (getDevice() == nullptr) return;
  postDeviceJob([](orvix::glrender::IRenderDevice* device) { resetDeviceStates(device); });
}

void MyView::resetDeviceStates(orvix::glrender::IRenderDevice* device) {
  device->SetFogColor(1.0f, 1.0f, 1.0f, 1.0f, true);
  device->SetFogStart(10.0f, true);
  device->SetFogEnd(1110.0f, true);
  device->SetFogMode(orvix::glrender::FOGMODE_LINEAR, true);
  device->EnableFog(false, true);
  device->SetAmbientColor(0xFFFFFFFFu);
  // Unbinding a texture needs its layer active, so the active layer is remembered here and
  // restored after the loop.
  const int active = device->GetActiveTextureLayer();
  for (int stage = 0; stage < 16; ++stage) {
    if (device->GetBoundTexture(stage) == nullptr) continue;
    device->ActivateTextureLayer(stage);
    device->BindTexture(nullptr);
  }
  device->ActivateTextureLayer(active);
  device->EnableLighting(false, true);
}

void MyView::setLevel(orvix::engine::Node* level) {
  auto* holder = dynamic_cast<orvix::engine::Group*>(rootLevel_.get());
  orvix::engine::Node* current =
      holder != nullptr && !holder->children().empty() ? holder->children().front().get() : nullptr;
  LevelConfig newConfig;
  const bool haveCurrent = current != nullptr && levelConfigShown_;
  const bool haveNew =
      level != nullptr && services_.levelConfig && services_.levelConfig(level, newConfig);
  // When both levels have a configuration with the same identity the call ends here: the shown
  // node, its sounds and its camera stay, even if another node was passed.
  if (haveCurrent && haveNew && shownLevelConfig_ == newConfig.identity) return;
  if (haveCurrent && services_.clearAmbientSounds) services_.clearAmbientSounds();
  levelConfigShown_ = haveNew;
  shownLevelConfig_ = newConfig.identity;
  // The level may be the current one, which only the holder keeps.
  const orvix::utils::AutoRef<orvix::engine::Node> kept(level);
  if (holder != nullptr) holder->clear();
  resetRenderStates();
  if (haveNew) {
    if (services_.buildAmbientSounds) services_.buildAmbientSounds(newConfig);
    // Stored but not started here.
    defaultPlaylist_ = newConfig.music;
    const int width = getWindowWidth();
    const int height = getWindowHeight();
    getMainCamera().setPerspective(
        kQuarterTurn, height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f,
        newConfig.nearPlane, newConfig.farPlane);
    if (services_.setViewDistance) services_.setViewDistance(newConfig.farPlane);
  }
  // A null level leaves the holder empty.
  if (level != nullptr && holder != nullptr)
    holder->append(orvix::utils::AutoRef<orvix::engine::Node>(level));
  // A level with its configuration draws its sky over the whole frame.
  // Without one (the login screen, a selection scene without it) nothing
  // else covers the frame, and the pixels of a dialog that has gone would
  // stay: the main camera clears the colour buffer then.
  getMainCamera().setClearColour(!haveNew);
}

void MyView::addSoulEffect() {
  if (services_.callScript)
    services_.callScript("SOUL", "addSoulEffect", "CClientCharUser::luaAddSoulEffect");
}

void MyView::removeSoulEffect() {
  if (services_.callScript)
    services_.callScript("SOUL", "removeSoulEffect", "CClientCharUser::luaRemoveSoulEffect");
}

// The value is kept in any stage; a running game also gets it at once.
void MyView::setShadowSetting(int32_t value) {
  shadowSetting_ = value;
  if (GetGameStage() == GAMESTAGE_GAME && game_ != nullptr) game_->setShadowSetting(value);
}

}  // namespace client::view
