// A writer of compact items for the tests, from the table of the form:
// record bytes 0-8, the flags word, then the name and the fields the flags
// announce, in order.
#pragma once

#include <string>

#include "codec_bytes.h"

namespace zephrin::test {

struct CompactFields {
  uint32_t id = 0;
  uint8_t slot = 0;
  uint16_t count = 0;
  uint16_t endureMax = 0;
  std::string name;
  bool hasUid = false;
  uint32_t uid = 0;
  bool hasBlock = false;
  std::string block = std::string(7, '\0');
  int addPro[4] = {-1, -1, -1, -1};  // -1: absent
  bool hasHoles = false;
  uint16_t holes[4] = {0, 0, 0, 0};
  bool hasTime = false;
  int32_t time = 0;
  bool frozen = false;

  uint32_t flags() const {
    uint32_t f = static_cast<uint32_t>(name.size() > 30 ? 31 : name.size());
    if (hasUid) f |= 1u << 5;
    if (hasBlock) f |= 1u << 6;
    for (int i = 0; i < 4; ++i)
      if (addPro[i] >= 0) f |= 1u << (7 + i);
    if (hasHoles) f |= 0xFu << 11;
    if (hasTime) f |= 1u << 15;
    if (frozen) f |= 1u << 16;
    return f;
  }

  std::string bytes() const {
    CodecBytes out;
    out.u32(id).u8(slot).u16(count).u16(endureMax).u32(flags());
    out.raw(name.substr(0, 30));
    if (hasUid) out.u32(uid);
    if (hasBlock) out.raw(block);
    for (int v : addPro)
      if (v >= 0) out.u8(static_cast<uint8_t>(v));
    if (hasHoles)
      for (uint16_t h : holes) out.u16(h);
    if (hasTime) out.u32(static_cast<uint32_t>(time));
    return out.str();
  }
};

}  // namespace zephrin::test
