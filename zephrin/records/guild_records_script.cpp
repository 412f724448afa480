// The guild records for scripts.
#include <luabind/luabind.hpp>

#include "common/packed_field.h"
#include "common/script_fields.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "zephrin/game_records.h"

namespace zephrin {
namespace {

// Gives scripts access to guild and guild member records. Numbers go through generated getters and
// setters, while texts go through the small functions here, which return a new string, so changing
// that string in a script leaves the record alone. registerGuildRecords binds both classes in one
// step. rankName also needs a Lua state, because it may have to answer nil.
std::string memberName(GuildMemberData& member) { return cappedText(member.name); }
std::string guildRecordName(GuildData& guild) { return cappedText(guild.name); }
std::string guildAnnounce(GuildData& guild) { return cappedText(guild.announce); }
std::string guildTenet(const GuildData& guild) { return fieldText(guild.tenet); }
// The tenet is the one text a script can change; the names and the announcement are bound with
// getters alone.
void setTenet(GuildData& guild, const char* text) { setGuildTenet(guild, text); }

// The rank name at an index 0..7 (cut to 21 characters), nil beyond.
luabind::object rankName(GuildData& guild, int index) {
  // No state is passed in, so the object is made in the manager's current one.
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // Just the low byte of the index counts: 259 reads rank 3, while -1 becomes 255 and gives nil.
  // Without the cut to a byte and the test below, a bad index would read outside rankName.
  const uint32_t at = static_cast<uint32_t>(index) & 0xFFu;
  if (at >= 8) return script_fields::nilObject(L);
  return luabind::object(L, cappedText(guild.rankName[at]));
}

}  // namespace

void registerGuildRecords(lua_State* L) {
  // On false neither class is bound.
  if (!orvix::script::beginScriptRegistration(L, "registerGuildRecords")) return;
  using M = GuildMemberData;
  using G = GuildData;
  // A property with a single accessor is read-only for scripts, so adding ZEPHRIN_SET is what
  // opens a field to them. For members that leaves nDBID, nContribute and cRank writable, and for
  // guilds nRP. The quoted names are the ones scripts look up, so they have to stay even if a C++
  // field is renamed.
  luabind::module(
      L)[luabind::class_<GuildMemberData>("GuildMemberData")
             .property("nDBID", ZEPHRIN_GET(M, nDBID), ZEPHRIN_SET(M, nDBID))
             .property("sName", &memberName)
             .property("nContribute", ZEPHRIN_GET(M, nContribute), ZEPHRIN_SET(M, nContribute))
             .property("cRank", ZEPHRIN_GET(M, cRank), ZEPHRIN_SET(M, cRank))
             .property("cJob", ZEPHRIN_GET(M, cJob))
             .property("wLvl", ZEPHRIN_GET(M, wLvl))
             .property("wMapID", ZEPHRIN_GET(M, wMapID))
             .property("cOnline", ZEPHRIN_GET(M, cOnline)),
         luabind::class_<GuildData>("GuildData")
             .property("nDBID", ZEPHRIN_GET(G, nDBID))
             .property("sName", &guildRecordName)
             .property("nChairmanDBID", ZEPHRIN_GET(G, nChairmanDBID))
             .property("nRP", ZEPHRIN_GET(G, nRP), ZEPHRIN_SET(G, nRP))
             .property("sAnnouce", &guildAnnounce)
             .def("getTenet", &guildTenet)
             .def("setTenet", &setTenet)
             .def("getRankName", &rankName)];
}

}  // namespace zephrin
