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
  recorder_.calls.clear();
  EXPECT_TRUE(npc->setFaction(3));
  EXPECT_FALSE(npc->setFaction(3));
  EXPECT_EQ(recorder_.count("CGame:CheckNPCQuestState"), 1u);
  EXPECT_EQ(recorder_.count("CGame:updateNPCDotVisible"), 1u);
  EXPECT_LT(recorder_.indexOf("CGame:CheckNPCQuestState"),
            recorder_.indexOf("CGame:updateNPCDotVisible"));
}

// The scripts' refresh of quest marks: of the NPC given, or of every NPC
// in view when none is given, each through the game's quest-mark row.
TEST_F(NpcWorldTest, TheScriptsRefreshTheQuestMarksOfOneNpcOrOfAll) {
  CClientCharNPC* first = addNpc(4021, 1, 0);
  addNpc(4022, 1, 0);
  std::vector<int64_t> refreshed;
  points_.dialogs.set(
      [&refreshed](std::string_view name, std::string_view operation, int64_t value) {
        if (name == "CGame" && operation == "CheckNPCQuestState") refreshed.push_back(value);
        return int64_t{0};
      });
  game_->refreshNpcQuestMarks(first);
  EXPECT_EQ(refreshed, std::vector<int64_t>{4021});
  refreshed.clear();
  game_->refreshNpcQuestMarks(nullptr);
  std::sort(refreshed.begin(), refreshed.end());
  EXPECT_EQ(refreshed, (std::vector<int64_t>{4021, 4022}));
}

}  // namespace
}  // namespace cvgame::world::test
