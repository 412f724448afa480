#pragma once
// The local player's client requests, built field by field little-endian
// after their 16-bit id and sent through the characters' connection; and
// the entity types its lookups and requests name.
#include <cstdint>
#include <vector>

#include "client/characters/char_kind_points.h"
#include "orvix/kernel/bx_mpid.h"

namespace client::characters {

inline constexpr uint8_t kEntityPlayer = 1;
inline constexpr uint8_t kEntityNpc = 2;
inline constexpr uint8_t kEntityCorpse = 6;
inline constexpr uint8_t kEntityVehicle = 8;

class UserRequest {
 public:
  explicit UserRequest(uint16_t id) { u16(id); }
  void u8(uint8_t value) { bytes_.push_back(value); }
  void u16(uint16_t value) {
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
  }
  void u32(uint32_t value) {
    u16(static_cast<uint16_t>(value));
    u16(static_cast<uint16_t>(value >> 16));
  }
  // An MPID as its key word, then its index word.
  void mpid(const orvix::kernel::bxMPID& id) {
    u32(id.key);
    u32(id.index);
  }
  void send() const {
    charKindPoints().sendRequest(bytes_.data(), static_cast<uint32_t>(bytes_.size()));
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace client::characters
