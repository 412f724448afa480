#pragma once
// Character-library files for the loader tests, written by the library's
// saver from the builders of support/cal3d_fixtures.h, and a small reader of
// their binary layout that derives broken variants (counts raised, ids out
// of range) from them.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/cal3d_fixtures.h"
#include "support/temp_dir.h"

namespace orvix::test {

using Cal3dBytes = std::vector<unsigned char>;

struct Cal3dSampleFiles {
  Cal3dBytes skeleton, mesh, animation;
};

// Skeleton of boneCount bones, a one-submesh mesh and an animation over
// every bone, saved into the folder and read back as bytes.
inline Cal3dSampleFiles WriteCal3dSamples(const TempDir& folder, int boneCount = 3,
                                          int influences = 2) {
  Cal3dSampleFiles files;
  CalCoreSkeletonPtr skeleton = BuildChainSkeleton(boneCount);
  CalCoreMeshPtr mesh = BuildSkinnedMesh(boneCount, influences, {0});
  std::vector<int> bones;
  for (int i = 0; i < boneCount; ++i) bones.push_back(i);
  CalCoreAnimationPtr animation = BuildAnimation(bones, 1.5f);
  const std::string root = folder.root() + "/";
  CalSaver::saveCoreSkeleton(root + "sample.csf", skeleton.get());
  CalSaver::saveCoreMesh(root + "sample.cmf", mesh.get());
  CalSaver::saveCoreAnimation(root + "sample.caf", animation.get());
  files.skeleton = Cal3dFileBytes(root + "sample.csf");
  files.mesh = Cal3dFileBytes(root + "sample.cmf");
  files.animation = Cal3dFileBytes(root + "sample.caf");
  return files;
}

// Offsets of the fields the broken variants change, from the layout of the
// saved files: magic and version (8 bytes) open each file.
struct Cal3dLayout {
  static constexpr size_t kSkeletonBoneCount = 8;
  // The first bone: its name "bone0" (length, five letters and a zero),
  // translation, rotation, bone-space translation and rotation, then its
  // parent id.
  static constexpr size_t kSkeletonFirstParent = 12 + 4 + 6 + 56;
  static constexpr size_t kMeshSubmeshCount = 8;
  // The first submesh: material thread, then the counts.
  static constexpr size_t kMeshVertexCount = 16;
  static constexpr size_t kMeshFaceCount = 20;
  static constexpr size_t kMeshSpringCount = 28;
  static constexpr size_t kMeshTexCoordCount = 32;
  // The first vertex: position, normal, collapse id and count (32 bytes),
  // one texture coordinate pair (8), then its influence count and the
  // first influence's bone id.
  static constexpr size_t kMeshFirstInfluenceCount = 36 + 32 + 8;
  static constexpr size_t kMeshFirstInfluenceBone = kMeshFirstInfluenceCount + 4;
  static constexpr size_t kAnimationTrackCount = 12;
  static constexpr size_t kAnimationFirstTrackBone = 16;
  static constexpr size_t kAnimationFirstKeyframeCount = 20;

  static int32_t Get(const Cal3dBytes& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }
  static Cal3dBytes With(Cal3dBytes bytes, size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  }
  // The offset of the last face's first vertex id: faces close a
  // one-submesh mesh without springs, three ids each.
  static size_t LastFace(const Cal3dBytes& mesh) { return mesh.size() - 12; }
};

}  // namespace orvix::test
