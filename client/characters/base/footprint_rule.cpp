// The footprint rule of soft ground.
#include "client/characters/footprint_rule.h"

#include <cmath>

#include "client/characters/char_model_config.h"

namespace client::characters {

namespace {

constexpr float kBoxFactor = 1.6f;

bool softGround(int32_t kind) { return kind == 5 || kind == 6; }

}  // namespace

std::optional<FootprintDecal> FootprintOf(const EffectCase* effectCase, int32_t kind,
                                          const float modelBox[6]) {
  if (effectCase == nullptr || modelBox == nullptr || !softGround(kind)) return std::nullopt;
  const std::string& skin = effectCase->footprint;
  if (skin.empty()) return std::nullopt;
  const int32_t flags = effectCase->foot_flag;
  if (flags != 0 && (flags & (1 << kind)) == 0) return std::nullopt;
  const float scale = effectCase->foot_scale;
  FootprintDecal decal;
  decal.skin = skin;
  decal.width = kBoxFactor * modelBox[3] * scale;
  decal.length = kBoxFactor * modelBox[5] * scale;
  // A model without its box yet (or a scale of no size) would lay a decal
  // of no area, which no projector can be made of.
  if (!(decal.width > 0.0f && decal.length > 0.0f) || !std::isfinite(decal.width) ||
      !std::isfinite(decal.length))
    return std::nullopt;
  return decal;
}

}  // namespace client::characters
