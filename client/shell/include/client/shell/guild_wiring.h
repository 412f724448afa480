#pragma once
// The guild copy inside the client: the services half of its port (hints
// and texts through the string table, boxes through the message box, the
// blacklist and "NPC.PlayerJoinGuild" scripts, the script event queue,
// the local player and the players in view, the main tool bar's guild
// button and requests through the running game), the game's guild
// messages, the world reset's row, the user dialogs' guild rows and the
// scripts' "GetGuildPlayerList". The window's half of the port (its lists,
// colours, buttons and labels) is the guild window's own. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <luabind/scope.hpp>

#include "client/dialogs/social/guild_copy.h"
#include "client/game/world/answer_boxes.h"

namespace client::shell {

class ClientGuildPort : public client::dialogs::GuildCopyPort {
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

  // The boxes whose callbacks have not run yet and that are still open.
  size_t pendingBoxes() const { return boxes_.pending(); }

 private:
  cvgame::world::AnswerBoxes boxes_;
};

// The client's port (made on first use, kept to the end of the process).
ClientGuildPort& ClientGuildServices();
// The client's guild copy, the one the game's messages change.
client::dialogs::GuildCopy& ClientGuild();

// The world reset's "reset" of "CDlgGuild": the copy forgets the guild.
bool GuildDialogCall(std::string_view operation, int64_t value, int64_t& answer);
// The game's guild messages to the client's copy (false: unlinked).
void LinkGuildMessages(bool link);
// The messages linked and the census points filled.
void WireGuild();
// "GetGuildPlayerList": a new table of copies of the members, 1..n in the
// copy's order, owned by the script; in the client's script functions.
luabind::scope guildFunctions();
bool installGuildFunctions();

}  // namespace client::shell
