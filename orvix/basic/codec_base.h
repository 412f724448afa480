#pragma once
// What every codec class shares: its script interface (the object's own
// attributes only) and the busy state of one sequence.
#include "orvix/basic/image_codec.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::basic {

// One interface object per codec class; every one lists the object's
// attributes.
template <class Codec>
orvix::kernel::ScriptInterfaceBase& CodecScriptInterface() {
  static auto* instance = new orvix::kernel::ScriptInterfaceTable(
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());  // never destroyed
  return *instance;
}

// Little-endian fields of a file in memory.
inline uint32_t ReadLE16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }
inline uint32_t ReadLE32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline void WriteLE16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace orvix::basic
