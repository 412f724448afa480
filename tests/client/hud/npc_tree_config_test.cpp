// The world map's NPC folders from "npctree.xml": shown folders of index
// above 0 take their shown types of id 1 and above, a later folder wins a
// type, a folder that took none keeps no caption, a missing caption reads
// "N/A"; a missing file, a missing root and a folder without an index
// write their lines.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/hud/maps/npc_tree_config.h"
#include "hud_dialog_fixture.h"

namespace hud_tests {
namespace {

struct TreeCase {
  const char* what;
  std::optional<std::string> body;
  std::map<int32_t, std::string> captions;
  std::map<int32_t, int32_t> types;
  const char* line;  // the Error line expected, or null
};

std::vector<TreeCase> TreeCases() {
  return {
      {"no file",
       std::nullopt,
       {},
       {},
       "[CDlgMap::loadNPCTreeConfig] open file</data/config/npctree.xml> failed!"},
      {"no root",
       "<npctree index=\"1\" show=\"1\"/>",
       {},
       {},
       "[CDlgMap::loadNPCTreeConfig]no root item."},
      {"folders",
       "<root><npctree index=\"1\" show=\"1\" caption=\"Shops\"><type id=\"3\" show=\"1\"/>"
       "<type id=\"0\" show=\"1\"/><type id=\"4\"/></npctree>"
       "<npctree index=\"2\" show=\"1\"><type id=\"3\" show=\"1\"/><type id=\"8\" show=\"1\"/>"
       "</npctree><npctree index=\"0\" show=\"1\" caption=\"Zero\"><type id=\"9\" show=\"1\"/>"
       "</npctree><npctree index=\"4\" show=\"1\" caption=\"Empty\"><type id=\"4\" show=\"2\"/>"
       "</npctree><npctree show=\"1\" caption=\"NoIndex\"><type id=\"5\" show=\"1\"/></npctree>"
       "</root>",
       {{1, "Shops"}, {2, "N/A"}},
       {{3, 2}, {8, 2}},
       "[CDlgMap::loadNPCTreeConfig] index not found!"},
  };
}

TEST_F(HudDialogTest, NpcTreeFilesGiveTheirFolders) {
  for (const TreeCase& c : TreeCases()) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(config() + "/npctree.xml");
    if (c.body) writeData("npctree.xml", *c.body);
    log.clear();
    const client::hud::NpcTreeConfig tree = client::hud::LoadNpcTreeConfig();
    EXPECT_EQ(tree.folderCaptions, c.captions);
    EXPECT_EQ(tree.typeToFolder, c.types);
    int own = 0;
    for (const std::string& line : log.errorMessages())
      if (line.rfind("[CDlgMap", 0) == 0) ++own;
    EXPECT_EQ(own, c.line != nullptr ? 1 : 0);
    if (c.line != nullptr) {
      EXPECT_EQ(errorLines({c.line}), 1);
    }
  }
}

}  // namespace
}  // namespace hud_tests
