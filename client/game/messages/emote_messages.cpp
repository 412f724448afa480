// The wire forms of the emote, face and action, and appearance change
// messages.
#include "client/game/messages/emote_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the messages for learning, adding, deleting and playing emotes, for face and
// action, and for a change of looks. The four plain emote messages share one form, a single emote
// byte, so the message id is what tells them apart. EmotePlayed and FaceAction put the player's
// MPID in front, while EmoteDo and FaceActionRequest name no player.
bool EmoteLearn::read(MessageReader& r) { return r.u8(emote); }
void EmoteLearn::write(MessageWriter& w) const { w.u8(emote); }

bool EmoteAdd::read(MessageReader& r) { return r.u8(emote); }
void EmoteAdd::write(MessageWriter& w) const { w.u8(emote); }

bool EmoteDelete::read(MessageReader& r) { return r.u8(emote); }
void EmoteDelete::write(MessageWriter& w) const { w.u8(emote); }

bool EmoteDo::read(MessageReader& r) { return r.u8(emote); }
void EmoteDo::write(MessageWriter& w) const { w.u8(emote); }

bool EmotePlayed::read(MessageReader& r) { return readMpid(r, player) && r.u8(emote); }
void EmotePlayed::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(emote);
}

bool FaceActionRequest::read(MessageReader& r) { return r.u8(face) && r.u8(action); }
void FaceActionRequest::write(MessageWriter& w) const {
  w.u8(face);
  w.u8(action);
}

// Face and action are signed here, but the reader gives unsigned bytes, so they go through locals:
// a byte of FF becomes -1, and 05 stays 5. The members are set after all reads have worked, so a
// short message leaves both as they were.
bool FaceAction::read(MessageReader& r) {
  uint8_t faceByte = 0;
  uint8_t actionByte = 0;
  if (!(readMpid(r, player) && r.u8(faceByte) && r.u8(actionByte))) return false;
  face = static_cast<int8_t>(faceByte);
  action = static_cast<int8_t>(actionByte);
  return true;
}
void FaceAction::write(MessageWriter& w) const {
  writeMpid(w, player);
  // The cast undoes the one in read: -1 goes out as FF.
  w.u8(static_cast<uint8_t>(face));
  w.u8(static_cast<uint8_t>(action));
}

// Three 32-bit words, 12 bytes in all, with the item slot ahead of the hair style and colour.
bool ShellChange::read(MessageReader& r) {
  return r.u32(itemSlot) && r.u32(hairStyle) && r.u32(hairColor);
}
void ShellChange::write(MessageWriter& w) const {
  w.u32(itemSlot);
  w.u32(hairStyle);
  w.u32(hairColor);
}

namespace {

using EmoteMessages = MessageList<EmoteLearn, EmoteAdd, EmoteDelete, EmoteDo, EmotePlayed,
                                  FaceActionRequest, FaceAction, ShellChange>;

}  // namespace

bool reencodeEmote(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known) {
  return EmoteMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(EmoteLearn)
CVGAME_MESSAGE(EmoteAdd)
CVGAME_MESSAGE(EmoteDelete)
CVGAME_MESSAGE(EmoteDo)
CVGAME_MESSAGE(EmotePlayed)
CVGAME_MESSAGE(FaceActionRequest)
CVGAME_MESSAGE(FaceAction)
CVGAME_MESSAGE(ShellChange)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
