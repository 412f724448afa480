#pragma once
// A read of the floating combat texts as they stand (for tests, benchmarks
// and diagnostics; only the character base changes the list), and the
// measurement of a text node that their placement uses. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvix::engine {
class Ntextsegment;
}

namespace client::characters {

// One text as the last AddEffectText or layoutHeadTexts left it.
struct EffectTextView {
  const orvix::engine::Ntextsegment* node = nullptr;
  float age = 0.0f;           // seconds shown
  float delay = 0.0f;         // extra life from being pushed down a column
  int32_t x = 0, y = 0;       // anchor: the text's centre when it appeared
  int32_t left = 0, top = 0;  // the node's screen position (top-left)
  float scale = 1.0f;         // the scale last given to the node
  int32_t style = 0;
  int32_t column = 0;
  int32_t yOffset = 0;
  uint32_t ownerIndex = 0;  // the owner's creation index (_nCharIndex)
};

// The number of texts, and each text in list order (oldest first).
size_t effectTextCount();
std::vector<EffectTextView> effectTextsNow();

// The width and height of a text node at scale 1, in screen pixels; a
// text is measured once, when it is made (its text and font never change).
using EffectTextMeasure = void (*)(orvix::engine::Ntextsegment& node, int32_t& width,
                                   int32_t& height);
// Replaces the measurement (null: the node's own text extent). Tests give
// texts a fixed size with it.
void setEffectTextMeasure(EffectTextMeasure measure);

}  // namespace client::characters
