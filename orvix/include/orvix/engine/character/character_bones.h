#pragma once
// Bones as the engine sees them: a bone's absolute transform turned into
// the engine's axes, and the entries of the "bind" attribute, each a bone
// name, a colon and the file of a node to carry on that bone.
#include <array>
#include <string>

#include "cal3d/quaternion.h"
#include "cal3d/vector.h"

namespace orvix::engine {

// A 4 x 4 matrix in row order, the translation in the fourth column.
using BoneMatrix = std::array<float, 16>;

// The transform of a bone with the absolute rotation and translation in the
// character library's axes, in the engine's axes (library y becomes engine
// -z, library z becomes engine y).
BoneMatrix BoneTransformMatrix(const CalQuaternion& rotation, const CalVector& translation);

// One entry of the "bind" attribute.
struct BoneBindEntry {
  std::string bone;
  std::string file;
  // "N" and the file's extension: the class of the node to load.
  std::string className;
};

enum class BoneBindParse {
  kOk,
  kNoColon,      // nothing taken: the entry stays empty
  kNoExtension,  // the bone is taken, no node can be loaded
};

// Splits an entry at its first ":" and takes the class from the text after
// the file's last "."; a malformed entry is the Error line
// "Invalid BoneBind <entry>".
BoneBindParse ParseBoneBind(const std::string& text, BoneBindEntry& entry);

}  // namespace orvix::engine
