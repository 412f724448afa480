#pragma once
// The shared steps of the message decoders: the field readers and writers
// over the bounded reader, the refusal line, and the decode and encode
// templates that each message file instantiates for its own records.
#include <cstdint>
#include <utility>

#include "client/game/messages/login_messages.h"
#include "zephrin/message_reader.h"

namespace cvgame::msg::codec {

using zephrin::MessageReader;

inline bool readMpid(MessageReader& r, Mpid& mpid) {
  return r.u32(mpid.words[0]) && r.u32(mpid.words[1]);
}
inline void writeMpid(MessageWriter& w, const Mpid& mpid) {
  w.u32(mpid.words[0]);
  w.u32(mpid.words[1]);
}
inline bool readFloats(MessageReader& r, float (&values)[3]) {
  return r.f32(values[0]) && r.f32(values[1]) && r.f32(values[2]);
}
inline void writeFloats(MessageWriter& w, const float (&values)[3]) {
  for (float value : values) w.f32(value);
}
template <size_t N, typename T>
bool readField(MessageReader& r, T (&field)[N]) {
  return r.bytes(field, N, N);
}
inline bool readBlock(MessageReader& r, Bytes& block, uint32_t size) {
  const uint8_t* where = nullptr;
  if (!r.view(where, size)) return false;
  block.assign(where, where + size);
  return true;
}

// Logs "[<name>] bad length <n>" at Info; -1.
int refuse(const char* name, uint32_t length);

}  // namespace cvgame::msg::codec

namespace cvgame::msg {

template <typename Message>
int decode(const uint8_t* data, uint32_t length, Message& out) {
  codec::MessageReader r(data, length);
  uint16_t id = 0;
  Message message{};
  if (length > kMaxMessage || !r.u16(id) || id != Message::kId || !message.read(r) ||
      (Message::kExact && r.remaining() != 0))
    return codec::refuse(Message::kName, length);
  out = std::move(message);
  return static_cast<int>(r.position());
}

template <typename Message>
void encode(const Message& message, Bytes& out) {
  MessageWriter w(out);
  w.u16(Message::kId);
  message.write(w);
}

namespace codec {

// A set of message records: decodes the one whose id a message has and
// encodes it again. `known` tells whether the id is one of the set.
template <typename... Messages>
struct MessageList {
  static bool reencode(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                       bool& known) {
    known = false;
    read = -1;
    bool done = false;
    (void)((id == Messages::kId
                ? (known = true, done = one<Messages>(data, length, out, read), true)
                : false) ||
           ...);
    return done;
  }
  template <typename Message>
  static bool one(const uint8_t* data, uint32_t length, Bytes& out, int& read) {
    Message message;
    read = decode(data, length, message);
    if (read < 0) return false;
    encode(message, out);
    return true;
  }
};

}  // namespace codec

}  // namespace cvgame::msg
