#pragma once
// The guild copy inside the client: the services half of its port (hints
// and texts through the string table, boxes through the message box, the
// blacklist and "NPC.PlayerJoinGuild" scripts, the script event queue,
// the local player and the players in view, the main tool bar's guild
// button and requests through the running game), the game's guild
// messages, the world reset's row, the user dialogs' guild rows and the
// scripts' "GetGuildPlayerList". The copy lives in the guild window, whose
// own half of the port (its lists, colours, buttons and labels) forwards
// the rest here; the window's typed texts pass the string table's word
// filter here too, and founding a guild closes the NPC conversation.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <luabind/scope.hpp>

#include "client/dialogs/social/guild_copy.h"
#include "client/dialogs/social/guild_window_port.h"
#include "client/game/world/answer_boxes.h"

namespace client::shell {

class ClientGuildPort : public client::dialogs::GuildWindowPort {
 public:
  static constexpr const char* kToolbarGuildButton = "maintoolbar.button.guild";
  // The type check's text when "BlackList.IsInBlackList" is no function.
  static constexpr const char* kBlacklistCheckLabel = "objfun is not function";

  void enableToolbarGuildButton() override;
  void showHint(const std::string& key,
                const std::vector<client::dialogs::GuildTextArg>& args) override;
  std::string formatText(const std::string& key,
                         const std::vector<client::dialogs::GuildTextArg>& args,
                         size_t most) override;
  std::string timeText(int32_t seconds) override;
  // Style 0 without callbacks is a plain notice; any other box keeps its
  // two callbacks until one of its buttons runs (once) or it closes.
  void showBox(const std::string& text, int32_t style, std::function<void()> first,
               std::function<void()> second) override;
  bool isBlacklisted(const std::string& name, const char* label) override;
  void playerJoinedGuild(const char* label) override;
  void postEvent(int32_t type, int32_t data1, int32_t data2) override;
  bool hasUser() override;
  int32_t ownDBID() override;
  uint64_t ownOptions() override;
  void setOwnGuildName(const std::string& name) override;
  void setPlayerGuildName(const cvgame::msg::Mpid& player, const std::string& name) override;
  void send(const cvgame::msg::Bytes& request) override;
  // The filter's box shows what it found.
  bool filtered(const std::string& text, bool newNames) override;
  void closeNpcDialog() override;

  // The boxes whose callbacks have not run yet and that are still open.
  size_t pendingBoxes() const { return boxes_.pending(); }

 private:
  cvgame::world::AnswerBoxes boxes_;
};

// The client's port (made on first use, kept to the end of the process).
ClientGuildPort& ClientGuildServices();
// The client's guild copy, the guild window's (the window made on first
// use); the copy of a window that is there, else null.
client::dialogs::GuildCopy& ClientGuild();
client::dialogs::GuildCopy* ExistingClientGuild();

// The world reset's "reset" of "CDlgGuild": the copy of a window that is
// there forgets the guild.
bool GuildDialogCall(std::string_view operation, int64_t value, int64_t& answer);
// The game's guild messages to the client's copy (false: unlinked).
void LinkGuildMessages(bool link);
// The port installed for the guild windows, the messages linked, the
// dialogs' guild part filled and the census points marked.
void WireGuild();
// "GetGuildPlayerList": a new table of copies of the members, 1..n in the
// copy's order, owned by the script; in the client's script functions.
luabind::scope guildFunctions();
bool installGuildFunctions();

}  // namespace client::shell
