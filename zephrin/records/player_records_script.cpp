// The character record for scripts, with its text form.
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>
#include <ostream>

#include "common/packed_field.h"
#include "script/registration_once.h"
#include "zephrin/game_records.h"

namespace zephrin {
namespace {

// Binds the character record to Lua, with a mix of read-only and writable properties and a text
// form. When a script calls tostring on a character, luabind streams the object through the
// operator<< below, which passes it on to playerDataText. The name and the position go through
// adapter functions, since they are arrays in the record and not single values.
std::string playerRecordName(PlayerData& player) { return cappedText(player.name); }

// The floats are copied bytewise into an aligned local array, as the record's own array may lie at
// an address unfit for direct float access. The result is a separate vector, so a script that
// changes it does not move the character.
orvix::math::Vector3f playerPoint(const PlayerData& player) {
  float point[3];
  std::memcpy(point, player.point, sizeof point);
  return {point[0], point[1], point[2]};
}

}  // namespace

// The text form scripts get from tostring.
std::ostream& operator<<(std::ostream& out, const PlayerData& player) {
  // luabind finds this operator by argument-dependent lookup, so it has to stay in PlayerData's
  // own namespace; inside the unnamed namespace that lookup would miss it.
  return out << playerDataText(player);
}

void registerPlayerRecords(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerPlayerRecords")) return;
  using R = PlayerData;
  // Fields bound with a getter alone, such as nDBID, MapID and Point, cannot be assigned from
  // scripts. The name adapter takes a mutable reference, so sName needs a non-const character,
  // while tostring works on const_self and accepts either.
  luabind::module(
      L)[luabind::class_<PlayerData>("PlayerData")
             .property("nDBID", ZEPHRIN_GET(R, nDBID))
             .property("sName", &playerRecordName)
             .property("cSex", ZEPHRIN_GET(R, cSex))
             .property("cJob", ZEPHRIN_GET(R, cJob), ZEPHRIN_SET(R, cJob))
             .property("Level", ZEPHRIN_GET(R, Level), ZEPHRIN_SET(R, Level))
             .property("wAddPoint", ZEPHRIN_GET(R, wAddPoint), ZEPHRIN_SET(R, wAddPoint))
             .property("dwExp", ZEPHRIN_GET(R, dwExp), ZEPHRIN_SET(R, dwExp))
             .property("dwGold", ZEPHRIN_GET(R, dwGold), ZEPHRIN_SET(R, dwGold))
             .property("dwDeposit", ZEPHRIN_GET(R, dwDeposit), ZEPHRIN_SET(R, dwDeposit))
             .property("nGuildDBID", ZEPHRIN_GET(R, nGuildDBID))
             .property("nReputation", ZEPHRIN_GET(R, nReputation), ZEPHRIN_SET(R, nReputation))
             .property("wStr", ZEPHRIN_GET(R, wStr), ZEPHRIN_SET(R, wStr))
             .property("wVit", ZEPHRIN_GET(R, wVit), ZEPHRIN_SET(R, wVit))
             .property("wAgi", ZEPHRIN_GET(R, wAgi), ZEPHRIN_SET(R, wAgi))
             .property("wInt", ZEPHRIN_GET(R, wInt), ZEPHRIN_SET(R, wInt))
             .property("nHP", ZEPHRIN_GET(R, nHP), ZEPHRIN_SET(R, nHP))
             .property("nMP", ZEPHRIN_GET(R, nMP), ZEPHRIN_SET(R, nMP))
             .property("wSta", ZEPHRIN_GET(R, wSta), ZEPHRIN_SET(R, wSta))
             .property("cEqp", ZEPHRIN_GET(R, cEqp))
             .property("MapID", ZEPHRIN_GET(R, MapID))
             .property("Point", &playerPoint)
             .property("nAccountLV", ZEPHRIN_GET(R, nAccountLV))
             .property("cTitle", ZEPHRIN_GET(R, cTitle))
             .property("nTheme_ID", ZEPHRIN_GET(R, nTheme_ID), ZEPHRIN_SET(R, nTheme_ID))
             .property("nTheme_Hard", ZEPHRIN_GET(R, nTheme_Hard), ZEPHRIN_SET(R, nTheme_Hard))
             .property("bFatigue", ZEPHRIN_GET(R, bFatigue))
             .property("nRebirthTime", ZEPHRIN_GET(R, nRebirthTime), ZEPHRIN_SET(R, nRebirthTime))
             .property("nMapImplID", ZEPHRIN_GET(R, nMapImplID))
             .property("_nUpperLimitHonor", ZEPHRIN_GET(R, _nUpperLimitHonor))
             .def(luabind::tostring(luabind::const_self))];
}

}  // namespace zephrin
