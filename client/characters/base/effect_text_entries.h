#pragma once
// The process-wide list of floating combat texts that the character base
// keeps, shared by the units that add, place and remove them. Main thread
// only.
#include <cstdint>
#include <vector>

#include "orvix/engine/font/ntextsegment.h"
#include "orvix/kernel/autoref.h"

namespace client::characters {

class CClientCharBase;

struct EffectTextEntry {
  orvix::utils::AutoRef<orvix::engine::Ntextsegment> node;
  float age = 0.0f;
  int32_t x = 0, y = 0;
  int32_t style = 0;
  uint32_t ownerIndex = 0;
  // Never read once its character is destroyed: the destructor removes
  // the character's entries, and the styles that follow their owner check
  // that it still lives first.
  CClientCharBase* owner = nullptr;
  int32_t column = 0;
  float delay = 0.0f;
  int32_t yOffset = 0;
  float scale = 1.0f;
  // Whether the style that starts at the owner's middle has moved there.
  bool lifted = false;
};

// s_effectTexts, appended at the end.
std::vector<EffectTextEntry>& effectTextEntries();

// The width and height of the entry's node at scale 1; the node keeps the
// entry's scale.
void measureEffectText(EffectTextEntry& entry, int32_t& width, int32_t& height);
// The node taken off the node it hangs under (the overlay root).
void detachEffectText(EffectTextEntry& entry);
// Whether the character of that creation index still lives, as the
// character that showed the text.
bool effectTextOwnerLives(const EffectTextEntry& entry);

}  // namespace client::characters
