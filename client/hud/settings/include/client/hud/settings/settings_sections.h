#pragma once
// The system menu's four pages as the sections of the user settings file
// (config.xml), in the order of writing: "gameconfig" to the game options
// page, "chatconfig" to the chat shortcut page, "soundconfig" to the sound
// page and "displayconfig" to the display page. Each page reads and writes
// its own section; the file itself is the shell's (client/config/user_config.h).
// A page is made on first use, so the services it takes when it is made
// (the display page's sinks and modes) are set before the file is read.
// Main thread only.
#include <vector>

#include "client/config/user_config.h"

namespace client::hud {

std::vector<config::ConfigSection> settingsPageSections();

}  // namespace client::hud
