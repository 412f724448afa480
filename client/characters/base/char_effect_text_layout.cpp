// The per-frame motion of the floating combat texts: each text's age, its
// end, and its scale and screen place by motion style.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "client/characters/client_char_base.h"
#include "client/characters/magic_effect_tuning.h"
#include "effect_text_entries.h"

namespace client::characters {

namespace {

// The pop style grows for 0.15 s, holds until 0.55 s and shrinks for
// 0.15 s more; its end is the single-precision sum of the two.
constexpr float kPopGrowEnd = 0.15f;
constexpr float kPopHoldEnd = 0.55f;
constexpr float kPopShrinkEnd = 0.70000005f;
constexpr float kPopSpan = 0.15f;
constexpr float kBurstGrowEnd = 0.2f;
// The speed of the styles that follow their owner, pixels per second.
constexpr float kFollowSpeed = 150.0f;

struct TextBox {
  float width = 0.0f, height = 0.0f;
};

// A scale and the node's top-left corner.
struct TextPlace {
  float scale = 1.0f;
  float left = 0.0f, top = 0.0f;
};

TextPlace centredOn(float cx, float cy, float scale, const TextBox& box) {
  return {scale, cx - scale * box.width / 2.0f, cy - scale * box.height / 2.0f};
}

// Style 1: pops up to three times its size, shrinks back and flies off to
// the right in an arc.
TextPlace popAndFly(const EffectTextEntry& e, const TextBox& box) {
  const float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
  if (e.age < kPopGrowEnd) return centredOn(x, y, 1.0f + 2.0f * e.age / kPopSpan, box);
  if (e.age < kPopHoldEnd) return centredOn(x, y, 3.0f, box);
  if (e.age < kPopShrinkEnd)
    return centredOn(x, y, 1.0f + 2.0f * (kPopShrinkEnd - e.age) / kPopSpan, box);
  const float u = e.age - kPopShrinkEnd;
  return centredOn(x + 200.0f * u, y - 1000.0f * u + 2000.0f * u * u, 1.0f, box);
}

// Style 2: bursts to four times its size in 0.2 s, then shrinks while it
// falls away to the right.
TextPlace burst(const EffectTextEntry& e, const TextBox& box, float duration) {
  float scale = 0.0f, u = 0.0f;
  if (e.age <= kBurstGrowEnd) {
    scale = e.age * 4.0f / kBurstGrowEnd;
  } else {
    u = e.age - kBurstGrowEnd;
    scale = std::max(1.0f, 4.0f * (duration - kBurstGrowEnd - u));
  }
  return centredOn(static_cast<float>(e.x) + 150.0f * u,
                   static_cast<float>(e.y) - 800.0f * u + 900.0f * u * u, scale, box);
}

int32_t middleX(const CClientCharBase& owner) {
  return screenMidpoint(owner._nScreenX, owner._nHeadScreenX);
}

// Styles 3 and 4: rise from the owner's head and drift left (-1) or right
// (+1), following the owner as it moves.
TextPlace riseAside(const EffectTextEntry& e, const TextBox& box, float side) {
  const CClientCharBase& owner = *e.owner;
  const float left = std::trunc(static_cast<float>(middleX(owner)) - box.width / 2.0f);
  const float top = std::trunc(static_cast<float>(owner._nHeadScreenY) - box.height / 2.0f);
  return {1.0f, left + side * kFollowSpeed * e.age,
          top - e.age * (kFollowSpeed - 100.0f * e.age) + static_cast<float>(e.yOffset)};
}

// Style 5: rises from the owner's middle, following the owner; its first
// frame moves the start from the feet up to the middle, once (a frame of
// no time that comes first does not lift it again).
TextPlace riseFromMiddle(EffectTextEntry& e, const TextBox& box) {
  const CClientCharBase& owner = *e.owner;
  if (!e.lifted) {
    const int64_t lifted = static_cast<int64_t>(e.yOffset) -
                           (static_cast<int64_t>(owner._nScreenY) - owner._nHeadScreenY) / 2;
    e.yOffset = static_cast<int32_t>(std::clamp<int64_t>(lifted, INT32_MIN, INT32_MAX));
    e.lifted = true;
  }
  return {
      1.0f, static_cast<float>(middleX(owner)) - box.width / 2.0f,
      static_cast<float>(owner._nScreenY) - kFollowSpeed * e.age + static_cast<float>(e.yOffset)};
}

// The default style: rises straight up from where it appeared.
TextPlace rise(const EffectTextEntry& e, const TextBox& box, float speed) {
  return {
      1.0f, static_cast<float>(e.x) - box.width / 2.0f,
      static_cast<float>(e.y) - speed * e.age + static_cast<float>(e.yOffset) - box.height / 2.0f};
}

bool followsOwner(int32_t style) { return style >= 3 && style <= 5; }

// Rounded toward zero; kept inside the 32-bit range.
int32_t toPixel(float value) {
  if (!(value > -2.0e9f)) return value != value ? 0 : -2000000000;
  if (value > 2.0e9f) return 2000000000;
  return static_cast<int32_t>(value);
}

void place(EffectTextEntry& e, const MagicEffectTuning& tuning) {
  const TextBox box{static_cast<float>(e.width), static_cast<float>(e.height)};
  TextPlace at;
  switch (e.style) {
    case 1: at = popAndFly(e, box); break;
    case 2: at = burst(e, box, tuning.duration); break;
    case 3: at = riseAside(e, box, -1.0f); break;
    case 4: at = riseAside(e, box, 1.0f); break;
    case 5: at = riseFromMiddle(e, box); break;
    default: at = rise(e, box, tuning.speed); break;
  }
  e.scale = at.scale;
  e.node->setScale(at.scale);
  e.node->setPosition(toPixel(at.left), toPixel(at.top));
}

}  // namespace

void CClientCharBase::layoutHeadTexts(float dt) {
  // A frame time that is negative or no number ages nothing, so that no
  // text is kept for ever.
  const float step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
  const MagicEffectTuning& tuning = magicEffectTuning();
  std::vector<EffectTextEntry>& entries = effectTextEntries();
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    EffectTextEntry& e = entries[i];
    e.age += step;
    if (e.age - e.delay > tuning.duration || (followsOwner(e.style) && !effectTextOwnerLives(e))) {
      detachEffectText(e);
      continue;
    }
    place(e, tuning);
    if (kept != i) entries[kept] = std::move(e);
    ++kept;
  }
  entries.resize(kept);
}

}  // namespace client::characters
