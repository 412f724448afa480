// Character-library files through the bounded memory loader that the loader
// resources use. The first byte picks the kind (skeleton, mesh, animation);
// the rest is copied to a block of exactly its length, so a read past it is
// caught. What loads must keep its ids in range: face vertex ids below the
// submesh's vertex count, influence bone ids not negative, track bone ids
// not negative, and a skeleton's name lookup must agree with its bones.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <cal3d/coreanimation.h>
#include <cal3d/corebone.h>
#include <cal3d/coremesh.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/coresubmesh.h>
#include <cal3d/coretrack.h>
#include <cal3d/loader.h>

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void checkMesh(CalCoreMesh& mesh) {
  for (int s = 0; s < mesh.getCoreSubmeshCount(); ++s) {
    CalCoreSubmesh* submesh = mesh.getCoreSubmesh(s);
    const int vertices = submesh->getVertexCount();
    for (const auto& face : submesh->getVectorFace())
      for (CalIndex id : face.vertexId)
        if (static_cast<int>(id) >= vertices) fail("face vertex id out of range");
    for (const auto& vertex : submesh->getVectorVertex())
      for (const auto& influence : vertex.vectorInfluence)
        if (influence.boneId < 0) fail("negative influence bone id");
  }
}

void checkSkeleton(CalCoreSkeleton& skeleton) {
  const auto& bones = skeleton.getVectorCoreBone();
  for (size_t id = 0; id < bones.size(); ++id)
    if (skeleton.getCoreBoneId(bones[id]->getName()) < 0) fail("bone name not found");
}

void checkAnimation(CalCoreAnimation& animation) {
  for (CalCoreTrack* track : animation.getListCoreTrack())
    if (track->getCoreBoneId() < 0) fail("negative track bone id");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> block(data + 1, data + size);
  const unsigned int length = static_cast<unsigned int>(block.size());
  switch (data[0] % 3) {
    case 0:
      if (CalCoreSkeletonPtr skeleton = CalLoader::loadCoreSkeleton(block.data(), length))
        checkSkeleton(*skeleton);
      break;
    case 1:
      if (CalCoreMeshPtr mesh = CalLoader::loadCoreMesh(block.data(), length)) checkMesh(*mesh);
      break;
    default:
      if (CalCoreAnimationPtr animation = CalLoader::loadCoreAnimation(block.data(), length))
        checkAnimation(*animation);
      break;
  }
  return 0;
}
