// The level-of-detail node: LOD files accepted and refused with their
// lines, the level chosen by the camera's distance from the node in the
// main pass and kept in flagged passes, levels rebuilt from a new file,
// the forwarded cull distance and colour, and an empty file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orvix/engine/nlod.h"
#include "orvix/engine/tree_limits.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "pass_group_fixture.h"
#include "support/capture_appender.h"
#include "support/lod_file_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::LodLoader;
using orvix::engine::Nlod;
using orvix::engine::Ntransform;

struct LodFileCase {
  const char* label;
  std::string text;
  bool accepted;
  const char* line;  // part of the Error line, or null for none
  std::vector<float> distances;
  bool showFar;
};

SceneXmlNode lodLevel(const char* name = "") { return SceneXmlNode("TestDrawable", name); }

std::vector<LodFileCase> lodFileCases() {
  using W = LodFileWriter;
  return {
      {"three levels",
       W().level("10", lodLevel()).level("50", lodLevel()).level("200", lodLevel()).text(),
       true,
       nullptr,
       {10, 50, 200},
       false},
      {"showfar 1",
       W().attribute("showfar", "1").level("5", lodLevel()).text(),
       true,
       nullptr,
       {5},
       true},
      {"showfar 0",
       W().attribute("showfar", "0").level("5", lodLevel()).text(),
       true,
       nullptr,
       {5},
       false},
      {"a level without a distance takes the one before",
       W().level("12.5", lodLevel()).level(std::nullopt, lodLevel()).text(),
       true,
       nullptr,
       {12.5f, 12.5f},
       false},
      {"the first level without a distance takes 0",
       W().level(std::nullopt, lodLevel()).text(),
       true,
       nullptr,
       {0},
       false},
      {"other elements are no levels",
       W().level("1", lodLevel(), "level").level("2", lodLevel()).text(),
       true,
       nullptr,
       {2},
       false},
      {"a distance that is no number keeps the one before",
       W().level("3", lodLevel()).level("nan", lodLevel()).text(),
       true,
       "is not a number",
       {3, 3},
       false},
      {"root after another element",
       W().prefix("<other />").level("4", lodLevel()).text(),
       true,
       nullptr,
       {4},
       false},
      {"root without levels", W().text(), true, nullptr, {}, false},
      {"no root", W("Root").level("1", lodLevel()).text(), false, "has no root", {}, false},
      {"not XML", "<root><node", false, "is not XML", {}, false},
      {"empty text", "", false, "is not XML", {}, false},
      {"too deep",
       "<root>" + nestedSceneXml(orvix::engine::kMaxTreeDepth + 1, "Group") + "</root>",
       false,
       "nests deeper than 256 levels",
       {},
       false},
  };
}

class LodTest : public PassGroupTest {
 protected:
  void SetUp() override {
    PassGroupTest::SetUp();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/lodfiles");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/lodfiles", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/lodfiles");
    PassGroupTest::TearDown();
  }
  std::string writeLod(const std::string& name, const std::string& text) {
    disk_.write(name, text);
    return "/lodfiles/" + name;
  }
  // An Nlod of the file below a transform at the position, under the root.
  AutoRef<Nlod> lodAt(orvix::engine::Group& root, const orvix::math::Vector3f& at,
                      const std::string& path) {
    auto place = transformNode<Ntransform>("Ntransform", translationMatrix(at.x, at.y, at.z));
    auto lod = create<Nlod>("Nlod");
    EXPECT_TRUE(lod);
    q5Kernel_SetObjectAttrib(lod.get(), "file", orvix::kernel::AttribValue(path.c_str()));
    place->append(lod);
    root.append(place);
    return lod;
  }
  std::string threeLevels() {
    return writeLod("three.lod", LodFileWriter()
                                     .level("10", lodLevel())
                                     .level("50", lodLevel())
                                     .level("200", lodLevel())
                                     .text());
  }

  TempDir disk_;
  CaptureAppender log_;
  bool wasAsync_ = false;
};

TEST_F(LodTest, FilesAreAcceptedOrRefusedWithTheirLines) {
  for (const LodFileCase& c : lodFileCases()) {
    SCOPED_TRACE(c.label);
    log_.clear();
    LodLoader loader;
    EXPECT_EQ(loader.parseText(c.text), c.accepted);
    if (c.line != nullptr) EXPECT_TRUE(log_.contains(c.line));
    std::vector<float> distances;
    for (const LodLoader::Entry& entry : loader.entries()) distances.push_back(entry.distance);
    EXPECT_EQ(distances, c.distances);
    EXPECT_EQ(loader.showFar(), c.showFar);
  }
}

// Levels 10, 50 and 200: a camera 30 units from the node draws level 1,
// 250 units level 2, exactly 50 units level 1. Measured from the node: far
// from the origin the same distances choose the same levels (from the
// origin they would all be the last).
TEST_F(LodTest, TheLevelFollowsTheCamerasDistanceFromTheNode) {
  const std::string path = threeLevels();
  for (const orvix::math::Vector3f at : {orvix::math::Vector3f{0, 0, 0}, {1000, 0, -2000}}) {
    SCOPED_TRACE(at.x);
    auto root = create<orvix::engine::Group>("Group");
    auto lod = lodAt(*root, at, path);
    const struct {
      float away;
      int32_t level;
    } steps[] = {{30, 1}, {250, 2}, {50, 1}, {5, 0}};
    for (const auto& step : steps) {
      collectFrom(*root, {at.x, at.y, at.z + step.away}, at);
      EXPECT_EQ(lod->currentLevel(), step.level) << step.away;
    }
    ASSERT_EQ(lod->levels().size(), 3u);
    EXPECT_EQ(lod->children().size(), 3u) << "the levels are the node's children";
    EXPECT_EQ(lod->distances(), (std::vector<float>{10, 50, 200}));
  }
}

// A flagged pass keeps the level of the last main pass; a single level is
// drawn at every distance.
TEST_F(LodTest, FlaggedPassesKeepTheLevelAndOneLevelIsAlwaysDrawn) {
  auto root = create<orvix::engine::Group>("Group");
  auto lod = lodAt(*root, {0, 0, 0}, threeLevels());
  collectFrom(*root, {0, 0, 30}, {0, 0, 0});
  ASSERT_EQ(lod->currentLevel(), 1);
  camera.setLookAt({0, 0, 500}, {0, 0, 0}, {0, 1, 0});
  collector->_layerMask = 4;
  lod->collectRenderDatas(device, collector.get());
  EXPECT_EQ(lod->currentLevel(), 1);
  collector->_layerMask = 0;

  auto single =
      lodAt(*root, {0, 0, 0}, writeLod("one.lod", LodFileWriter().level("1", lodLevel()).text()));
  for (float away : {0.5f, 10.0f, 900.0f}) {
    collectFrom(*root, {0, 0, away}, {0, 0, 0});
    EXPECT_EQ(single->currentLevel(), 0) << away;
  }
}

// Assigning "file" again makes the node wait for the new loader; then the
// levels are the new file's and the choice starts over.
TEST_F(LodTest, ANewFileRebuildsTheLevels) {
  auto root = create<orvix::engine::Group>("Group");
  auto lod = lodAt(*root, {0, 0, 0}, threeLevels());
  collectFrom(*root, {0, 0, 100}, {0, 0, 0});
  ASSERT_EQ(lod->currentLevel(), 2);
  const std::string second =
      writeLod("two.lod", LodFileWriter().level("20", lodLevel()).level("60", lodLevel()).text());
  lod->setFile(second);
  EXPECT_EQ(lod->getFile(), second);
  EXPECT_TRUE(lod->load(device, nullptr));
  EXPECT_EQ(lod->currentLevel(), -1);
  EXPECT_EQ(lod->distances(), (std::vector<float>{20, 60}));
  EXPECT_EQ(lod->children().size(), 2u) << "the old levels are gone";
  collectFrom(*root, {0, 0, 30}, {0, 0, 0});
  EXPECT_EQ(lod->currentLevel(), 1);
}

// The cull distance and the node colour reach every level; a file without
// levels loads and leaves the node empty, with no bounds.
TEST_F(LodTest, LevelsTakeTheNodesSettingsAndAnEmptyFileDrawsNothing) {
  auto root = create<orvix::engine::Group>("Group");
  auto lod = lodAt(*root, {0, 0, 0}, threeLevels());
  lod->setNodeColorRGB(0.5f, 0.25f, 1.0f);
  ASSERT_TRUE(lod->load(device, nullptr));
  lod->setCullDistance(77.0f);
  for (const auto& level : lod->levels()) {
    EXPECT_FLOAT_EQ(level->getCullDistance(false), 77.0f);
    EXPECT_FLOAT_EQ(level->getNodeColor().get(1), 0.25f);
  }
  auto empty = lodAt(*root, {0, 0, 0}, writeLod("empty.lod", LodFileWriter().text()));
  EXPECT_TRUE(empty->load(device, nullptr));
  EXPECT_TRUE(empty->levels().empty());
  EXPECT_FALSE(empty->updateBounds());
  collectFrom(*root, {0, 0, 5}, {0, 0, 0});
  EXPECT_EQ(empty->currentLevel(), -1);
}

}  // namespace
}  // namespace orvix::test
