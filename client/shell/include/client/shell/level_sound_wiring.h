#pragma once
// A level's sound inside the client: what the main view reads of a level's
// configuration node (found with LookupNlevelconfig) when the level is
// shown, that is its background-music list, and the level's ambient
// sounds, one sound-emitter node per sound source of the configuration,
// built when the level is shown, stopped when the sound page's sound
// effects are off, emptied when the level goes. The emitters stand
// outside the scene tree, so no collection pass reaches them: every frame
// gives each its time and then its range test against the last pass's
// viewpoint, which starts it. Main thread only.
#include <cstdint>
#include <functional>

#include "client/view/view_services.h"
#include "orvix/engine/level_sound_set.h"

namespace orvix::engine {
class Camera;
class Node;
}  // namespace orvix::engine

namespace client::view {
class MyView;
}

namespace client::shell {

// The configuration of the level node for the view: false when the level
// holds none. Its identity is the configuration node; its music the node's
// BGMusic list; its clip planes the camera's own (a configuration carries
// none, and the scripts' and settings' planes stay).
bool ReadLevelConfig(orvix::engine::Node* level, const orvix::engine::Camera& camera,
                     client::view::LevelConfig& out);

class LevelSounds {
 public:
  // soundOn: the sound page's switch of the sound effects (null: on).
  explicit LevelSounds(std::function<bool()> soundOn = nullptr);
  LevelSounds(const LevelSounds&) = delete;
  LevelSounds& operator=(const LevelSounds&) = delete;

  // One emitter per sound source of the configuration ReadLevelConfig gave
  // (its identity is the node), stopped at once when sound is off.
  void build(const client::view::LevelConfig& config);
  void clear();
  // The emitters' time, then, while sound is on, their range tests.
  void update(uint32_t tickMs, float interval);

  const orvix::engine::LevelSoundSet& set() const { return set_; }

 private:
  bool soundOn() const { return !soundOn_ || soundOn_(); }

  orvix::engine::LevelSoundSet set_;
  std::function<bool()> soundOn_;
};

// The client's ambient sounds, heard while the sound page's sound effects
// are on (or while the page has not been made); they live to the end of
// the process (their emitters may outlast the audio manager).
LevelSounds& ClientLevelSounds();

// Fills the view's level configuration and ambient-sound services and its
// per-frame ambient step over the sounds, which outlive the view.
void WireLevelSounds(client::view::MyView& view, LevelSounds& sounds);

}  // namespace client::shell
