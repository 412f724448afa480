#pragma once
// Character-library objects built through the library's own API, for the
// character tests, fuzz seeds and benchmarks: chain skeletons whose bones
// carry translations and rotations, skinned submeshes with one to four
// influences a vertex, and animations with translation and rotation tracks.
// Files are written by the library's saver and read back as bytes.
#include <cmath>
#include <string>
#include <vector>

#include "cal3d/coreanimation.h"
#include "cal3d/corebone.h"
#include "cal3d/corekeyframe.h"
#include "cal3d/coremesh.h"
#include "cal3d/coreskeleton.h"
#include "cal3d/coresubmesh.h"
#include "cal3d/coretrack.h"
#include "cal3d/quaternion.h"
#include "cal3d/saver.h"
#include "cal3d/vector.h"
#include "temp_dir.h"

namespace orvix::test {

// A turn of angle radians about the unit axis, in the library's layout.
inline CalQuaternion Cal3dTurn(float angle, float ax, float ay, float az) {
  const float s = std::sin(angle * 0.5f);
  return CalQuaternion(ax * s, ay * s, az * s, std::cos(angle * 0.5f));
}

// Calculates the rest states and gives each bone the inverse of its rest
// state as its bone-space state, as exporters write it.
inline void SetBoneSpaceFromRest(CalCoreSkeleton* skeleton) {
  skeleton->calculateState();
  for (CalCoreBone* bone : skeleton->getVectorCoreBone()) {
    CalQuaternion inverse = bone->getRotationAbsolute();
    inverse.conjugate();
    CalVector translation = bone->getTranslationAbsolute();
    translation *= inverse;
    translation *= -1.0f;
    bone->setRotationBoneSpace(inverse);
    bone->setTranslationBoneSpace(translation);
  }
}

// Bones "bone0" .. "boneN-1", each the child of the one before, each moved
// along x and turned a little about a different axis. The bone-space state
// is the inverse of each bone's rest state, as exporters write it.
inline CalCoreSkeleton* BuildChainSkeleton(int boneCount) {
  auto* skeleton = new CalCoreSkeleton();
  for (int i = 0; i < boneCount; ++i) {
    auto* bone = new CalCoreBone("bone" + std::to_string(i));
    bone->setParentId(i - 1);
    bone->setTranslation(CalVector(i == 0 ? 0.0f : 1.0f + 0.25f * i, 0.1f * i, 0.0f));
    bone->setRotation(Cal3dTurn(0.2f + 0.1f * i, i % 3 == 0 ? 1.0f : 0.0f, i % 3 == 1 ? 1.0f : 0.0f,
                                i % 3 == 2 ? 1.0f : 0.0f));
    bone->setCoreSkeleton(skeleton);
    const int id = skeleton->addCoreBone(bone);
    skeleton->mapCoreBoneName(id, bone->getName());
    if (i > 0) skeleton->getCoreBone(i - 1)->addChildId(id);
  }
  SetBoneSpaceFromRest(skeleton);
  return skeleton;
}

// One submesh per material thread id, each a strip of vertices along x
// whose vertex v is weighted to influencesPerVertex bones (cycling through
// boneCount), with one texture coordinate set and a face per three vertices.
inline CalCoreMesh* BuildSkinnedMesh(int boneCount, int influencesPerVertex,
                                     const std::vector<int>& materialThreads, int vertexCount = 8) {
  auto* mesh = new CalCoreMesh();
  for (int thread : materialThreads) {
    auto* submesh = new CalCoreSubmesh();
    const int faceCount = vertexCount / 3;
    submesh->reserve(vertexCount, 1, faceCount, 0);
    submesh->setCoreMaterialThreadId(thread);
    submesh->setLodCount(0);
    for (int v = 0; v < vertexCount; ++v) {
      CalCoreSubmesh::Vertex vertex;
      vertex.position = CalVector(0.5f * v, 0.2f * (v % 2), 0.1f * thread);
      vertex.normal = CalVector(0.0f, 0.0f, 1.0f);
      vertex.collapseId = -1;
      vertex.faceCollapseCount = 0;
      float left = 1.0f;
      for (int k = 0; k < influencesPerVertex; ++k) {
        CalCoreSubmesh::Influence influence;
        influence.boneId = (v + k) % boneCount;
        influence.weight = k + 1 == influencesPerVertex ? left : left * 0.5f;
        left -= influence.weight;
        vertex.vectorInfluence.push_back(influence);
      }
      submesh->setVertex(v, vertex);
      CalCoreSubmesh::TextureCoordinate uv{0.1f * v, 0.05f * v};
      submesh->setTextureCoordinate(v, 0, uv);
    }
    for (int f = 0; f < faceCount; ++f) {
      CalCoreSubmesh::Face face;
      for (int k = 0; k < 3; ++k) face.vertexId[k] = static_cast<CalIndex>(3 * f + k);
      submesh->setFace(f, face);
    }
    mesh->addCoreSubmesh(submesh);
  }
  return mesh;
}

// An animation of the given length with one track per bone in boneIds,
// each with keyframeCount keyframes turning the bone about z and moving it
// along y.
inline CalCoreAnimation* BuildAnimation(const std::vector<int>& boneIds, float duration,
                                        int keyframeCount = 3) {
  auto* animation = new CalCoreAnimation();
  animation->setDuration(duration);
  for (int boneId : boneIds) {
    auto* track = new CalCoreTrack();
    track->create();
    track->setCoreBoneId(boneId);
    for (int k = 0; k < keyframeCount; ++k) {
      auto* keyframe = new CalCoreKeyframe();
      keyframe->create();
      const float t = keyframeCount > 1 ? duration * k / (keyframeCount - 1) : 0.0f;
      keyframe->setTime(t);
      keyframe->setTranslation(CalVector(1.0f + 0.1f * boneId, 0.3f * k, 0.0f));
      keyframe->setRotation(Cal3dTurn(0.3f * k + 0.05f * boneId, 0.0f, 0.0f, 1.0f));
      track->addCoreKeyframe(keyframe);
    }
    animation->addCoreTrack(track);
  }
  return animation;
}

// The whole of a file as bytes; empty when it cannot be read.
inline std::vector<unsigned char> Cal3dFileBytes(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace orvix::test
