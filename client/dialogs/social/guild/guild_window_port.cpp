// The guild windows' installed port, or the neutral one.
#include "client/dialogs/social/guild_window_port.h"

namespace client::dialogs {

namespace {

GuildWindowPort* installedPort = nullptr;

}  // namespace

void InstallGuildWindowPort(GuildWindowPort* port) { installedPort = port; }

GuildWindowPort& guildWindowPort() {
  static GuildWindowPort neutral;
  return installedPort != nullptr ? *installedPort : neutral;
}

}  // namespace client::dialogs
