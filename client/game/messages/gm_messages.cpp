// The wire forms of the GM command and of the home's settings.
#include "client/game/messages/gm_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Turns the GM command and the home settings messages from wire bytes into structs and back. Each
// read takes its fields in a fixed order and stops at the first that fails; the matching write
// puts them in the same order, so the two must change together. The message list near the end lets
// reencodeGm pick a type by its id, and a new message has to be added both there and to the
// instantiation lines below it.
bool GmCommand::read(MessageReader& r) {
  if (!r.u8(code) || !r.i32(a) || !r.f32(b) || !r.u32(nameLength) || !r.f32(c) || !r.f32(d) ||
      !readField(r, zero))
    return false;
  // All that is left after the fixed part becomes the tail. A nonzero nameLength must equal it,
  // while 0 accepts a tail of any size: with 5 bytes left, 5 and 0 pass and 4 fails.
  const uint32_t rest = r.remaining();
  if (nameLength != 0 && nameLength != rest) return false;
  return readBlock(r, tail, rest);
}
void GmCommand::write(MessageWriter& w) const {
  w.u8(code);
  // The cast keeps the bit pattern, so -1 goes out as 0xFFFFFFFF and i32 reads it back as -1.
  w.u32(static_cast<uint32_t>(a));
  w.f32(b);
  w.u32(nameLength);
  w.f32(c);
  w.f32(d);
  w.bytes(zero, sizeof zero);
  w.bytes(tail.data(), tail.size());
}

// nameLength, zero and tail are left as a new GmCommand has them.
GmCommand makeGmCommand(uint8_t code, int32_t a, float b, float c, float d) {
  GmCommand command;
  command.code = code;
  command.a = a;
  command.b = b;
  command.c = c;
  command.d = d;
  return command;
}

bool HomeSetCheckTime::read(MessageReader& r) { return r.i32(value); }
void HomeSetCheckTime::write(MessageWriter& w) const { w.u32(static_cast<uint32_t>(value)); }

bool HomeSetFeedTime::read(MessageReader& r) { return r.i32(value); }
void HomeSetFeedTime::write(MessageWriter& w) const { w.u32(static_cast<uint32_t>(value)); }

// The message has no body, so reading it takes nothing and cannot fail.
bool HomeWeekCheck::read(MessageReader&) { return true; }
void HomeWeekCheck::write(MessageWriter&) const {}

bool HomeSetLimit::read(MessageReader& r) { return r.u8(kind) && r.i32(value); }
void HomeSetLimit::write(MessageWriter& w) const {
  w.u8(kind);
  w.u32(static_cast<uint32_t>(value));
}

namespace {

using GmMessages =
    MessageList<GmCommand, HomeSetCheckTime, HomeSetFeedTime, HomeWeekCheck, HomeSetLimit>;

}  // namespace

bool reencodeGm(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                bool& known) {
  return GmMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(GmCommand)
CVGAME_MESSAGE(HomeSetCheckTime)
CVGAME_MESSAGE(HomeSetFeedTime)
CVGAME_MESSAGE(HomeWeekCheck)
CVGAME_MESSAGE(HomeSetLimit)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
