#pragma once
// What the guild windows ask of the client beyond the copy's port: the
// string table's word filter on a typed text and closing the NPC
// conversation after a guild is founded. The client installs one port for
// both windows; until then a port whose every member does nothing (or
// answers the neutral value) stands in. Main thread only.
#include <string>

#include "client/dialogs/social/guild_copy.h"

namespace client::dialogs {

class GuildWindowPort : public GuildCopyPort {
 public:
  // Whether the filter finds a word in the text (it shows its own box);
  // newNames adds the list of words refused in new names.
  virtual bool filtered(const std::string& /*text*/, bool /*newNames*/) { return false; }
  virtual void closeNpcDialog() {}
};

// The installed port (null: the neutral one again) and the one in use.
void InstallGuildWindowPort(GuildWindowPort* port);
GuildWindowPort& guildWindowPort();

}  // namespace client::dialogs
