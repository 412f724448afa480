// The emote and action messages' bytes.
#include "emote_wire.h"

#include "orvix/kernel/logger.h"
#include "zephrin/message_reader.h"

namespace client::dialogs::emote_wire {

namespace {

cvgame::msg::Bytes idAndByte(uint16_t id, uint8_t value) {
  cvgame::msg::Bytes out;
  cvgame::msg::MessageWriter w(out);
  w.u16(id);
  w.u8(value);
  return out;
}

bool readMpid(zephrin::MessageReader& r, cvgame::msg::Mpid& mpid) {
  return r.u32(mpid.words[0]) && r.u32(mpid.words[1]);
}

}  // namespace

cvgame::msg::Bytes EncodeLearnEmote(uint8_t id) { return idAndByte(kLearnEmote, id); }

cvgame::msg::Bytes EncodeDoEmoteRequest(uint8_t id) { return idAndByte(kDoEmoteRequest, id); }

bool DecodeEmoteChange(const uint8_t* message, uint32_t length, uint8_t& emote) {
  if (message == nullptr || length != 3) return false;
  emote = message[2];
  return true;
}

bool DecodeDoEmote(const uint8_t* message, uint32_t length, DoEmote& out) {
  if (message == nullptr || length != 11) return false;
  zephrin::MessageReader r(message, length);
  uint16_t id = 0;
  DoEmote read;
  if (!r.u16(id) || !readMpid(r, read.player) || !r.u8(read.emote)) return false;
  out = read;
  return true;
}

cvgame::msg::Bytes EncodeDoEmote(const DoEmote& message) {
  cvgame::msg::Bytes out;
  cvgame::msg::MessageWriter w(out);
  w.u16(kDoEmote);
  w.u32(message.player.words[0]);
  w.u32(message.player.words[1]);
  w.u8(message.emote);
  return out;
}

cvgame::msg::Bytes EncodeFaceRequest(uint8_t face, uint8_t action) {
  cvgame::msg::Bytes out;
  cvgame::msg::MessageWriter w(out);
  w.u16(kFaceRequest);
  w.u8(face);
  w.u8(action);
  return out;
}

bool DecodeFaceAction(const uint8_t* message, uint32_t length, FaceAction& out) {
  zephrin::MessageReader r(message, message != nullptr ? length : 0);
  uint16_t id = 0;
  FaceAction read;
  uint8_t face = 0;
  uint8_t action = 0;
  if (message == nullptr || length < 12 || !r.u16(id) || !readMpid(r, read.player) || !r.u8(face) ||
      !r.u8(action)) {
    orvix::kernel::LogInfo("[GMA2C_FACE_ACTION] bad length %d\r\n", static_cast<int>(length));
    return false;
  }
  read.face = static_cast<int8_t>(face);
  read.action = static_cast<int8_t>(action);
  out = read;
  return true;
}

cvgame::msg::Bytes EncodeFaceAction(const FaceAction& message) {
  cvgame::msg::Bytes out;
  cvgame::msg::MessageWriter w(out);
  w.u16(kFaceAction);
  w.u32(message.player.words[0]);
  w.u32(message.player.words[1]);
  w.u8(static_cast<uint8_t>(message.face));
  w.u8(static_cast<uint8_t>(message.action));
  return out;
}

}  // namespace client::dialogs::emote_wire
