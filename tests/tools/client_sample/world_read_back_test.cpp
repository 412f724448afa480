// The sample world read back through the client's own readers: the scene
// file that level.xml names for the world map (its nodes, the models they
// load, the ground's origin at the stand-in's spawn point), the ground and
// box as keyframe models of one still frame, their skin scripts and the
// texture files those name, and the keyframe action table. The job
// parameter table is read with the other data tables.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orvix/engine/character/action.h"
#include "orvix/engine/character/model/keyframe_model.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin_script.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

// Where the stand-in puts the role (tools/game_server_peer/login_road.h).
constexpr float kSpawn[3] = {10.0f, 0.0f, 10.0f};

TiXmlDocument parsed(const std::string& text) {
  TiXmlDocument document;
  document.Parse(text.c_str());
  return document;
}

TEST(ClientSampleWorld, TheWorldMapsSceneHoldsTheGroundAndBoxesOnTheirModels) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  // level.xml's map 1 names the scene.
  const TiXmlDocument levels = parsed(tree.served("/data/config/level.xml"));
  const TiXmlElement* level = levels.FirstChildElement("root")->FirstChildElement("level");
  ASSERT_NE(level, nullptr);
  ASSERT_STREQ(level->Attribute("id"), "1");
  ASSERT_STREQ(level->Attribute("lvl"), "/data/level/field/field.3sg");

  const std::string scene = tree.served("/data/level/field/field.3sg");
  ASSERT_FALSE(scene.empty());
  TiXmlDocument document = parsed(scene);
  ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  std::vector<std::string> roots, models;
  std::vector<std::vector<float>> origins;
  for (const TiXmlElement* node = document.FirstChildElement("node"); node != nullptr;
       node = node->NextSiblingElement("node")) {
    roots.push_back(node->Attribute("class"));
    if (roots.back() == "Nlevelconfig") {
      // The level configuration's one region: its fog planes and colour.
      const TiXmlElement* fog = node->FirstChildElement("fog");
      ASSERT_NE(fog, nullptr);
      double nearPlane = 0, farPlane = 0;
      EXPECT_EQ(fog->QueryDoubleAttribute("near", &nearPlane), TIXML_SUCCESS);
      EXPECT_EQ(fog->QueryDoubleAttribute("far", &farPlane), TIXML_SUCCESS);
      EXPECT_LT(nearPlane, farPlane);
      EXPECT_NE(fog->Attribute("color"), nullptr);
      continue;
    }
    // The terrain around them (terrain_read_back_test.cpp).
    if (roots.back() == "Nlandscape") continue;
    ASSERT_EQ(roots.back(), "Ntransform");
    // The matrix in the engine's text form: a translation.
    kernel::AttribValue matrix{kernel::AttribMat44{}};
    ASSERT_EQ(kernel::ReadAttribXml(*node, "matrix", matrix), kernel::AttribReadResult::Loaded);
    const float* m = matrix.get<kernel::AttribMat44>()->m;
    origins.push_back({m[3], m[7], m[11]});
    const TiXmlElement* model = node->FirstChildElement("node");
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->Attribute("class"), "Nkeyframe");
    models.push_back(model->Attribute("file"));
    // Each model the scene loads is in the set.
    EXPECT_FALSE(tree.served(models.back()).empty()) << models.back();
  }
  EXPECT_EQ(roots, (std::vector<std::string>{"Nlevelconfig", "Ntransform", "Ntransform",
                                             "Ntransform", "Ntransform", "Nlandscape"}));
  ASSERT_EQ(models.size(), 4u);
  EXPECT_EQ(models[0], "/data/level/field/ground.kfm");
  // A node is a point at its origin until its model has loaded, and loads
  // only when that point is in view: the ground's origin is the spawn
  // point, which the camera looks at; the boxes stand away from it.
  EXPECT_EQ(origins[0], std::vector<float>(kSpawn, kSpawn + 3));
  for (size_t i = 1; i < models.size(); ++i) {
    EXPECT_EQ(models[i], "/data/level/field/box.kfm");
    EXPECT_GT(std::abs(origins[i][0] - kSpawn[0]) + std::abs(origins[i][2] - kSpawn[2]), 8.0f);
    EXPECT_EQ(origins[i][1], 0.0f);
  }
}

TEST(ClientSampleWorld, GroundAndBoxAreKeyframeModelsOfOneStillFrameWithTheirSkins) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  q5Kernel_GetKernelServer()->Initialize();
  // The skin's slots are texture-map groups made by class name.
  glrender::RegisterTexMapClasses();
  struct Case {
    const char* model;
    const char* skin;
    float height;
    size_t triangles;
    const char* texture;
  };
  // The ground is a grid of 16 x 16 cells, two triangles each (see the
  // ground's cells below); a box has two triangles a face.
  for (const Case& c : {Case{"ground", "ground.skin", 0.0f, 512, "ground.png"},
                        Case{"box", "box.skin", 2.0f, 12, "box.png"}}) {
    SCOPED_TRACE(c.model);
    const std::string folder = "/data/level/field/";
    const std::string bytes = tree.served(folder + c.model + ".kfm");
    engine::KeyframeModel model;
    kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(model.load(&buffer));
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.meshes[0].faces.size(), c.triangles);
    EXPECT_FLOAT_EQ(model.boxSize.y, c.height);
    ASSERT_EQ(model.frames.size(), 1u);
    EXPECT_EQ(model.frames[0], model.meshes);
    ASSERT_EQ(model.actions.count("still"), 1u);
    EXPECT_EQ(model.actions.at("still").frameCount, 1u);
    ASSERT_EQ(model.skinRefs.size(), 1u);
    ASSERT_EQ(model.skinRefs[0].skinNames, std::vector<std::string>{c.skin});

    // The skin beside the model: the sample's opaque shader over one
    // texture map, whose texture script names the drawn picture.
    const std::string script = tree.served(folder + c.skin);
    engine::Skin skin;
    int errorLine = -1;
    ASSERT_TRUE(engine::parseSkinScript(&skin, script.data(), script.size(), &errorLine))
        << errorLine;
    EXPECT_STREQ(skin.getShaderName(), "sample_opaque");
    ASSERT_NE(skin.firstGroupLayerName(0), nullptr);
    const std::string layer = skin.firstGroupLayerName(0);
    EXPECT_EQ(layer, c.model);
    EXPECT_NE(tree.served(folder + layer + ".texmap").find(folder + c.model + ".texture"),
              std::string::npos);
    EXPECT_NE(tree.served(folder + c.model + ".texture").find(folder + c.texture),
              std::string::npos);
    EXPECT_FALSE(tree.served(folder + c.texture).empty());
  }
  const std::string shader = tree.served("/data/skin/shader/opaque.shader");
  EXPECT_NE(shader.find("Shader \"sample_opaque\""), std::string::npos);
}

// The fog's distance is taken at the vertices and interpolated: one quad of
// 64 units around the camera, reaching behind it, took the far corners' fog
// all over. Every triangle of the ground spans at most one cell of 4 units,
// and the cells cover the square of 64 units on y = 0 around its origin.
TEST(ClientSampleWorld, TheGroundIsAGridOfSmallCellsCoveringItsSquare) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  for (const char* map : {"field", "meadow"}) {
    SCOPED_TRACE(map);
    const std::string bytes = tree.served(std::string("/data/level/") + map + "/ground.kfm");
    engine::KeyframeModel model;
    kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(model.load(&buffer));
    ASSERT_EQ(model.meshes.size(), 1u);
    const engine::SimpleMesh& mesh = model.meshes[0];
    float area = 0.0f, widest = 0.0f;
    for (const engine::MeshFace& face : mesh.faces) {
      math::Vector3f p[3];
      for (int i = 0; i < 3; ++i) {
        ASSERT_LT(face.vertex[i], mesh.positions.size());
        p[i] = mesh.positions[face.vertex[i]];
        EXPECT_EQ(p[i].y, 0.0f);
        EXPECT_LE(std::abs(p[i].x), 32.0f);
        EXPECT_LE(std::abs(p[i].z), 32.0f);
      }
      for (int i = 0; i < 3; ++i) {
        const math::Vector3f& a = p[i];
        const math::Vector3f& b = p[(i + 1) % 3];
        widest = std::max({widest, std::abs(a.x - b.x), std::abs(a.z - b.z)});
      }
      area +=
          std::abs((p[1].x - p[0].x) * (p[2].z - p[0].z) - (p[2].x - p[0].x) * (p[1].z - p[0].z)) /
          2.0f;
    }
    EXPECT_LE(widest, 4.0f);
    EXPECT_FLOAT_EQ(area, 64.0f * 64.0f);
  }
}

TEST(ClientSampleWorld, EveryModelPlaysItsStillFrameAsTheDefaultCycle) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const TiXmlDocument document = parsed(tree.served("/data/config/charkeyframe.xml"));
  const TiXmlElement* defaults = document.FirstChildElement("root")->FirstChildElement("default");
  ASSERT_NE(defaults, nullptr);
  const TiXmlElement* element = defaults->FirstChildElement("action");
  ASSERT_NE(element, nullptr);
  engine::Action action;
  ASSERT_TRUE(action.load(element, nullptr));
  EXPECT_EQ(action.id, 0);
  EXPECT_EQ(action.animation, "still");
  EXPECT_EQ(element->NextSiblingElement("action"), nullptr);
}

}  // namespace
}  // namespace orvix::sample

namespace orvix::sample {
namespace {

// The selection stage's scene: a floor under the figure at the origin and a
// wall behind it, each a keyframe model on its skin, texture map, texture
// and picture, all in the selection's resource group.
TEST(ClientSampleWorld, TheSelectionSceneHoldsAFloorAndAWallBehindTheFigure) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  q5Kernel_GetKernelServer()->Initialize();
  glrender::RegisterTexMapClasses();
  TiXmlDocument document = parsed(tree.served("/data/level/select/select.3sg"));
  ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  const TiXmlElement* floor = document.FirstChildElement("node");
  ASSERT_NE(floor, nullptr);
  EXPECT_STREQ(floor->Attribute("class"), "Nkeyframe");
  EXPECT_STREQ(floor->Attribute("file"), "/data/level/select/floor.kfm");
  const TiXmlElement* placed = floor->NextSiblingElement("node");
  ASSERT_NE(placed, nullptr);
  const TiXmlElement* wall = placed->FirstChildElement("node");
  ASSERT_NE(wall, nullptr);
  EXPECT_STREQ(wall->Attribute("file"), "/data/level/select/wall.kfm");
  kernel::AttribValue matrix{kernel::AttribMat44{}};
  ASSERT_EQ(kernel::ReadAttribXml(*placed, "matrix", matrix), kernel::AttribReadResult::Loaded);
  const float* m = matrix.get<kernel::AttribMat44>()->m;
  EXPECT_EQ(m[11], -6.0f) << "the wall's block of 8 centred 6 behind the figure";

  struct Case {
    const char* model;
    float height;
  };
  for (const Case& c : {Case{"floor", 0.0f}, Case{"wall", 8.0f}}) {
    SCOPED_TRACE(c.model);
    const std::string folder = "/data/level/select/";
    const std::string bytes = tree.served(folder + c.model + ".kfm");
    engine::KeyframeModel model;
    kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(model.load(&buffer));
    EXPECT_FLOAT_EQ(model.boxSize.y, c.height);
    ASSERT_EQ(model.skinRefs.size(), 1u);
    const std::string skinName = std::string(c.model) + ".skin";
    ASSERT_EQ(model.skinRefs[0].skinNames, std::vector<std::string>{skinName});
    const std::string script = tree.served(folder + skinName);
    engine::Skin skin;
    int errorLine = -1;
    ASSERT_TRUE(engine::parseSkinScript(&skin, script.data(), script.size(), &errorLine))
        << errorLine;
    ASSERT_NE(skin.firstGroupLayerName(0), nullptr);
    EXPECT_EQ(std::string(skin.firstGroupLayerName(0)), c.model);
    EXPECT_NE(tree.served(folder + c.model + ".texmap").find(folder + c.model + ".texture"),
              std::string::npos);
    EXPECT_NE(tree.served(folder + c.model + ".texture").find(folder + c.model + ".png"),
              std::string::npos);
    EXPECT_FALSE(tree.served(folder + c.model + ".png").empty());
  }
  // The selection pack holds the scene.
  const std::string filepack = tree.served("/data/config/filepack.xml");
  EXPECT_NE(filepack.find("/data/level/select/select.3sg"), std::string::npos);
}

}  // namespace
}  // namespace orvix::sample
