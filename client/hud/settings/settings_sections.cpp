// The pages' sections of the user settings file.
#include "client/hud/settings/settings_sections.h"

#include <tinyxml.h>

#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/game_config.h"
#include "client/hud/settings/sound_config.h"

namespace client::hud {
namespace {

// The section of page X, its reading and writing going to X's one object.
template <class X>
config::ConfigSection pageSection(const char* name) {
  return {name, [](const TiXmlElement& element) { X::Instance()->readConfig(&element); },
          [](TiXmlElement& element) { X::Instance()->writeConfig(&element); }};
}

}  // namespace

std::vector<config::ConfigSection> settingsPageSections() {
  return {pageSection<CDlgSystem_GameConfig>("gameconfig"),
          pageSection<CDlgSystem_ChatConfig>("chatconfig"),
          pageSection<CDlgSystem_SoundConfig>("soundconfig"),
          pageSection<CDlgSystem_DisplayConfig>("displayconfig")};
}

}  // namespace client::hud
