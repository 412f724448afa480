#pragma once
// The small figure of the character tests, saved by the library's own
// saver: a skeleton root / spine / upper arm / forearm / hand / head, one
// box mesh per bone part bound rigidly to its bone, a "wave" cycle over the
// arm and a one-shot "bow" action over the spine, and meshes whose
// influences name bones beyond the skeleton or beyond the bone tables.
#include <initializer_list>
#include <string>
#include <vector>

#include "support/cal3d_fixtures.h"
#include "support/temp_dir.h"

namespace orvix::test {

inline constexpr int kFigureBones = 6;
inline const char* const kFigureBoneNames[kFigureBones] = {"root",    "spine", "upperarm",
                                                           "forearm", "hand",  "head"};

// A skeleton of the bones by name, each the child of its parent's index
// (-1: a root) and moved by its offset, without rotation; the bone-space
// states are the inverses of the rest states.
inline CalCoreSkeleton* BuildBoneTree(int count, const char* const* names, const int* parents,
                                      const float (*offsets)[3]) {
  auto* skeleton = new CalCoreSkeleton();
  for (int i = 0; i < count; ++i) {
    auto* bone = new CalCoreBone(names[i]);
    bone->setParentId(parents[i]);
    bone->setTranslation(CalVector(offsets[i][0], offsets[i][1], offsets[i][2]));
    bone->setRotation(CalQuaternion(0, 0, 0, 1));
    bone->setCoreSkeleton(skeleton);
    const int id = skeleton->addCoreBone(bone);
    skeleton->mapCoreBoneName(id, bone->getName());
    if (parents[i] >= 0) skeleton->getCoreBone(parents[i])->addChildId(id);
  }
  SetBoneSpaceFromRest(skeleton);
  return skeleton;
}

inline CalCoreSkeleton* BuildFigureSkeleton() {
  static const int kParents[kFigureBones] = {-1, 0, 1, 2, 3, 1};
  static const float kOffsets[kFigureBones][3] = {{0, 0, 0},    {0, 0, 1},    {0.3f, 0, 0.6f},
                                                  {0.5f, 0, 0}, {0.4f, 0, 0}, {0, 0, 0.8f}};
  return BuildBoneTree(kFigureBones, kFigureBoneNames, kParents, kOffsets);
}

// A box of half size 0.1 around the point, every vertex bound to the bone
// with weight 1, as one submesh of the material thread; its texture
// coordinates span the texture.
inline CalCoreSubmesh* BuildBoxSubmesh(int boneId, CalVector center, int thread = 0) {
  auto* submesh = new CalCoreSubmesh();
  submesh->reserve(8, 1, 12, 0);
  submesh->setCoreMaterialThreadId(thread);
  submesh->setLodCount(0);
  for (int v = 0; v < 8; ++v) {
    CalCoreSubmesh::Vertex vertex;
    vertex.position =
        CalVector(center.x + ((v & 1) ? 0.1f : -0.1f), center.y + ((v & 2) ? 0.1f : -0.1f),
                  center.z + ((v & 4) ? 0.1f : -0.1f));
    vertex.normal = vertex.position - center;
    vertex.normal.normalize();
    vertex.collapseId = -1;
    vertex.faceCollapseCount = 0;
    CalCoreSubmesh::Influence influence;
    influence.boneId = boneId;
    influence.weight = 1.0f;
    vertex.vectorInfluence.push_back(influence);
    submesh->setVertex(v, vertex);
    CalCoreSubmesh::TextureCoordinate uv{(v & 1) ? 1.0f : 0.0f, (v & 2) ? 1.0f : 0.0f};
    submesh->setTextureCoordinate(v, 0, uv);
  }
  static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                    {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                    {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (int f = 0; f < 12; ++f) {
    CalCoreSubmesh::Face face;
    for (int k = 0; k < 3; ++k) face.vertexId[k] = static_cast<CalIndex>(kFaces[f][k]);
    submesh->setFace(f, face);
  }
  return submesh;
}

// The box as a mesh of its own.
inline CalCoreMesh* BuildBoxMesh(int boneId, CalVector center, int thread = 0) {
  auto* mesh = new CalCoreMesh();
  mesh->addCoreSubmesh(BuildBoxSubmesh(boneId, center, thread));
  return mesh;
}

struct FigureFiles {
  // Full paths on disk.
  std::string skeleton, torso, arm, head, strayBone, beyondTables, wave, bow;
};

// Saves the figure's files into the folder.
inline FigureFiles WriteFigureFiles(const TempDir& folder) {
  FigureFiles files;
  const std::string root = folder.root() + "/";
  files.skeleton = root + "figure.csf";
  files.torso = root + "torso.cmf";
  files.arm = root + "arm.cmf";
  files.head = root + "head.cmf";
  files.strayBone = root + "stray.cmf";
  files.beyondTables = root + "beyond.cmf";
  files.wave = root + "wave.caf";
  files.bow = root + "bow.caf";
  CalCoreSkeletonPtr skeleton = BuildFigureSkeleton();
  CalSaver::saveCoreSkeleton(files.skeleton, skeleton.get());
  auto save = [](const std::string& path, CalCoreMesh* mesh) {
    CalCoreMeshPtr owned = mesh;
    CalSaver::saveCoreMesh(path, owned.get());
  };
  save(files.torso, BuildBoxMesh(1, CalVector(0, 0, 1.3f), 0));
  save(files.arm, BuildBoxMesh(3, CalVector(0.8f, 0, 1.6f), 1));
  save(files.head, BuildBoxMesh(5, CalVector(0, 0, 1.9f), 2));
  save(files.strayBone, BuildBoxMesh(kFigureBones, CalVector(0, 0, 0), 0));
  save(files.beyondTables, BuildBoxMesh(300, CalVector(0, 0, 0), 0));
  CalCoreAnimationPtr wave = BuildAnimation({2, 3, 4}, 1.0f, 5);
  CalSaver::saveCoreAnimation(files.wave, wave.get());
  CalCoreAnimationPtr bow = BuildAnimation({1}, 1.2f, 3);
  CalSaver::saveCoreAnimation(files.bow, bow.get());
  return files;
}

// A simple character file of the figure that shows the meshes (files
// beside it) together as show 0.
inline std::string SimpleFigureFile(std::initializer_list<const char*> meshes) {
  std::string text = "<c csf=\"figure.csf\">";
  for (const char* mesh : meshes) text += std::string("<show id=\"0\" mesh=\"") + mesh + "\"/>";
  return text + "</c>\n";
}

}  // namespace orvix::test
