// The wire forms of the resurrection offer and its answer.
#include "client/game/messages/resurrection_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// The offer's body is one mpid and nothing else.
bool ResurrectByOther::read(MessageReader& r) { return readMpid(r, offering); }
void ResurrectByOther::write(MessageWriter& w) const { writeMpid(w, offering); }

// The answer is a single byte, kept as it came; its value is not checked here.
bool ResurrectAnswer::read(MessageReader& r) { return r.u8(answer); }
void ResurrectAnswer::write(MessageWriter& w) const { w.u8(answer); }

namespace {

using ResurrectionMessages = MessageList<ResurrectByOther, ResurrectAnswer>;

}  // namespace

// Handles the offer and the answer through one list, although each has its own type.
bool reencodeResurrection(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                          bool& known) {
  return ResurrectionMessages::reencode(id, data, length, out, read, known);
}

// Instantiates the codec templates here for use by other files.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(ResurrectByOther)
CVGAME_MESSAGE(ResurrectAnswer)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
