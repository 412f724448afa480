// What the NPCs ask of the game object: their information from the NPC
// table by database id, whether a gathering node can be gathered, the loot
// bags' index when a corpse goes, and the refresh after a changed faction.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/characters/character_world.h"
#include "client/characters/client_char_npc.h"
#include "game_fixture.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharNPC;
using client::characters::NpcWorldInfo;

class NpcWorldTest : public HeadlessGameTest {
 protected:
  void TearDown() override {
    luaL_dostring(lua_, "Task, TAGS, ASKED = nil, nil, nil");
    HeadlessGameTest::TearDown();
  }
  // The quest rules answer the tags of the table (database id -> tag) and
  // note the ids asked.
  void answerTags(const std::string& tags) {
    const std::string chunk = "TAGS, ASKED = " + tags +
                              ", {}\n"
                              "Task = {onNPCShowTag = function(u, id) "
                              "ASKED[#ASKED + 1] = id return TAGS[id] or -1 end}";
    ASSERT_EQ(luaL_dostring(lua_, chunk.c_str()), 0) << lua_tostring(lua_, -1);
  }
  // The ids asked since the last look.
  std::vector<int> asked() {
    std::vector<int> ids;
    const std::string list = evaluate("return table.concat(ASKED, ' ')");
    size_t at = 0;
    while (at < list.size()) {
      const size_t end = list.find(' ', at);
      ids.push_back(std::stoi(list.substr(at, end - at)));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    luaL_dostring(lua_, "ASKED = {}");
    return ids;
  }
  // An NPC of the id and NPC type, in the NPC map; its record by the id.
  CClientCharNPC* addNpc(uint32_t id, uint32_t npcType, int32_t descType) {
    zephrin::NPC_In_Map record;
    record.nNPCType = static_cast<int32_t>(npcType);
    record.nValue1 = (17 << 16) | 5;
    record.nValue2 = 0x40;
    record.nDescType = descType;
    record.fBodyWidth = 1.25f;
    game_->m_mapNPCInfo[static_cast<int32_t>(id)] = record;
    auto* npc = new CClientCharNPC;
    npc->MPID = bxMPID{id, 3};
    npc->setDBID(id);
    npc->_nNPCType = npcType;
    game_->addNPC(npc);
    return npc;
  }
};

TEST_F(NpcWorldTest, TheInformationOfAnNpcComesFromItsRecord) {
  CClientCharNPC* npc = addNpc(4021, 1, 7);
  ASSERT_EQ(&client::characters::characterWorld(), game_.get());
  const NpcWorldInfo* info = game_->npcInfo(4021);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->monsterId, 17);
  EXPECT_EQ(info->functionWord, 0x40u);
  EXPECT_EQ(info->kind, 7u);
  EXPECT_FLOAT_EQ(info->bodyWidth, 1.25f);
  // The NPC's own questions reach it.
  EXPECT_EQ(npc->getNPCFunctionId(), 0x40u);
  EXPECT_FLOAT_EQ(npc->getBodyWidth(), 1.25f);
  // The record changed: the next answer follows it.
  game_->m_mapNPCInfo[4021].nValue2 = 0x80;
  EXPECT_EQ(npc->getNPCFunctionId(), 0x80u);
  for (const uint32_t missing : {4022u, 0u, 0x80000000u})
    EXPECT_EQ(game_->npcInfo(missing), nullptr) << missing;
  EXPECT_EQ(linesWith("[CharacterWorld] no game object answers"), 0u);
}

// Only a living NPC of NPC type 4 whose record has kind 33 is a gathering
// node; its tool is looked for in the inventory, which is not built yet,
// so none can be gathered, with one line.
TEST_F(NpcWorldTest, OnlyGatheringNodesAskForTheirToolAndNoneIsGathered) {
  struct Case {
    uint32_t id;
    uint32_t npcType;
    int32_t descType;
    bool corpse;
    size_t lines;
  };
  for (const Case& c :
       {Case{5001, 1, 33, false, 0}, Case{5002, 4, 0, false, 0}, Case{5003, 4, 33, true, 0},
        Case{5004, 4, 33, false, 1}, Case{5005, 4, 33, false, 1}}) {
    SCOPED_TRACE(c.id);
    CClientCharNPC* npc = addNpc(c.id, c.npcType, c.descType);
    npc->_bCorpse = c.corpse ? 1 : 0;
    EXPECT_FALSE(game_->canGatherNode(*npc));
    EXPECT_EQ(linesWith("[CGame] canGatherNode is not there yet"), c.lines);
  }
}

// A corpse that goes takes its bag's loot out of the index; the other
// bags stay.
TEST_F(NpcWorldTest, AGoneCorpsesBagLeavesTheLootIndex) {
  const bxMPID gone{9, 1}, kept{9, 2};
  game_->m_mapItemBySN[gone][3]._ID = 71;
  game_->m_mapItemBySN[kept][0]._ID = 72;
  auto* corpse = new CClientCharNPC;
  corpse->setMPIDLootBag(gone);
  delete corpse;
  EXPECT_EQ(game_->m_mapItemBySN.count(gone), 0u);
  ASSERT_EQ(game_->m_mapItemBySN.count(kept), 1u);
  const uint32_t keptId = game_->m_mapItemBySN[kept][0]._ID;  // of a packed record
  EXPECT_EQ(keptId, 72u);
  EXPECT_EQ(linesWith("no game object answers removeLootBag"), 0u);
}

// A changed faction refreshes the NPC's quest marks and map dot, as its
// appearance does; the same faction again changes nothing.
TEST_F(NpcWorldTest, AChangedFactionRefreshesTheQuestMarksAndTheMapDot) {
  CClientCharNPC* npc = addNpc(4021, 1, 0);
  answerTags("{[4021] = 5}");
  int32_t tagAtDot = -2;
  points_.dialogs.set([&](std::string_view name, std::string_view operation, int64_t) {
    recorder_.note(std::string(name) + ":" + std::string(operation));
    if (operation == "updateNPCDotVisible") tagAtDot = npc->_nTagIndex;
    return int64_t{0};
  });
  EXPECT_TRUE(npc->setFaction(3));
  EXPECT_FALSE(npc->setFaction(3));
  EXPECT_EQ(asked(), std::vector<int>{4021});
  EXPECT_EQ(recorder_.count("CGame:updateNPCDotVisible"), 1u);
  EXPECT_EQ(tagAtDot, 5) << "the tag is asked before the dot is refreshed";
}

// The refresh of quest marks that the game's messages and dialogs ask for:
// of the NPC given (the map's own of its MPID), or of every NPC in view
// when none is given, whose icons ask the tags again.
TEST_F(NpcWorldTest, TheQuestMarksOfOneNpcOrOfAllAreRefreshed) {
  CClientCharNPC* first = addNpc(4021, 1, 0);
  addNpc(4022, 1, 0);
  answerTags("{[4021] = 5, [4022] = 2}");
  game_->refreshNpcQuestMarks(first);
  EXPECT_EQ(asked(), std::vector<int>{4021});
  EXPECT_EQ(first->_nTagIndex, 5);
  game_->refreshNpcQuestMarks(nullptr);
  std::vector<int> all = asked();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{4021, 4021, 4022, 4022}));
  // An NPC the map does not hold is left alone.
  CClientCharNPC stranger;
  stranger.MPID = bxMPID{9999, 3};
  stranger.setDBID(4021);
  game_->refreshNpcQuestMarks(&stranger);
  EXPECT_TRUE(asked().empty());
}

}  // namespace
}  // namespace cvgame::world::test
