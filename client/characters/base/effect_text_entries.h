#pragma once
// The process-wide list of floating combat texts that the character base
// keeps, shared by the units that add, place and remove them. Main thread
// only.
#include <cstdint>
#include <memory>
#include <vector>

#include "orvix/engine/font/ntextsegment.h"
#include "orvix/kernel/autoref.h"

namespace client::characters {

class CClientCharBase;

// Whether the character that showed a text still lives: one per
// character with texts, shared by its entries; its destructor marks it
// gone.
struct EffectTextOwnerMark {
  bool alive = true;
};

struct EffectTextEntry {
  orvix::utils::AutoRef<orvix::engine::Ntextsegment> node;
  float age = 0.0f;
  int32_t x = 0, y = 0;
  int32_t style = 0;
  uint32_t ownerIndex = 0;
  // Never read once its character is destroyed: the destructor removes
  // the character's entries, and the styles that follow their owner check
  // its mark first.
  CClientCharBase* owner = nullptr;
  std::shared_ptr<const EffectTextOwnerMark> ownerMark;
  int32_t column = 0;
  float delay = 0.0f;
  int32_t yOffset = 0;
  float scale = 1.0f;
  // The node's text extent at scale 1, measured when it is made: its text
  // and font never change.
  int32_t width = 0, height = 0;
  // Whether the style that starts at the owner's middle has moved there.
  bool lifted = false;
};

// s_effectTexts, appended at the end.
std::vector<EffectTextEntry>& effectTextEntries();

// The point halfway between two screen coordinates, truncated toward zero
// as the integer halves are (no overflow for any pair).
inline int32_t screenMidpoint(int32_t a, int32_t b) {
  return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2);
}

// The node taken off the node it hangs under (the overlay root).
void detachEffectText(EffectTextEntry& entry);
// Whether the character that showed the text still lives.
inline bool effectTextOwnerLives(const EffectTextEntry& entry) {
  return entry.ownerMark != nullptr && entry.ownerMark->alive;
}

}  // namespace client::characters
