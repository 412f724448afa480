// The client's guild copy: the game's guild messages reach it, the world
// reset forgets the guild, the user dialogs' guild rows, the dialogs'
// guild neighbour and the scripts' member list read it.
#include "client/shell/guild_wiring.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/client_function_groups.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/guild_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/kernel/points.h"

namespace client::shell {

using client::dialogs::CDlgGuild;
using client::dialogs::GuildCopy;

GuildCopy& ClientGuild() { return CDlgGuild::Instance()->copy(); }

GuildCopy* ExistingClientGuild() {
  CDlgGuild* window = CDlgGuild::existing();
  return window != nullptr ? &window->copy() : nullptr;
}

namespace {

// The copy the readers see; null before the window is made.
const GuildCopy* existingGuild() { return ExistingClientGuild(); }

// A new table of copies of the members, 1..n in the copy's order; the
// copies belong to the script.
luabind::object guildPlayerList(lua_State* L) {
  luabind::object list = luabind::newtable(L);
  const GuildCopy* guild = existingGuild();
  if (guild == nullptr) return list;
  int32_t index = 0;
  for (const zephrin::GuildMemberData& member : guild->members()) list[++index] = member;
  return list;
}

}  // namespace

luabind::scope guildFunctions() { return luabind::def("GetGuildPlayerList", &guildPlayerList); }

bool installGuildFunctions() {
  static const bool installed =
      cvbind::addClientFunctions(cvbind::FunctionGroup::Second, &guildFunctions);
  return installed;
}

bool GuildDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  if (operation != "reset") return false;
  if (CDlgGuild* window = CDlgGuild::existing()) window->resetGuild();
  answer = 0;
  return true;
}

void LinkGuildMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgGuild, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgGuild, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                            uint32_t length) { return ClientGuild().handle(id, message, length); });
}

void WireGuild() {
  client::dialogs::InstallGuildWindowPort(&ClientGuildServices());
  LinkGuildMessages(true);
  client::dialogs::DialogNeighbours::GuildData& part = client::dialogs::Neighbours().guildData;
  part.guildId = [] {
    const GuildCopy* guild = existingGuild();
    return guild != nullptr ? static_cast<uint32_t>(guild->guildData().nDBID) : 0u;
  };
  part.selfRank = [] {
    const GuildCopy* guild = existingGuild();
    return guild != nullptr ? int32_t{guild->selfRank()} : int32_t{GuildCopy::kRankUnknown};
  };
  part.isDismissPending = [] {
    const GuildCopy* guild = existingGuild();
    return guild != nullptr && guild->isDismissPending();
  };
  // The guild NPC's founding, by the window's checks.
  part.createGuild = [](const std::string& name) { CDlgGuild::Instance()->onCreateGuild(name); };
  // The world reset's row.
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgGuild");
}

// ---- the user dialogs' guild rows ----

bool ClientUserDialogs::guildJoined() {
  const GuildCopy* guild = existingGuild();
  return guild != nullptr && guild->joined();
}

const zephrin::GuildData* ClientUserDialogs::guildData() {
  const GuildCopy* guild = existingGuild();
  return guild != nullptr ? &guild->guildData() : nullptr;
}

const zephrin::GuildMemberData* ClientUserDialogs::guildMember(int32_t dbid) {
  const GuildCopy* guild = existingGuild();
  return guild != nullptr ? guild->memberByDBID(dbid) : nullptr;
}

const zephrin::GuildMemberData* ClientUserDialogs::guildMemberByName(const char* name) {
  const GuildCopy* guild = existingGuild();
  return guild != nullptr && name != nullptr ? guild->memberByName(name) : nullptr;
}

}  // namespace client::shell
