#pragma once
// The large-format terrain tests' world: the tiled-terrain fixture with the
// large-format classes and the landscape node registered for the test's
// lifetime, and description files written into the mounted folder.
#include <tinyxml.h>

#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "sample_kit/terrain_lg_writers.h"
#include "terrain_fixture.h"

namespace orvix::test {

class TerrainLgTest : public TerrainTest {
 protected:
  using TerrainLgRef = orvix::utils::AutoRef<orvix::engine::landscape::TerrainLg>;
  using LandscapeRef = orvix::utils::AutoRef<orvix::engine::Nlandscape>;

  static constexpr const char* kClasses[] = {"landscape::TerrainLg", "Nlandscape"};

  void SetUp() override {
    TerrainTest::SetUp();
    for (const char* name : kClasses) {
      const auto entry = orvix::engine::engineClassEntry(orvix::engine::engineClassIndex(name));
      q5Kernel_RegisterObjectType(name, entry.create, entry.destroy, entry.typeId);
    }
  }
  void TearDown() override {
    TerrainTest::TearDown();
    // The landscape node's own tests see a build without the large format.
    q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("landscape::TerrainLg");
  }

  static TerrainLgRef makeTerrain() {
    auto object = q5Kernel_CreateObject("landscape::TerrainLg");
    return TerrainLgRef(dynamic_cast<orvix::engine::landscape::TerrainLg*>(object.get()));
  }
  // A terrain that loaded the description (a path or an inline text).
  TerrainLgRef loaded(const std::string& description, bool* result = nullptr) {
    TerrainLgRef terrain = makeTerrain();
    EXPECT_TRUE(terrain);
    if (!terrain) return terrain;
    const bool ok = terrain->Load(description);
    if (result != nullptr) *result = ok;
    return terrain;
  }
  static LandscapeRef makeNode(const char* name = nullptr) {
    orvix::engine::Nlandscape::landscapeLoaderEnabled = false;
    auto object = q5Kernel_CreateObject("Nlandscape", name);
    return LandscapeRef(dynamic_cast<orvix::engine::Nlandscape*>(object.get()));
  }
  static bool readNode(orvix::engine::Nlandscape& node, const std::string& file,
                       const char* hidden = nullptr) {
    TiXmlElement element("node");
    element.SetAttribute("class", "Nlandscape");
    element.SetAttribute("file", file.c_str());
    if (hidden != nullptr) element.SetAttribute("InvisiblePatch", hidden);
    return node.loadAttribute(&element);
  }
  // Some Error line holds the text.
  bool loggedError(const std::string& text) const {
    for (const std::string& line : log_.errorMessages())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace orvix::test
