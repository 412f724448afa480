#pragma once
// Writers of the mail messages, field by field in the order of their
// layouts: the tests, the fuzz seeds and the fuzz target build them here.
#include <cstdint>
#include <string>
#include <vector>

#include "zephrin/codec_bytes.h"

namespace zephrin::test {

using Bytes = std::vector<uint8_t>;

inline Bytes toBytes(const CodecBytes& out) { return Bytes(out.str().begin(), out.str().end()); }
inline std::string toText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// One title: mail id (1, 2), flags, sender and title with their length
// bytes (the lengths as given, so that they may lie), values 1 to 4.
inline Bytes mailTitle(const std::string& sender, const std::string& title, uint8_t flags = 6,
                       uint32_t senderLength = ~0u, uint32_t titleLength = ~0u) {
  CodecBytes out;
  out.u32(1).u32(2).u8(flags);
  out.u8(static_cast<uint8_t>(senderLength == ~0u ? sender.size() : senderLength)).raw(sender);
  out.u8(static_cast<uint8_t>(titleLength == ~0u ? title.size() : titleLength)).raw(title);
  out.u32(100).u32(200).u32(static_cast<uint32_t>(-3)).u32(400);
  return toBytes(out);
}

inline Bytes titleList(const std::vector<Bytes>& titles, uint32_t count = ~0u) {
  CodecBytes out;
  out.u16(0).u8(0).u8(1).u8(static_cast<uint8_t>(count == ~0u ? titles.size() : count));
  for (const Bytes& title : titles) out.raw(toText(title));
  return toBytes(out);
}

// One attachment with a block of blockLength bytes (0: count and second
// value) and extra data of extraLength bytes; byte values count up.
inline Bytes mailAttachment(uint32_t blockLength, uint32_t extraLength, uint32_t count = 5) {
  CodecBytes out;
  out.u32(7001).u8(0).u8(3).u8(static_cast<uint8_t>(blockLength));
  if (blockLength == 0) out.u32(count).u32(9);
  for (uint32_t i = 0; i < blockLength; ++i) out.u8(static_cast<uint8_t>(i));
  out.u16(static_cast<uint16_t>(extraLength));
  for (uint32_t i = 0; i < extraLength; ++i) out.u8(static_cast<uint8_t>(i * 7));
  return toBytes(out);
}

inline Bytes mailContent(const std::string& text, const std::vector<Bytes>& attachments,
                         uint32_t count = ~0u) {
  CodecBytes out;
  out.u16(0).u8(0).u32(11).u32(12).u16(static_cast<uint16_t>(text.size())).raw(text);
  out.u8(static_cast<uint8_t>(count == ~0u ? attachments.size() : count));
  for (const Bytes& attachment : attachments) out.raw(toText(attachment));
  return toBytes(out);
}

}  // namespace zephrin::test
