// A level's configuration as the main view reads it, and the level's
// ambient sounds.
#include "client/shell/level_sound_wiring.h"

#include <utility>

#include "client/hud/settings/sound_config.h"
#include "client/view/my_view.h"
#include "orvix/engine/camera.h"
#include "orvix/engine/environment/nlevelconfig.h"

namespace client::shell {

using orvix::engine::Nlevelconfig;

// Gives the main view a level's configuration and runs the ambient sounds that belong to it.
// ReadLevelConfig stores the configuration's own pointer as the identity, and LevelSounds::build
// casts it back, so build may only be given a config whose identity came from there.
// WireLevelSounds hangs both on the view's services; the view and the sounds are captured by
// reference and must live as long as those services are used.
bool ReadLevelConfig(orvix::engine::Node* level, const orvix::engine::Camera& camera,
                     client::view::LevelConfig& out) {
  const Nlevelconfig* config = orvix::engine::LookupNlevelconfig(level);
  if (config == nullptr) return false;
  out.identity = config;
  out.music = config->bgMusic();
  out.nearPlane = camera.nearPlane;
  out.farPlane = camera.farPlane;
  return true;
}

LevelSounds::LevelSounds(std::function<bool()> soundOn) : soundOn_(std::move(soundOn)) {}

void LevelSounds::build(const client::view::LevelConfig& config) {
  set_.loadFromLevel(static_cast<const Nlevelconfig*>(config.identity));
  // The set is loaded even with the sound off, so update finds its nodes when the sound is
  // switched on later, without another build.
  if (!soundOn()) set_.stopAll();
}

void LevelSounds::clear() { set_.clear(); }

void LevelSounds::update(uint32_t tickMs, float interval) {
  set_.updateAll(tickMs, interval);
  // The switch is asked on each update. With the sound off the set is still updated, but its nodes
  // are not culled and collected.
  if (!soundOn()) return;
  for (const auto& node : set_.nodes()) node->cullAndCollect(nullptr, nullptr);
}

LevelSounds& ClientLevelSounds() {
  // Never destroyed: the process's end may come after the audio manager's.
  static LevelSounds* const sounds = new LevelSounds([] {
    using client::hud::CDlgSystem_SoundConfig;
    const CDlgSystem_SoundConfig* page = CDlgSystem_SoundConfig::existing();
    // Until the settings page exists there is nothing to ask, and the sound counts as on.
    return page == nullptr || page->isSoundOn();
  });
  return *sounds;
}

void WireLevelSounds(client::view::MyView& view, LevelSounds& sounds) {
  client::view::ViewServices& services = view.services();
  services.levelConfig = [&view](orvix::engine::Node* level, client::view::LevelConfig& out) {
    return ReadLevelConfig(level, view.getMainCamera(), out);
  };
  services.buildAmbientSounds = [&sounds](const client::view::LevelConfig& config) {
    sounds.build(config);
  };
  services.clearAmbientSounds = [&sounds] { sounds.clear(); };
  services.ambientSoundsUpdate = [&sounds](uint32_t tickMs, float interval) {
    sounds.update(tickMs, interval);
  };
}

}  // namespace client::shell
