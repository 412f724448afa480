// The system menu's pages: their sections of config.xml and their sinks.
#include "client/shell/settings_wiring.h"

#include <memory>
#include <utility>

#include "client/config/user_config.h"
#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/settings_sections.h"
#include "client/view/my_view.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/bg_music.h"
#include "orvix/glrender/platform_render_window.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

void EngineSoundSinks::setMusicVolume(float volume) {
  orvix::engine::BGMusic::instance().setVolume(volume);
}

void EngineSoundSinks::setMusicDisabled(bool disabled) {
  orvix::engine::BGMusic::instance().setDisabled(disabled);
}

void EngineSoundSinks::restartMusic() { view_.switchBgmMusic(nullptr, false); }

void EngineSoundSinks::setSoundVolume(float volume) {
  orvix::engine::audManager::instance()->setMasterVolume(volume);
}

// The player character's battle music is not part of the client's
// characters yet: the call is only noted, once per run.
void EngineSoundSinks::tryPlayBattleBgm() {
  static bool noted = false;
  if (noted) return;
  noted = true;
  orvix::kernel::LogInfo(
      "[CDlgSystem_SoundConfig] CClientCharUser::tryPlayBattleBgm: no battle music of the "
      "player character yet.\r\n");
}

void EngineSoundSinks::saveUserConfig() { client::config::UserConfig::instance().saveConfigXML(); }

void WireSettingsPages(client::view::MyView& view) {
  client::config::UserConfig::instance().setSections(client::hud::settingsPageSections());
  client::hud::CDlgSystem_ChatConfig::setSaveUserConfig(
      [] { client::config::UserConfig::instance().saveConfigXML(); });
  static std::unique_ptr<EngineSoundSinks> sound;
  sound = std::make_unique<EngineSoundSinks>(view);
  client::hud::CDlgSystem_SoundConfig::setSinks(sound.get());
}

void WireDisplayPage(client::view::MyView& view, bool embedded) {
  client::hud::DisplayModeServices modes = client::hud::renderWindowServices(
      dynamic_cast<orvix::glrender::PlatformRenderWindow*>(view.getWindow()));
  modes.embedded = embedded;
  client::hud::CDlgSystem_DisplayConfig::setServices(nullptr, std::move(modes));
}

}  // namespace client::shell
