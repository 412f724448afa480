// "ClientUser"'s text-message setup members and its script bridges. The
// numbers scripts pass become whole numbers only when they are finite and
// fit 32 bits; any other number gives the member's default (false, 0 or
// nothing) without reaching the player.
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <luabind/luabind.hpp>
#include <string>

#include "base/client_char_scope.h"
#include "client/characters/client_char_user.h"

namespace client::characters {
namespace {

// A script number cut toward zero when it is finite and lies within
// [low, high].
bool scriptWhole(double value, double low, double high, int64_t& out) {
  // The range test alone would let NaN through, because both comparisons with NaN are false, and
  // casting NaN to an integer is undefined behaviour.
  if (!std::isfinite(value)) return false;
  const double cut = std::trunc(value);
  // The bounds are compared after the cut, so 2147483647.9 still passes an upper bound of
  // INT32_MAX as 2147483647, while 2147483648.0 is refused. On refusal out is left untouched.
  if (cut < low || cut > high) return false;
  out = static_cast<int64_t>(cut);
  return true;
}
bool scriptInt(double value, int32_t& out) {
  int64_t whole = 0;
  if (!scriptWhole(value, INT32_MIN, INT32_MAX, whole)) return false;
  out = static_cast<int32_t>(whole);
  return true;
}
// An unsigned word: its signed and its unsigned readings both pass.
bool scriptWord(double value, uint32_t& out) {
  int64_t whole = 0;
  // The lower bound is the signed minimum and the upper one the unsigned maximum, so -1 and
  // 4294967295 both pass and both end as 4294967295.
  if (!scriptWhole(value, INT32_MIN, UINT32_MAX, whole)) return false;
  // The step through int64_t matters: a negative double cast straight to uint32_t is undefined,
  // while a negative integer wraps modulo 2^32.
  out = static_cast<uint32_t>(whole);
  return true;
}

// Hands out the address of the object behind the reference, not a copy. The registration gives no
// adopt policy, so Lua does not own or delete it.
zephrin::CSmsSetup* smsSetup(CClientCharUser& u) { return &u.getSmsSetup(); }
void smsSetArea(CClientCharUser& u, double area) {
  uint32_t value = 0;
  // With no result to return, a refused area leaves no sign for the script, unlike the bool
  // members below.
  if (scriptWord(area, value)) u.smsSetArea(value);
}
bool smsSetPhoneNumber(CClientCharUser& u, const std::string& text) {
  // The pointer is valid only while text lives, so whatever the member keeps beyond this call has
  // to be a copy.
  return u.smsSetPhoneNumber(text.c_str());
}
bool smsSetSelfIntroduce(CClientCharUser& u, const std::string& text) {
  return u.smsSetSelfIntroduce(text.c_str());
}
bool smsSetOpenSMS(CClientCharUser& u, bool open) { return u.smsSetOpenSMS(open); }
bool smsSetAllowAllTime(CClientCharUser& u) { return u.smsSetAllowAllTime(); }
bool smsSetOpen(CClientCharUser& u, double slot, bool open) {
  int32_t index = 0;
  // A false result has two sources: the slot was refused here, or the member itself returned
  // false. Only the 32-bit fit is tested, so slot -1 arrives as -1 and slot 1.9 as 1.
  return scriptInt(slot, index) && u.smsSetOpen(index, open);
}
bool smsSetStartTime(CClientCharUser& u, double slot, double time) {
  int32_t index = 0, minutes = 0;
  // Both numbers are converted before the call, so a good slot with a bad time changes nothing.
  return scriptInt(slot, index) && scriptInt(time, minutes) && u.smsSetStartTime(index, minutes);
}
bool smsSetEndTime(CClientCharUser& u, double slot, double time) {
  int32_t index = 0, minutes = 0;
  return scriptInt(slot, index) && scriptInt(time, minutes) && u.smsSetEndTime(index, minutes);
}
bool smsAddToBlacklist(CClientCharUser& u, double dbid) {
  uint32_t value = 0;
  return scriptWord(dbid, value) && u.smsAddToBlacklist(value);
}
bool smsDelFromBlacklist(CClientCharUser& u, double dbid) {
  uint32_t value = 0;
  return scriptWord(dbid, value) && u.smsDelFromBlacklist(value);
}
bool smsSetTemplate(CClientCharUser& u, double id, bool shortText, const std::string& text) {
  uint32_t value = 0;
  return scriptWord(id, value) && u.smsSetTemplate(value, shortText, text.c_str());
}

// A member of one whole-number argument with its default.
template <auto Member, auto Default>
auto withInt(CClientCharUser& u, double value) {
  int32_t whole = 0;
  // Each instantiation is a distinct function whose address can be registered. With
  // getReputationRank, 2.7 calls the member with 2, while NaN returns the default 4 without a
  // call.
  return scriptInt(value, whole) ? (u.*Member)(whole) : Default;
}
// Members returning void need their own template, since a conditional expression cannot pair a
// void call with a default value.
template <void (CClientCharUser::*Member)(int32_t)>
void withIntVoid(CClientCharUser& u, double value) {
  int32_t whole = 0;
  if (scriptInt(value, whole)) (u.*Member)(whole);
}

void setExtDataGM(CClientCharUser& u, double index) {
  int32_t whole = 0;
  if (scriptInt(index, whole)) u.setExtDataGM(whole);
}
void setExtDataGMValue(CClientCharUser& u, double index, double value) {
  int32_t first = 0, second = 0;
  if (scriptInt(index, first) && scriptInt(value, second)) u.setExtDataGM(first, second);
}
bool acceptClassExt(CClientCharUser& u, const luabind::object& data) {
  // The object goes on as it came; scriptInt is not applied to any number inside it.
  return u.acceptClassExt(data);
}
bool acceptPetClassExtList(CClientCharUser& u, const luabind::object& data) {
  return u.acceptPetClassExtList(data);
}
int getToken(CClientCharUser& u) { return u.getToken(); }
int getHorseQuality(CClientCharUser& u) { return u.getHorseQuality(); }
void clearAllExtDataGM(CClientCharUser& u) { u.clearAllExtDataGM(); }
bool tryPlayBattleBgm(CClientCharUser& u, bool value) { return u.tryPlayBattleBgm(value); }

}  // namespace

// The strings are the names scripts call, so renaming one changes the script interface, while the
// C++ names are free to change. luabind passes the script's object as the first parameter. The two
// setExtDataGM entries form one overloaded name, resolved by the arguments: index alone, or index
// and value.
void addUserBridgeMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("GetSmsSetup", &smsSetup)
      .def("SmsSetArea", &smsSetArea)
      .def("SmsSetPhoneNumber", &smsSetPhoneNumber)
      .def("SmsSetSelfIntroduce", &smsSetSelfIntroduce)
      .def("SmsSetOpenSMS", &smsSetOpenSMS)
      .def("SmsSetAllowAllTime", &smsSetAllowAllTime)
      .def("SmsSetOpen", &smsSetOpen)
      .def("SmsSetStartTime", &smsSetStartTime)
      .def("SmsSetEndTime", &smsSetEndTime)
      .def("SmsAddToBlacklist", &smsAddToBlacklist)
      .def("SmsDelFromBlacklist", &smsDelFromBlacklist)
      .def("SmsSetTemplate", &smsSetTemplate)
      .def("getReputation", &withInt<&CClientCharUser::getReputation, 0>)
      .def("getReputationRank", &withInt<&CClientCharUser::getReputationRank, 4>)
      .def("getGuildMemberGlory", &withInt<&CClientCharUser::getGuildMemberGlory, 0>)
      .def("getPlayerTeachValue", &withInt<&CClientCharUser::getPlayerTeachValue, 0>)
      .def("getToken", &getToken)
      .def("acceptClassExt", &acceptClassExt)
      .def("acceptPetClassExtList", &acceptPetClassExtList)
      .def("cleanPetClassExt_Trade", &withInt<&CClientCharUser::cleanPetClassExt_Trade, false>)
      .def("setExtDataGM", &setExtDataGM)
      .def("setExtDataGM", &setExtDataGMValue)
      .def("clearAllExtDataGM", &clearAllExtDataGM)
      .def("onEncourageDataChange", &withIntVoid<&CClientCharUser::onEncourageDataChange>)
      .def("onSelectEncourage", &withIntVoid<&CClientCharUser::onSelectEncourage>)
      .def("getHorseQuality", &getHorseQuality)
      .def("tryPlayBattleBgm", &tryPlayBattleBgm);
}

}  // namespace client::characters
