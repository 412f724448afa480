#pragma once
// The script buffs' messages: a buff gained, a buff's data updated and a
// buff lost by an entity. The buff data itself is read into the scripts'
// table by zephrin's decodeLuaBuffData; these records carry its bytes.
// Shared by the client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum BuffMessageId : uint16_t {
  kLuaBuffGain = 1323,
  kLuaBuffUpdate = 1324,
  kLuaBuffLost = 1325,
};

// The entity, a source flag, with the flag the source entity, then the
// full buff record (26 bytes when whole; the game object checks it). A
// set flag with fewer than 9 bytes after it leaves the source cut: those
// bytes stay in `record` and no record is there.
struct LuaBuffGain {
  CVGAME_MESSAGE_HEAD(kLuaBuffGain, "GMA2C_LUA_BUFF_GAIN", false)
  // Where the record starts without and with a source.
  static constexpr uint32_t kRecordAt = 12;
  static constexpr uint32_t kSourcedRecordAt = 21;
  uint8_t entityType = 0;
  Mpid entity;
  uint8_t sourceFlag = 0;
  uint8_t sourceType = 0;
  Mpid source;
  bool sourceCut = false;  // not on the wire: read() sets it
  Bytes record;
  bool hasSource() const { return sourceFlag != 0; }
};

// The entity, its buff number, the field mask and the selected fields.
struct LuaBuffUpdate {
  CVGAME_MESSAGE_HEAD(kLuaBuffUpdate, "GMA2C_LUA_BUFF_UPDATE", false)
  static constexpr uint32_t kFieldsAt = 13;
  uint8_t entityType = 0;
  Mpid entity;
  uint8_t buffNumber = 0;
  uint8_t mask = 0;
  Bytes fields;
};

// The entity and its buff number (exactly 12 bytes).
struct LuaBuffLost {
  CVGAME_MESSAGE_HEAD(kLuaBuffLost, "GMA2C_LUA_BUFF_LOST", true)
  static constexpr uint32_t kSize = 12;
  uint8_t entityType = 0;
  Mpid entity;
  uint8_t buffNumber = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeBuff(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known);

}  // namespace cvgame::msg
