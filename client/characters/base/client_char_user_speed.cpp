// The local player's run speed, which its scripts keep with the other
// numbers of "EXTRA"; the speed kinds keep their factors.
#include <cmath>
#include <cstdint>

#include "client/characters/client_char_user.h"

namespace client::characters {
namespace {

constexpr const char* kExtra = "EXTRA";
constexpr const char* kRunSpeed = "_nRunSpeed";

}  // namespace

void CClientCharUser::setMoveSpeed(float speed, int32_t kind) {
  if (kind == kSpeedFactorKind) setAttributeByName(kExtra, kRunSpeed, speed);
}

float CClientCharUser::getSpeed(int32_t kind) {
  if (kind < 0 || kind >= kSpeedKindCount) return 0.0f;
  const double runSpeed = getNumberAttributeByName(kExtra, kRunSpeed);
  const float speed = static_cast<float>(runSpeed) * _afSpeed[kind];
  return std::isfinite(speed) ? speed : 0.0f;
}

}  // namespace client::characters
