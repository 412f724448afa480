// The NPC dot map after a map load: npc.xml read once, the rows of the
// level and its base map as dots of the toolkit's own dot map (made
// without a window), every NPC told to the world map's script list and
// each row to the quest list; the files that are missing or rootless; the
// script functions that are missing or raise. Then the NPC icons by type,
// quest tag and rank, the quest-tag refresh and the base map.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_npc.h"
#include "client/data/maps/map_info.h"
#include "client/data/string_res.h"
#include "client/scripts/cached_functions.h"
#include "game_fixture.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/kernel/codepage.h"
#include "support/data_config_mount.h"
#include "support/gui_test_fixture.h"
#include "support/temp_dir.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharNPC;
using orvix::engine::GUI_dotmap;

constexpr const char* kCachedHooks[] = {"WorldMap.clearNpcDots", "Task.addNPCToTaskList"};

// The maps group answers the test's dot map and notes the small map's
// images; the quest log group notes its calls.
class MapsRecordingPort : public DotMapDialogPort {
 public:
  void smallMapDotImage(const bxMPID& npc, const std::string& image) override {
    calls.push_back("image " + std::to_string(npc.key) + " " + image);
  }
  bool questLogShown() override { return questLogOpen; }
  void showQuestLog(bool shown) override {
    calls.push_back(shown ? "show quest log" : "hide quest log");
  }
  void refreshQuestLog() override { calls.push_back("refresh quest log"); }

  bool questLogOpen = false;
  std::vector<std::string> calls;
};

class NpcDotsTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    ASSERT_TRUE(mount_.mounted());
    codePage_ = orvix::kernel::GetInternalCodePage();
    orvix::kernel::SetInternalCodePage(65001);
    write("stringres.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>"
          "<string id=\"NAME_NULL\" str=\"(none)\"/>"
          "<string id=\"NPCDESC_2\" str=\"Sells herbs\"/></root>\n");
    cvdata::StringRes::instance().clearStrings();
    orvix::test::StartGuiKernel();
    gui_ = std::make_unique<orvix::test::GuiTestManager>();
    const int32_t rect[4] = {0, 0, 128, 128};
    dots_ = orvix::utils::AutoRef<GUI_dotmap>(
        gui_->createWidget("dotmap", "map", "", nullptr, rect, 3));
    ASSERT_TRUE(dots_);
    ASSERT_TRUE(dots_->setMap("gui/map.png", 0, 0, 256, 256));
    ASSERT_TRUE(dots_->setCamera(128, 128, 256, 256));
    port_.dots = dots_.get();
    GameServices services = this->services();
    services.dialogPort = &port_;
    services.monsterRank = [](uint32_t monster) { return static_cast<int32_t>(monster % 10); };
    game_.reset();
    game_ = std::make_unique<CGame>(services);
    game_->setLevelId(7);
    map_.base = 3;
    game_->m_pLevel = &map_;
    run(R"(
      CALLS = {}
      local function note(...)
        local parts = {}
        for i = 1, select('#', ...) do parts[i] = tostring(select(i, ...)) end
        CALLS[#CALLS + 1] = table.concat(parts, ' ')
      end
      WorldMap = {
        clearNpcDots = function() note('clear') end,
        addNpcToList = function(...) note('list', ...) end,
      }
      TAGS = {}
      Task = {
        addNPCToTaskList = function(...) note('task', ...) end,
        onNPCShowTag = function(user, id) note('tag', id) return TAGS[id] or -1 end,
      }
    )");
    cacheHooks();
    log_.clear();
  }
  void TearDown() override {
    for (const char* name : kCachedHooks) client::scripts::cachedFunction(name) = luabind::object();
    run("CALLS, TAGS, WorldMap, Task = nil, nil, nil, nil");
    game_->m_pLevel = nullptr;
    port_.dots = nullptr;
    dots_ = orvix::utils::AutoRef<GUI_dotmap>();
    gui_.reset();
    cvdata::StringRes::instance().clearStrings();
    orvix::kernel::SetInternalCodePage(codePage_);
    HeadlessGameTest::TearDown();
  }
  // The hooks the scripts' loading keeps, taken from the tables as they are.
  void cacheHooks() {
    for (const char* name : kCachedHooks) {
      const std::string dotted(name);
      const size_t dot = dotted.find('.');
      luabind::object table = luabind::globals(lua_)[dotted.substr(0, dot)];
      client::scripts::cachedFunction(name) = luabind::type(table) == LUA_TTABLE
                                                  ? luabind::object(table[dotted.substr(dot + 1)])
                                                  : luabind::object();
    }
  }
  void run(const std::string& chunk) {
    ASSERT_EQ(luaL_dostring(lua_, chunk.c_str()), 0) << lua_tostring(lua_, -1);
  }
  // The script calls noted since the last take, each as its words.
  std::vector<std::string> takeCalls() {
    std::vector<std::string> calls;
    const int top = lua_gettop(lua_);
    lua_getfield(lua_, LUA_GLOBALSINDEX, "CALLS");
    if (lua_istable(lua_, -1))
      for (int i = 1;; ++i) {
        lua_rawgeti(lua_, -1, i);
        if (lua_isnil(lua_, -1)) break;
        calls.push_back(lua_tostring(lua_, -1));
        lua_pop(lua_, 1);
      }
    lua_settop(lua_, top);
    run("CALLS = {}");
    return calls;
  }
  std::vector<std::string> callsStarting(const std::string& word) {
    std::vector<std::string> picked;
    for (const std::string& call : takeCalls())
      if (call.rfind(word + " ", 0) == 0 || call == word) picked.push_back(call);
    return picked;
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_.path() / name, std::ios::binary | std::ios::trunc) << text;
  }
  void writeRows(const std::string& rows) {
    write("npc.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RECORDS>\n" + rows + "</RECORDS>\n");
  }
  // The dots as "id x z tooltip", in id order.
  std::vector<std::string> dots() const {
    std::vector<std::string> shown;
    for (int32_t id = 0; id < 1000; ++id)
      if (const orvix::engine::GUI_dot* dot = dots_->getDot(id))
        shown.push_back(std::to_string(id) + " " + number(dot->getWorldX()) + " " +
                        number(dot->getWorldY()) + " " + dot->getPrompt());
    return shown;
  }
  static std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
  }
  CClientCharNPC* addNpc(uint32_t key, uint32_t dbid, uint32_t npcType) {
    auto* npc = new CClientCharNPC;
    npc->MPID = bxMPID{key, 2};
    npc->setDBID(dbid);
    npc->_nNPCType = npcType;
    game_->addNPC(npc);
    return npc;
  }

  orvix::test::TempDir folder_;
  orvix::test::DataConfigMount mount_{folder_.path().string()};
  int codePage_ = 0;
  std::unique_ptr<orvix::test::GuiTestManager> gui_;
  orvix::utils::AutoRef<GUI_dotmap> dots_;
  MapsRecordingPort port_;
  cvdata::MapInfo map_;
};

// A row of npc.xml with the attributes that decide its dot.
std::string row(int id, int type, int map, int flag = 0, const std::string& extra = "") {
  return "  <RECORD NPC_TYPE_ID=\"" + std::to_string(type) + "\" NPC_ID=\"" + std::to_string(id) +
         "\" FNAME=\"N" + std::to_string(id) + "\" MAP_ID=\"" + std::to_string(map) + "\" X=\"" +
         std::to_string(id) + ".5\" Z=\"" + std::to_string(id + 100) + "\" Y=\"2\" FLAG=\"" +
         std::to_string(flag) + "\" " + extra + "/>\n";
}

TEST_F(NpcDotsTest, RowsOfTheLevelAndItsBaseMapAreDotsAndEveryRowIsListed) {
  // (row, level 7, base map 3) -> dot; list value and flag.
  struct Case {
    int id, type, map, flag;
    std::string extra;
    bool dot;
    std::string list;  // value and flag of "addNpcToList"
  };
  const std::vector<Case> cases = {
      {10, 1, 7, 0, "", true, "0 true"},
      {11, 1, 3, 0, "", true, "0 true"},  // the base map: an instance of it
      {12, 1, 8, 0, "", false, "0 false"},
      {13, 105, 7, 0, "", false, "0 false"},
      {14, 1, 7, 4, "", false, "0 false"},
      {15, 1, 7, 3, "", true, "0 true"},  // bits 0 and 1 do not hide
      {16, 4, 7, 0, "", false, "0 false"},
      {17, 212, 7, 0, "", false, "0 false"},
      {18, 214, 7, 0, "", false, "0 false"},
      {19, 101, 7, 0, "", false, "0 false"},
      {20, 107, 7, 0, "", false, "0 false"},
      {21, 108, 7, 0, "", true, "0 true"},
      // Monsters: the rank of the monster in value 1's upper half (the
      // test's ranks are the monster id's last digit).
      {22, 211, 7, 0, "VALUE1=\"" + std::to_string(13 << 16) + "\"", true, "3 false"},
      {23, 211, 7, 0, "VALUE1=\"" + std::to_string(14 << 16 | 9) + "\"", true, "4 true"},
      {24, 211, 7, 0, "VALUE1=\"" + std::to_string(16 << 16) + "\"", true, "6 true"},
      {25, 211, 8, 0, "VALUE1=\"" + std::to_string(16 << 16) + "\"", false, "0 false"},
  };
  std::string rows;
  for (const Case& c : cases) rows += row(c.id, c.type, c.map, c.flag, c.extra);
  writeRows(rows);
  ASSERT_TRUE(game_->addNpcToDotMap(dots_.get()));
  std::vector<std::string> expectedDots, expectedList, expectedTasks;
  for (const Case& c : cases) {
    const std::string id = std::to_string(c.id);
    if (c.dot)
      expectedDots.push_back(id + " " + id + ".5 " + std::to_string(c.id + 100) + " N" + id);
    // (id, map, x, z, y, value, flag) to the list, (id, map, x, y, z) to the quest list.
    expectedList.push_back("list " + id + " " + std::to_string(c.map) + " " + id + ".5 " +
                           std::to_string(c.id + 100) + " 2 " + c.list);
    expectedTasks.push_back("task " + id + " " + std::to_string(c.map) + " " + id + ".5 2 " +
                            std::to_string(c.id + 100));
  }
  EXPECT_EQ(dots(), expectedDots);
  std::vector<std::string> calls = takeCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "clear");
  std::vector<std::string> tasks, list;
  for (const std::string& call : calls) {
    if (call.rfind("task ", 0) == 0) tasks.push_back(call);
    if (call.rfind("list ", 0) == 0) list.push_back(call);
  }
  EXPECT_EQ(tasks, expectedTasks);
  EXPECT_EQ(list, expectedList);
}

TEST_F(NpcDotsTest, ALaterRowWinsAndTheTooltipNamesTheDescription) {
  writeRows(
      row(30, 1, 7) +
      "  <RECORD NPC_TYPE_ID=\"1\" NPC_ID=\"31\" MAP_ID=\"7\" X=\"1\" Z=\"2\" DESCTYPE=\"2\"/>\n" +
      row(30, 1, 7, 0, "DESCTYPE=\"2\" BODY_WIDTH=\"0.5\""));
  ASSERT_TRUE(game_->addNpcToDotMap(dots_.get()));
  EXPECT_EQ(dots(), (std::vector<std::string>{"30 30.5 130 N30\nSells herbs",
                                              "31 1 2 (none)\nSells herbs"}));
  EXPECT_FLOAT_EQ(game_->m_mapNPCInfo.at(30).fBodyWidth, 0.5f);
  EXPECT_FLOAT_EQ(game_->m_mapNPCInfo.at(31).fBodyWidth, 0.0f);
  // Each row went to the quest list, the replaced one too; the world map's
  // list has each NPC once.
  size_t tasks = 0, listed = 0;
  for (const std::string& call : takeCalls()) {
    tasks += call.rfind("task ", 0) == 0 ? 1 : 0;
    listed += call.rfind("list ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(tasks, 3u);
  EXPECT_EQ(listed, 2u);
}

TEST_F(NpcDotsTest, TheTableIsReadOnceAndTheDotsAreMadeAgainForEachMap) {
  writeRows(row(40, 1, 7) + row(41, 1, 9));
  ASSERT_TRUE(game_->addNpcToDotMap(dots_.get()));
  EXPECT_EQ(callsStarting("task").size(), 2u);
  dots_->addDot(999, 1, 1, 10, 10, "npc_normal", "stale");
  // The next map: the file is gone, the table stays; the old dots go.
  std::filesystem::remove(folder_.path() / "npc.xml");
  game_->setLevelId(9);
  ASSERT_TRUE(game_->addNpcToDotMap(dots_.get()));
  EXPECT_EQ(dots(), (std::vector<std::string>{"41 41.5 141 N41"}));
  const std::vector<std::string> calls = takeCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "clear");
  EXPECT_EQ(calls[1], "list 40 7 40.5 140 2 0 false");
  EXPECT_EQ(calls[2], "list 41 9 41.5 141 2 0 true");
}

TEST_F(NpcDotsTest, AMissingOrRootlessFileLeavesNoDotsAndIsTriedAgain) {
  dots_->addDot(999, 1, 1, 10, 10, "npc_normal", "stale");
  EXPECT_FALSE(game_->addNpcToDotMap(dots_.get()));
  EXPECT_EQ(dots_->dotCount(), 0u);
  EXPECT_EQ(logged("[CGame::addNpcToDotMap]Create failed, open /data/config/npc.xml failed\n"), 1u);
  write("npc.xml", "<root><RECORD NPC_ID=\"2\" MAP_ID=\"7\"/></root>");
  EXPECT_FALSE(game_->addNpcToDotMap(dots_.get()));
  EXPECT_EQ(logged("[CGame::addNpcToDotMap]no root item. \n"), 1u);
  EXPECT_TRUE(game_->m_mapNPCInfo.empty());
  EXPECT_EQ(callsStarting("clear").size(), 2u);
  writeRows(row(50, 1, 7));
  EXPECT_TRUE(game_->addNpcToDotMap(dots_.get()));
  EXPECT_EQ(dots_->dotCount(), 1u);
}

TEST_F(NpcDotsTest, CoordinatesThatAreNoNumbersGiveNoDot) {
  writeRows(row(60, 1, 7) +
            "  <RECORD NPC_TYPE_ID=\"1\" NPC_ID=\"61\" MAP_ID=\"7\" X=\"nan\" Z=\"4\"/>\n"
            "  <RECORD NPC_TYPE_ID=\"1\" NPC_ID=\"62\" MAP_ID=\"7\" X=\"1\" Z=\"inf\"/>\n");
  ASSERT_TRUE(game_->addNpcToDotMap(dots_.get()));
  EXPECT_EQ(dots(), (std::vector<std::string>{"60 60.5 160 N60"}));
  EXPECT_EQ(linesWith("NPC 61: X is no finite number"), 1u);
  EXPECT_EQ(linesWith("NPC 62: Z is no finite number"), 1u);
  const std::vector<std::string> list = callsStarting("list");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], "list 61 7 0 4 0 0 false");
  EXPECT_EQ(list[2], "list 62 7 1 0 0 0 false");
}

TEST_F(NpcDotsTest, WithoutADotMapTheScriptsAreStillTold) {
  writeRows(row(70, 1, 7));
  EXPECT_TRUE(game_->addNpcToDotMap(nullptr));
  EXPECT_EQ(callsStarting("list"), (std::vector<std::string>{"list 70 7 70.5 170 2 0 true"}));
}

TEST_F(NpcDotsTest, MissingScriptFunctionsAreSkippedAndRaisingOnesLogged) {
  writeRows(row(80, 1, 7) + row(81, 1, 7));
  // Missing: no table, then a table without the functions.
  for (const char* scripts : {"WorldMap, Task = nil, nil", "WorldMap, Task = {}, {}"}) {
    SCOPED_TRACE(scripts);
    run(scripts);
    cacheHooks();
    game_->m_mapNPCInfo.clear();
    log_.clear();
    EXPECT_TRUE(game_->addNpcToDotMap(dots_.get()));
    EXPECT_EQ(dots_->dotCount(), 2u);
    EXPECT_EQ(linesWith("[LUA]"), 0u);
    EXPECT_EQ(linesWith("No such a lua obj"), 0u);
  }
  run(R"(
    WorldMap = {clearNpcDots = function() error('clear broke') end,
                addNpcToList = function(id) error('list broke ' .. id) end}
    Task = {addNPCToTaskList = function(id) error('task broke ' .. id) end}
  )");
  cacheHooks();
  game_->m_mapNPCInfo.clear();
  log_.clear();
  EXPECT_TRUE(game_->addNpcToDotMap(dots_.get()));
  EXPECT_EQ(dots_->dotCount(), 2u);
  EXPECT_EQ(linesWith("[LUA]error occurred when call WorldMap.clearNpcDots. bug: "), 1u);
  EXPECT_EQ(linesWith("[LUA]error occurred when call Task.addNPCToTaskList. bug: "), 2u);
  EXPECT_EQ(linesWith("[LUA]error occurred when call CGame::luaAddNpcToList. bug: "), 2u);
  EXPECT_EQ(linesWith("list broke 81"), 1u);
}

TEST_F(NpcDotsTest, IconsFollowTheTypeTheQuestTagAndTheRank) {
  run("TAGS = {[1] = 2, [2] = 5, [3] = 6, [4] = 8, [5] = 9, [6] = 3, [7] = 5}");
  // (database id whose tag the scripts give, type, rank) -> icon
  struct Case {
    uint32_t dbid;
    int32_t type, rank;
    const char* icon;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, "npc_quest_repeat"},
      {2, 1, 0, "npc_quest_accept"},
      {3, 3, 0, "npc_quest_complete"},
      {4, 1, 0, "npc_quest_accept_re"},
      {5, 211, 6, "npc_quest_complete_re"},
      {7, 34, 0, "npc_student"},
      {6, 3, 0, "npc_bank"},
      {99, 6, 0, "npc_embed"},
      {99, 8, 0, "npc_carry"},
      {99, 12, 0, "npc_businessman"},
      {99, 15, 0, "npc_businessman"},
      {99, 36, 0, "npc_businessman"},
      {99, 37, 0, "npc_businessman"},
      {99, 19, 0, "npc_pet"},
      {99, 20, 0, "npc_guild"},
      {99, 21, 0, "npc_skill"},
      {99, 23, 0, "npc_post"},
      {99, 25, 0, "npc_fly_point"},
      {99, 26, 0, "npc_hotel_boss"},
      {99, 27, 0, "npc_horse"},
      {99, 30, 0, "npc_guild_building"},
      {99, 33, 0, "npc_family"},
      {99, 42, 0, "npc_makesoul"},
      {2, 101, 0, "npc_ore"},
      {2, 104, 0, "npc_herb"},
      {2, 107, 0, "npc_fish"},
      {2, 201, 0, "npc_MANUFACTURE_WEAPON"},
      {2, 204, 0, "npc_MANUFACTURE_ARMOR"},
      {2, 210, 0, "npc_MANUFACTURE_CONSUME"},
      {2, 213, 0, "npc_manufacture_alchemy"},
      {99, 211, 6, "npc_boss"},
      {99, 211, 5, "npc_elite"},
      {99, 211, 4, "npc_captain"},
      {99, 211, 3, "npc_normal"},
      {99, 1, 0, "npc_normal"},
      {99, 105, 0, "npc_normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dbid) + " " + std::to_string(c.type));
    EXPECT_STREQ(game_->getNPCIconName(c.dbid, c.type, c.rank), c.icon);
  }
  // The gathering and crafting nodes and the students are not asked.
  takeCalls();
  game_->getNPCIconName(2, 104, 0);
  game_->getNPCIconName(7, 34, 0);
  EXPECT_TRUE(takeCalls().empty());
}

// A tag already asked gives the same icon without asking the scripts:
// quest tags first, but not for gathering nodes or students; no tag (-1)
// or another number falls back to the type.
TEST_F(NpcDotsTest, AKnownTagGivesTheIconWithoutAskingTheScripts) {
  struct Case {
    int32_t tag, type, rank;
    const char* icon;
  };
  takeCalls();
  for (const Case& c :
       {Case{5, 1, 0, "npc_quest_accept"}, Case{9, 3, 0, "npc_quest_complete_re"},
        Case{-1, 3, 0, "npc_bank"}, Case{7, 1, 0, "npc_normal"}, Case{5, 104, 0, "npc_herb"},
        Case{5, 34, 0, "npc_student"}, Case{-1, 211, 5, "npc_elite"}}) {
    SCOPED_TRACE(std::to_string(c.tag) + " " + std::to_string(c.type));
    EXPECT_STREQ(game_->npcIconForTag(c.tag, c.type, c.rank), c.icon);
  }
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(NpcDotsTest, TheQuestStateOfOneNpcOrOfEveryNpc) {
  run("TAGS = {[501] = 5}");
  CClientCharNPC* guide = addNpc(1, 501, 1);
  addNpc(2, 502, 104);
  addNpc(3, 503, 3);
  takeCalls();
  // One NPC: its tag alone.
  game_->CheckNPCQuestState(guide);
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"tag 501"}));
  EXPECT_EQ(guide->_nTagIndex, 5);
  EXPECT_TRUE(port_.calls.empty());
  // Null, or a gathering node: every NPC's tag but the node's, each dot's
  // image, and the quest log's content (shown again while shown).
  for (const bool withNode : {false, true}) {
    SCOPED_TRACE(withNode);
    port_.calls.clear();
    port_.questLogOpen = withNode;
    CClientCharNPC* node = dynamic_cast<CClientCharNPC*>(game_->LookupNPC(bxMPID{2, 2}));
    game_->CheckNPCQuestState(withNode ? node : nullptr);
    std::vector<std::string> tags;
    for (const std::string& call : takeCalls())
      if (call.rfind("tag ", 0) == 0) tags.push_back(call);
    // The icons ask the tags again.
    EXPECT_EQ(tags, (std::vector<std::string>{"tag 501", "tag 501", "tag 503", "tag 503"}));
    std::vector<std::string> expected = {"image 1 npc_quest_accept", "image 2 npc_herb",
                                         "image 3 npc_bank"};
    if (withNode) expected.push_back("show quest log");
    expected.push_back("refresh quest log");
    EXPECT_EQ(port_.calls, expected);
  }
  // The scripts' member.
  port_.calls.clear();
  EXPECT_EQ(evaluate("g_pClientGame:CheckNPCQuestState(nil) return 'done'"), "done");
  EXPECT_EQ(port_.calls.back(), "refresh quest log");
}

TEST_F(NpcDotsTest, TheBaseMapIsTheLevelRecordsOrNone) {
  EXPECT_EQ(game_->GetMapBaseID(), 3);
  EXPECT_EQ(evaluate("return getMapBaseID()"), "3");
  game_->m_pLevel = nullptr;
  EXPECT_EQ(game_->GetMapBaseID(), -1);
  EXPECT_EQ(evaluate("return getMapBaseID()"), "-1");
}

}  // namespace
}  // namespace cvgame::world::test
