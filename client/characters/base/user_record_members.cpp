// The local player's members over its data record (the user dialogs'
// player data, "_Data"): the fatigue seconds and state, and the online
// time that each read advances. Without a record they answer 0.
#include <cstdint>
#include <cstring>

#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/calendar_clock.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "zephrin/fatigue_rules.h"
#include "zephrin/game_records.h"
#include "zephrin/server_clock.h"

namespace client::characters {
namespace {

// Where the record keeps the online seconds (u32) and the seconds already
// played in the fatigue period at log-in (u16).
constexpr size_t kOnlineSecondsAt = 275;
constexpr size_t kFatigueSecondsAt = 368;

uint8_t* recordBytes() { return reinterpret_cast<uint8_t*>(userDialogs().playerData()); }

uint32_t u32At(const uint8_t* record, size_t at) {
  uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value << 8 | record[at + k];
  return value;
}
void putU32(uint8_t* record, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) record[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

// The server time plus the record's fatigue seconds less the player's
// fatigue base.
int64_t fatigueSeconds(const CClientCharUser& user, const uint8_t* record) {
  const uint16_t atLogin =
      static_cast<uint16_t>(record[kFatigueSecondsAt] | record[kFatigueSecondsAt + 1] << 8);
  return static_cast<int64_t>(zephrin::getServerTime()) + atLogin - user._nFatigueBase;
}

int fatigueTime(CClientCharUser& user) {
  const uint8_t* record = recordBytes();
  return record != nullptr ? static_cast<int>(fatigueSeconds(user, record)) : 0;
}

int fatigueType(CClientCharUser& user) {
  const zephrin::PlayerData* data = userDialogs().playerData();
  if (data == nullptr) return zephrin::FATIGUE_TYPE_NORMAL;
  return zephrin::FatigueType(data->bFatigue,
                              fatigueSeconds(user, reinterpret_cast<const uint8_t*>(data)));
}

// The seconds since the last read join the record's online seconds; the
// first read counts from itself. The clock is calendar time, so that a tick
// of 0 only ever means "not taken yet" (seconds since the program's start
// are 0 in its first second, and a tick moved back to 0 started over).
int onlineTime(CClientCharUser& user) {
  uint8_t* record = recordBytes();
  if (record == nullptr) return 0;
  const uint32_t now = calendarSeconds();
  if (user._nOnlineTick == 0) user._nOnlineTick = now;
  const uint32_t total = u32At(record, kOnlineSecondsAt) + (now - user._nOnlineTick);
  putU32(record, kOnlineSecondsAt, total);
  user._nOnlineTick = now;
  return static_cast<int>(total);
}

}  // namespace

void addUserRecordMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("GetFatigueTime", &fatigueTime)
      .def("GetFatigueType", &fatigueType)
      .def("getOnlineTime", &onlineTime);
}

}  // namespace client::characters
