#pragma once
// The fixture of the render data and character node tests: the kernel with
// the figure's files mounted at "/fig" and loaded at once, a figure core, a
// character of the test class on it, and files for the patch tests made of
// a long chain skeleton and meshes whose submeshes use ranges of its bones.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cal3d/coremesh.h"
#include "cal3d/coresubmesh.h"
#include "cal3d/saver.h"
#include "figure_files.h"
#include "orvix/engine/character/cal_load_helpers.h"
#include "orvix/engine/character/char_render_datas.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/core_character.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
#include "test_classes.h"

namespace orvix::test {

// A character whose actions are a table of its own.
class FigureCharacter : public orvix::engine::Character {
 public:
  orvix::engine::Action* findAction(int32_t id, orvix::engine::ActionTable*) override {
    auto found = table.find(id);
    return found == table.end() ? nullptr : &found->second;
  }
  orvix::engine::ActionTable table;
};

// A mesh with one submesh per range {first bone, bone count}: each vertex
// is bound with weight 1 to one bone of its range, in turn, and every three
// vertices form a face.
inline CalCoreMesh* BuildRangeMesh(const std::vector<std::pair<int, int>>& ranges,
                                   int influences = 1) {
  auto* mesh = new CalCoreMesh();
  for (const auto& [first, count] : ranges) {
    auto* submesh = new CalCoreSubmesh();
    const int vertexCount = ((count + 2) / 3) * 3;
    submesh->reserve(vertexCount, 1, vertexCount / 3, 0);
    submesh->setCoreMaterialThreadId(0);
    submesh->setLodCount(0);
    for (int v = 0; v < vertexCount; ++v) {
      CalCoreSubmesh::Vertex vertex;
      vertex.position = CalVector(0.1f * v, 0.05f * first, 0.02f * v);
      vertex.normal = CalVector(0, 0, 1);
      vertex.collapseId = -1;
      vertex.faceCollapseCount = 0;
      for (int k = 0; k < influences; ++k) {
        CalCoreSubmesh::Influence influence;
        influence.boneId = first + (v + k) % count;
        influence.weight = k == 0 ? 1.0f - 0.1f * (influences - 1) : 0.1f;
        vertex.vectorInfluence.push_back(influence);
      }
      submesh->setVertex(v, vertex);
      submesh->setTextureCoordinate(v, 0, CalCoreSubmesh::TextureCoordinate{0.5f, 0.25f});
    }
    for (int f = 0; f < vertexCount / 3; ++f) {
      CalCoreSubmesh::Face face;
      for (int k = 0; k < 3; ++k) face.vertexId[k] = static_cast<CalIndex>(3 * f + k);
      submesh->setFace(f, face);
    }
    mesh->addCoreSubmesh(submesh);
  }
  return mesh;
}

class CharacterWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterCharacterLoaderClasses();
    RegisterTestClass<FigureCore>("FigureCore");
    RegisterTestClass<FigureCharacter>("FigureCharacter");
    q5Kernel_CreateDirectory("/fig");
    ASSERT_TRUE(q5Kernel_MountVFS("/fig", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    files_ = WriteFigureFiles(disk_);
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  }
  void TearDown() override {
    character_.reset();
    core_.reset();
    orvix::engine::Character::releasePools();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/fig");
  }
  // A core on the skeleton file and a character created on it.
  void makeCharacter(const char* skeleton = "/fig/figure.csf") {
    core_ = orvix::utils::AutoRef<FigureCore>(q5Kernel_CreateObject("FigureCore"));
    core_->setSkeletonFile(skeleton);
    orvix::kernel::ResLoader::instance().load(core_.get(), true);
    ASSERT_NE(core_->getCoreModel(), nullptr);
    character_ =
        orvix::utils::AutoRef<FigureCharacter>(q5Kernel_CreateObject("FigureCharacter", "npc"));
    ASSERT_TRUE(character_->create(core_.get()));
  }
  // A chain skeleton of the bone count saved as "/fig/chain.csf".
  void writeChain(int bones) {
    CalCoreSkeletonPtr skeleton = BuildChainSkeleton(bones);
    CalSaver::saveCoreSkeleton(disk_.root() + "/chain.csf", skeleton.get());
  }
  // A range mesh saved under the name in "/fig".
  void writeRangeMesh(const std::string& name, const std::vector<std::pair<int, int>>& ranges,
                      int influences = 1) {
    CalCoreMeshPtr mesh = BuildRangeMesh(ranges, influences);
    CalSaver::saveCoreMesh(disk_.root() + "/" + name, mesh.get());
  }

  TempDir disk_;
  FigureFiles files_;
  CaptureAppender log_;
  bool wasAsync_ = orvix::kernel::ResLoader::instance().isAsyncLoad();
  orvix::utils::AutoRef<FigureCore> core_;
  orvix::utils::AutoRef<FigureCharacter> character_;
};

}  // namespace orvix::test
