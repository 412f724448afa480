// The game object's services in the client: the level and the record of a
// map id from the real level table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/data/maps/level_res.h"
#include "client/data/maps/map_info.h"
#include "client/shell/game_wiring.h"
#include "client/shell/movement_wiring.h"
#include "orvix/kernel/codepage.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace client::shell {
namespace {

// The process-wide level table starts each test empty, so that it reads
// the test's own level.xml, and is emptied again after it.
class LevelOfMapTest : public ::testing::Test {
 protected:
  void SetUp() override { cvdata::CLevelRes::instance().forgetLevels(); }
  void TearDown() override { cvdata::CLevelRes::instance().forgetLevels(); }
};

// A level table with the world map, a map without a scene file and the
// default record, mounted where the table reads it.
TEST_F(LevelOfMapTest, KnownMapsGiveTheirSceneFileAndOthersNone) {
  orvix::test::TempDir folder;
  folder.write("level.xml",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<root>\n"
               "  <default name=\"Somewhere\"/>\n"
               "  <level id=\"1\" name=\"Field\" tree=\"field\" lvl=\"/data/level/field.3sg\"/>\n"
               "  <level id=\"2\" name=\"Creation\" range=\"-5,-5,5,5\"/>\n"
               "</root>\n");
  const orvix::test::DataConfigMount mount(folder.root());
  ASSERT_TRUE(mount.mounted());
  const uint32_t codePage = orvix::kernel::GetInternalCodePage();
  orvix::kernel::SetInternalCodePage(65001);

  const std::optional<cvgame::world::LevelInfo> world = LevelOfMap(1);
  ASSERT_TRUE(world.has_value());
  EXPECT_EQ(world->sceneFile, "/data/level/field.3sg");
  EXPECT_FALSE(world->hasRegion);
  const std::optional<cvgame::world::LevelInfo> creation = LevelOfMap(2);
  ASSERT_TRUE(creation.has_value());
  EXPECT_EQ(creation->sceneFile, "");
  // An id the table does not hold: none, not the default record.
  for (int32_t unknown : {0, 3, -1, 70000}) {
    EXPECT_FALSE(LevelOfMap(unknown).has_value()) << unknown;
    EXPECT_EQ(MapRecordOf(unknown), nullptr) << unknown;
  }
  // The record itself, with its navigation mesh, for the movement.
  cvdata::MapInfo* field = MapRecordOf(1);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->id, 1);
  EXPECT_EQ(field->name, "Field");
  EXPECT_EQ(MapRecordOf(1), field);

  orvix::kernel::SetInternalCodePage(codePage);
}

}  // namespace
}  // namespace client::shell
