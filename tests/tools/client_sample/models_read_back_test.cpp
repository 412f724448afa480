// The sample's ground and box, written by the engine's model writer, read
// back through the static model resource: the file as the resource loader
// hands it over, one render data per sub-mesh with the shape's triangles,
// and the skin reference; a model the set may not hold is refused.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "one_mesh_model.h"
#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/character/model/simple_model.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "sample_models.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

// The file's bytes read as the resource reads its stream.
bool loadModelFile(engine::CoreDrawableModel& resource, const std::string& bytes) {
  kernel::q5AbstractFS fs;
  kernel::q5File* out = fs.Open("/m.model", kernel::VFS_OPEN_WRITE);
  out->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  fs.Close(out);
  kernel::q5File* in = fs.Open("/m.model", kernel::VFS_OPEN_READ);
  const bool read = resource.loadFromStream(in);
  fs.Close(in);
  return read;
}

TEST(ClientSampleModels, GroundAndBoxReadBackThroughTheStaticModelResource) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  struct Case {
    const char* file;
    uint32_t triangles;
    size_t vertices;
    float height;
    const char* skin;
  };
  // The ground: 16 x 16 cells of two triangles and four corners each.
  for (const Case& c : {Case{"data/model/ground.model", 512, 1024, 0.0f, "ground.skin"},
                        Case{"data/model/box.model", 12, 24, 2.0f, "box.skin"}}) {
    SCOPED_TRACE(c.file);
    const std::string bytes = test::ReadWhole(tree.data() / c.file);
    ASSERT_FALSE(bytes.empty());
    engine::SimpleModel model;
    ASSERT_TRUE(test::ReadOneMeshModel(bytes, c.skin, model));
    EXPECT_FLOAT_EQ(model.boxSize.y, c.height);
    for (const math::Vector3f& position : model.meshes[0].positions) {
      EXPECT_GE(position.y, 0.0f);
      EXPECT_LE(position.y, c.height);
    }

    engine::CoreDrawableModel resource;
    ASSERT_TRUE(loadModelFile(resource, bytes));
    ASSERT_EQ(resource.renderDataCount(), 1u);
    const engine::RenderDatas& data = *resource.renderData(0);
    EXPECT_EQ(data._primitiveCount, c.triangles);
    EXPECT_EQ(data._positions.size(), c.vertices);
    EXPECT_EQ(data._normals.size(), c.vertices);
  }
}

TEST(ClientSampleModels, TheWriterRefusesWhatTheManifestMayNotAskFor) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(MakeSampleModel("box", "1.5", "b.skin", bytes));
  EXPECT_FALSE(bytes.empty());
  for (const auto& [shape, side, skin] :
       std::vector<std::array<const char*, 3>>{{"sphere", "1", "s.skin"},
                                               {"box", "0", "b.skin"},
                                               {"box", "-2", "b.skin"},
                                               {"box", "nan", "b.skin"},
                                               {"box", "2x", "b.skin"},
                                               {"ground", "", "g.skin"},
                                               {"ground", "4", ""}}) {
    EXPECT_FALSE(MakeSampleModel(shape, side, skin, bytes)) << shape << " " << side;
    EXPECT_TRUE(bytes.empty());
  }
}

}  // namespace
}  // namespace orvix::sample
