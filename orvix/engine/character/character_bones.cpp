#include "orvix/engine/character/character_bones.h"

#include "orvix/kernel/logger.h"

namespace orvix::engine {

BoneMatrix BoneTransformMatrix(const CalQuaternion& rotation, const CalVector& translation) {
  // The rotation in the engine's axes.
  const float X = rotation.x;
  const float Y = rotation.z;
  const float Z = -rotation.y;
  const float W = rotation.w;
  // clang-format off
  return BoneMatrix{
      1 - 2 * (Y * Y + Z * Z), 2 * (X * Y + Z * W),     2 * (X * Z - Y * W),     translation.x,
      2 * (X * Y - Z * W),     1 - 2 * (X * X + Z * Z), 2 * (Y * Z + X * W),     translation.z,
      2 * (X * Z + Y * W),     2 * (Y * Z - X * W),     1 - 2 * (X * X + Y * Y), -translation.y,
      0.0f,                    0.0f,                    0.0f,                    1.0f};
  // clang-format on
}

BoneBindParse ParseBoneBind(const std::string& text, BoneBindEntry& entry) {
  entry = BoneBindEntry{};
  const size_t colon = text.find(':');
  if (colon == std::string::npos) {
    kernel::LogError("Invalid BoneBind %s\r\n", text.c_str());
    return BoneBindParse::kNoColon;
  }
  entry.bone = text.substr(0, colon);
  entry.file = text.substr(colon + 1);
  const size_t dot = entry.file.rfind('.');
  if (dot == std::string::npos) {
    kernel::LogError("Invalid BoneBind %s\r\n", text.c_str());
    entry.file.clear();
    return BoneBindParse::kNoExtension;
  }
  entry.className = "N" + entry.file.substr(dot + 1);
  return BoneBindParse::kOk;
}

}  // namespace orvix::engine
