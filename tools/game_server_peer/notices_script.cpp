// The stand-in's notices world script: after the map is loaded a script
// message of the game server in two fragments (795), a script buff the
// user gains (1323), the new mails (699) and the question whether to keep
// the saved instance (1310).
#include <cstdint>

#include "client/game/messages/buff_messages.h"
#include "client/game/messages/notice_messages.h"
#include "client/game/messages/script_messages.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

constexpr msg::Mpid kUser{{42, 1}};
// The script table codec's tag of a text element.
constexpr uint8_t kTextTag = 4;

void putU16(Bytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}
void putI32(Bytes& bytes, int32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}
void putText(Bytes& bytes, uint16_t length, char fill) {
  bytes.push_back(kTextTag);
  putU16(bytes, length);
  bytes.insert(bytes.end(), length, static_cast<uint8_t>(fill));
}

// A payload of kNoticeScriptBytes: the message type and a table whose
// first element is a text of kNoticeScriptText bytes (the second fills
// the rest), cut into a full fragment and the remainder.
std::vector<Bytes> scriptMessageFragments() {
  Bytes payload;
  putU16(payload, kNoticeScriptType);
  putU16(payload, 2);
  putText(payload, kNoticeScriptText, 'a');
  const uint32_t filler = kNoticeScriptBytes - static_cast<uint32_t>(payload.size()) - 3;
  putText(payload, static_cast<uint16_t>(filler), 'b');
  const uint32_t first = msg::kScriptFragmentBytes;
  return msg::cutScriptPayload(msg::kGameScriptMessage, payload.data(),
                               static_cast<uint32_t>(payload.size()),
                               {first, static_cast<uint32_t>(payload.size()) - first});
}

// The user's script buff: the full record, no source.
Bytes userBuffGain() {
  msg::LuaBuffGain gain;
  gain.entityType = 1;
  gain.entity = kUser;
  for (const int32_t value : {kNoticeBuffId, 30, 1, 2, 3, 4}) putI32(gain.record, value);
  gain.record.push_back(0);
  gain.record.push_back(kNoticeBuffStack);
  Bytes bytes;
  msg::encode(gain, bytes);
  return bytes;
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::noticesScriptMessages() const {
  std::vector<Bytes> messages;
  const auto add = [&messages](const auto& message) {
    Bytes bytes;
    msg::encode(message, bytes);
    messages.push_back(std::move(bytes));
  };
  messages = scriptMessageFragments();
  messages.push_back(userBuffGain());
  msg::NewMailSign mail;
  mail.count = kNewMails;
  add(mail);
  add(msg::EnterImplHaveRecord{0});
  return messages;
}

}  // namespace orvix::testpeer
