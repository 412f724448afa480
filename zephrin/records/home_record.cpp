// The home record's wire form: little-endian, field by field.
#include <cstring>

#include "zephrin/game_records.h"

namespace zephrin {
namespace {

// Converts a HomeBase to and from a fixed block of kWireSize bytes. Reading and writing use the
// same offsets, so a field moved in one must move in the other. Shifting byte by byte keeps the
// result independent of the host's byte order: bytes 34 12 read as 0x1234.
uint32_t littleEndian(const uint8_t* bytes, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  return value;
}
void putLittleEndian(uint8_t* bytes, int width, uint32_t value) {
  for (int i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool HomeBase::read(const uint8_t* bytes, size_t size) {
  // A refused buffer leaves the record as it was; bytes past kWireSize are ignored.
  if (bytes == nullptr || size < kWireSize) return false;
  _nZone = bytes[0];
  _nAddress = static_cast<uint16_t>(littleEndian(bytes + 1, 2));
  // Reserved bytes are carried through, so reading and then writing a record gives them back
  // unchanged.
  std::memcpy(reserved0, bytes + 3, sizeof reserved0);
  std::memcpy(name, bytes + kNameAt, sizeof name);
  _nMapImplID = littleEndian(bytes + kMapImplIdAt, 4);
  std::memcpy(reserved1, bytes + kMapImplIdAt + 4, sizeof reserved1);
  return true;
}

void HomeBase::write(uint8_t (&bytes)[kWireSize]) const {
  bytes[0] = _nZone;
  putLittleEndian(bytes + 1, 2, _nAddress);
  std::memcpy(bytes + 3, reserved0, sizeof reserved0);
  std::memcpy(bytes + kNameAt, name, sizeof name);
  putLittleEndian(bytes + kMapImplIdAt, 4, _nMapImplID);
  std::memcpy(bytes + kMapImplIdAt + 4, reserved1, sizeof reserved1);
}

}  // namespace zephrin
