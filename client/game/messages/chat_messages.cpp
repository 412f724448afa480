// The wire forms of the chat messages.
#include "client/game/messages/chat_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the chat requests, the chat lines of players, teams and NPCs, and a few short
// notices. Text goes as a length byte and that many bytes, and a link block fills the rest of the
// message, so it comes last. Requests take that rest as it is, while PlayerChat and TeamChat send
// it through readChatLinkBlock, which checks the size the block states. The message reads chain
// their fields with &&, so the first that fails ends the read, and write must keep the same order.
bool readChatLinkBlock(MessageReader& r, Bytes& links) {
  links.clear();
  // A message that ends after its text is valid and simply has no links.
  if (r.remaining() == 0) return true;
  const uint8_t* where = nullptr;
  const uint32_t size = r.remaining();
  if (size < 2 || !r.view(where, size)) return false;
  // The block opens with its own size, low byte first, and the size counts these two bytes: a
  // block of 300 bytes starts 2C 01, as 0x2C + 0x01 * 256 = 300. Any other number than what is
  // left fails the message.
  const uint32_t own = static_cast<uint32_t>(where[0]) | static_cast<uint32_t>(where[1]) << 8;
  if (own != size) return false;
  // The size word is kept in links, so write can put the block out without working it out again.
  links.assign(where, where + size);
  return true;
}

namespace {

// The length byte, then that many text bytes.
bool readText(MessageReader& r, Bytes& text) {
  uint8_t length = 0;
  return r.u8(length) && readBlock(r, text, length);
}
void writeText(MessageWriter& w, const Bytes& text) {
  w.u8(static_cast<uint8_t>(text.size()));
  w.bytes(text.data(), text.size());
}
// A request's link block is the rest of the message, however it is made.
bool readRest(MessageReader& r, Bytes& rest) { return readBlock(r, rest, r.remaining()); }

}  // namespace

bool PlayerChatRequest::read(MessageReader& r) {
  return r.u8(channel) && readField(r, zero) && readField(r, target) && readText(r, text) &&
         readRest(r, links);
}
void PlayerChatRequest::write(MessageWriter& w) const {
  w.u8(channel);
  // Written from the field rather than as fresh zeros, so a request goes out with the bytes it
  // holds.
  w.bytes(zero, sizeof zero);
  w.bytes(target, sizeof target);
  writeText(w, text);
  w.bytes(links.data(), links.size());
}

bool TeamChatRequest::read(MessageReader& r) {
  return readField(r, zero) && readField(r, name) && readText(r, text) && readRest(r, links);
}
void TeamChatRequest::write(MessageWriter& w) const {
  w.bytes(zero, sizeof zero);
  w.bytes(name, sizeof name);
  writeText(w, text);
  w.bytes(links.data(), links.size());
}

bool PlayerChat::read(MessageReader& r) {
  return r.u8(channel) && readMpid(r, speaker) && readField(r, name) && r.u32(speakerId) &&
         r.u8(speakerState) && readText(r, text) && readChatLinkBlock(r, links);
}
void PlayerChat::write(MessageWriter& w) const {
  w.u8(channel);
  writeMpid(w, speaker);
  w.bytes(name, sizeof name);
  w.u32(speakerId);
  w.u8(speakerState);
  writeText(w, text);
  w.bytes(links.data(), links.size());
}

bool NpcChat::read(MessageReader& r) {
  return r.u8(kind) && readMpid(r, speaker) && r.u32(npcId) && r.u8(channel) && r.u32(talkGroup) &&
         r.u32(talkIndex);
}
void NpcChat::write(MessageWriter& w) const {
  w.u8(kind);
  writeMpid(w, speaker);
  w.u32(npcId);
  w.u8(channel);
  w.u32(talkGroup);
  w.u32(talkIndex);
}

bool TeamChat::read(MessageReader& r) {
  return readField(r, name) && r.u32(speakerId) && readText(r, text) && readChatLinkBlock(r, links);
}
void TeamChat::write(MessageWriter& w) const {
  w.bytes(name, sizeof name);
  w.u32(speakerId);
  writeText(w, text);
  w.bytes(links.data(), links.size());
}

bool PlayerLootSysChat::read(MessageReader& r) {
  // The item must have at least one byte; a message that ends after second is refused.
  return r.u32(first) && r.u8(second) && r.remaining() > 0 && readRest(r, item);
}
void PlayerLootSysChat::write(MessageWriter& w) const {
  w.u32(first);
  w.u8(second);
  w.bytes(item.data(), item.size());
}

bool Roll::read(MessageReader& r) { return r.u32(databaseId) && r.u32(value) && r.u32(bound); }
void Roll::write(MessageWriter& w) const {
  w.u32(databaseId);
  w.u32(value);
  w.u32(bound);
}

bool NoSpeaking::read(MessageReader& r) { return r.u32(minutes); }
void NoSpeaking::write(MessageWriter& w) const { w.u32(minutes); }

namespace {

using ChatMessages = MessageList<PlayerChatRequest, TeamChatRequest, PlayerChat, NpcChat, TeamChat,
                                 PlayerLootSysChat, Roll, NoSpeaking>;

}  // namespace

// A new chat message needs a place in ChatMessages above to be handled here, and a line in the
// instantiations below.
bool reencodeChat(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known) {
  return ChatMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(PlayerChatRequest)
CVGAME_MESSAGE(TeamChatRequest)
CVGAME_MESSAGE(PlayerChat)
CVGAME_MESSAGE(NpcChat)
CVGAME_MESSAGE(TeamChat)
CVGAME_MESSAGE(PlayerLootSysChat)
CVGAME_MESSAGE(Roll)
CVGAME_MESSAGE(NoSpeaking)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
