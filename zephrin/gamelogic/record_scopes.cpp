// Buffer entries, friend cards, account points and ranking entries for
// scripts.
#include <cstring>
#include <string>

#include <luabind/iterator_policy.hpp>
#include <luabind/luabind.hpp>

#include "common/packed_field.h"
#include "gamelogic/function_scopes.h"
#include "zephrin/game_logic_records.h"
#include "zephrin/game_records.h"

namespace zephrin::gamelogic {
namespace {

using B = LuaBufferData;
using C = FriendCard;
using R = Rank_Data_Base;

// The card's name up to its first zero, at most the field less its last
// byte (31 bytes); reading it leaves the record as it is.
std::string cardName(const FriendCard& card) {
  // strnlen stops at the limit even when the field holds no zero, so the read cannot run into the
  // next field. A field completely filled with text loses its last byte.
  constexpr size_t kMostText = sizeof card.sName - 1;
  return std::string(card.sName, strnlen(card.sName, kMostText));
}
// Script getters that hand back a std::string, so the script holds its own copy of the text and
// not a view into the record.
std::string playerName(const Rank_Data_Base& entry) { return fieldText(entry.playerName); }
std::string guildName(const Rank_Data_Base& entry) { return fieldText(entry.guildName); }
// nItemUID is read by name and not through ZEPHRIN_GET: the unit derives from Rank_Data_Base, and
// a derived record with fields of its own is not standard-layout, so offsets into it are not
// dependable.
int32_t itemUid(const Equip_Chart_Unit& unit) { return unit.nItemUID; }
// Hands the same vector back by reference for return_stl_iterator, so scripts loop over the live
// entries. Growing the vector during such a loop may move its storage and invalidate the iterator.
RankDataVector& rankEntries(RankDataVector& entries) { return entries; }
uint32_t rankCount(const RankDataVector& entries) { return static_cast<uint32_t>(entries.size()); }

}  // namespace

// No property has a setter, so a script can read these entries but not assign to them.
luabind::scope bufferDataScope() {
  return luabind::class_<LuaBufferData>("LuaBufferData")
      .property("_nIndex", ZEPHRIN_GET(B, _nIndex))
      .property("_nID", ZEPHRIN_GET(B, _nID))
      .property("_nTime", ZEPHRIN_GET(B, _nTime))
      .property("_nValue1", ZEPHRIN_GET(B, _nValue1))
      .property("_nValue2", ZEPHRIN_GET(B, _nValue2));
}

luabind::scope friendScopes() {
  using luabind::class_;
  // friendCard is itself a bound class, so a script can go on to read friendCard.sName. That name
  // goes through cardName because the field is a raw character array.
  return class_<FriendInfo>("FriendInfo")
             .property("bOnline", ZEPHRIN_GET(FriendInfo, bOnline))
             .def_readonly("friendCard", &FriendInfo::friendCard)
             .property("bManor", ZEPHRIN_GET(FriendInfo, bManor)),
         class_<FriendCard>("FriendCard")
             .property("nDBID", ZEPHRIN_GET(C, nDBID))
             .property("sName", &cardName)
             .property("cJob", ZEPHRIN_GET(C, cJob))
             .property("cLvl", ZEPHRIN_GET(C, cLvl))
             .property("cSex", ZEPHRIN_GET(C, cSex))
             .property("wMapID", ZEPHRIN_GET(C, wMapID))
             .property("wFavorToOther", ZEPHRIN_GET(C, wFavorToOther))
             .property("wFavorToSelf", ZEPHRIN_GET(C, wFavorToSelf));
}

luabind::scope accountPointsScope() {
  // The flag word cannot be assigned directly; scripts change it one bit at a time through
  // markActivityFlag, which wraps the bit number to 0 to 31.
  return luabind::class_<AccountPoints>("AccountPoints")
      .def_readonly("nPoint", &AccountPoints::nPoint)
      .def_readonly("nPhasePoint", &AccountPoints::nPhasePoint)
      .def_readonly("nTotalPoint", &AccountPoints::nTotalPoint)
      .def_readonly("nActivityFlag", &AccountPoints::nActivityFlag)
      .def("checkActivityFlag", &AccountPoints::checkActivityFlag)
      .def("markActivityFlag", &AccountPoints::markActivityFlag);
}

luabind::scope rankingScopes() {
  using luabind::class_;
  // Rank_Data_Base is registered before Equip_Chart_Unit, which names it as its base, so a unit
  // also offers nRank, getPlayerName and the other base members. The names are methods, called
  // with a colon, while the numbers are properties.
  return class_<Rank_Data_Base>("Rank_Data_Base")
             .property("nRace", ZEPHRIN_GET(R, nRace))
             .property("nRoleDBID", ZEPHRIN_GET(R, nRoleDBID))
             .property("nValue", ZEPHRIN_GET(R, nValue))
             .property("nRank", ZEPHRIN_GET(R, nRank))
             .property("nJobID", ZEPHRIN_GET(R, nJobID))
             .def("getPlayerName", &playerName)
             .def("getGuildName", &guildName),
         class_<Equip_Chart_Unit, Rank_Data_Base>("Equip_Chart_Unit")
             .property("nItemUID", &itemUid),
         class_<RankDataVector>("Rank_Data_Base_Vector")
             .property("iter", &rankEntries, luabind::return_stl_iterator)
             .def("size", &rankCount);
}

}  // namespace zephrin::gamelogic
