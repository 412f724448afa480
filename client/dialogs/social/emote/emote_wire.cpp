// The emote and action messages' bytes, through the game's message
// records.
#include "emote_wire.h"

#include "client/game/messages/emote_messages.h"

namespace client::dialogs::emote_wire {

namespace msg = cvgame::msg;

namespace {

// Translates between the dialogs' plain values and the game's message records, so the dialogs
// handle no byte positions. The encoders fill a record and pass it to one shared template; the
// decoders read into a local record and write the caller's output only after decoding succeeded.
template <class Message>
msg::Bytes encoded(const Message& message) {
  msg::Bytes out;
  msg::encode(message, out);
  return out;
}

}  // namespace

msg::Bytes EncodeLearnEmote(uint8_t id) { return encoded(msg::EmoteLearn{.emote = id}); }

msg::Bytes EncodeDoEmoteRequest(uint8_t id) { return encoded(msg::EmoteDo{.emote = id}); }

bool DecodeEmoteChange(const uint8_t* message, uint32_t length, uint8_t& emote) {
  uint16_t id = 0;
  if (message == nullptr || !msg::messageId(message, length, id)) return false;
  // The id chooses the record: 1248 is read as a delete, and any other id is left to the add
  // record's decoder.
  if (id == kDelEmote) {
    msg::EmoteDelete record;
    if (msg::decode(message, length, record) < 0) return false;
    emote = record.emote;
    return true;
  }
  msg::EmoteAdd record;
  if (msg::decode(message, length, record) < 0) return false;
  emote = record.emote;
  return true;
}

bool DecodeDoEmote(const uint8_t* message, uint32_t length, DoEmote& out) {
  msg::EmotePlayed record;
  if (message == nullptr || msg::decode(message, length, record) < 0) return false;
  out = DoEmote{record.player, record.emote};
  return true;
}

msg::Bytes EncodeDoEmote(const DoEmote& message) {
  return encoded(msg::EmotePlayed{.player = message.player, .emote = message.emote});
}

msg::Bytes EncodeFaceRequest(uint8_t face, uint8_t action) {
  return encoded(msg::FaceActionRequest{.face = face, .action = action});
}

bool DecodeFaceAction(const uint8_t* message, uint32_t length, FaceAction& out) {
  msg::FaceAction record;
  // A null message is passed on with length 0, so it is refused as too short, like any other short
  // message.
  if (msg::decode(message, message != nullptr ? length : 0, record) < 0) return false;
  // Face and action are signed here, so the byte 0xFF for none arrives as -1.
  out = FaceAction{record.player, record.face, record.action};
  return true;
}

msg::Bytes EncodeFaceAction(const FaceAction& message) {
  return encoded(
      msg::FaceAction{.player = message.player, .face = message.face, .action = message.action});
}

}  // namespace client::dialogs::emote_wire
