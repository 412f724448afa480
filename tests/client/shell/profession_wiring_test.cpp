// The profession dialog's answers through the shell: the user rows, the
// dialogs' neighbour part, the recipe table's checks, the item texts, the
// action bars and the dialog port all read the records of message 392.
#include <gtest/gtest.h>

#include "client/data/item_texts.h"
#include "client/data/recipe.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/messages/craft_messages.h"
#include "client/game/world/game_fixture.h"
#include "client/shell/action_bar_wiring.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/profession_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgProfession;

// The records arrive as an encoded message through the dialog's own handler, so the tests read
// what decoding left there and not structures they filled themselves.
class ProfessionWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    WireProfessionAnswers();
    zephrin::ProfessionRecord mining;
    mining.wProfessionType = 101;
    mining.exp = 30;
    mining.expLimit = 100;
    zephrin::ProfessionRecord guns;
    guns.wProfessionType = 201;
    guns.exp = 250;
    guns.expLimit = 1000;
    // Recipe 1 is the highest bit of the first word, so this profession knows recipe 1 and not
    // recipe 2.
    guns.recipes[0] = 1u << 31;
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(cvgame::msg::ProfessionList{.records = {mining, guns}, .rest = {}}, bytes);
    ASSERT_EQ(CDlgProfession::Instance()->onA2CProfessionList(bytes.data(),
                                                              static_cast<uint32_t>(bytes.size())),
              0);
  }
  // The dialog, the neighbour part, the recipe checks and the item text functions outlive a test,
  // so each is put back to empty here; a later test would otherwise still get the wired answers.
  void TearDown() override {
    CDlgProfession::destroy();
    client::dialogs::Neighbours().clear();
    cvdata::GetProfessionPoint() = {};
    cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
    texts.professionName = nullptr;
    texts.professionLevel = nullptr;
    HeadlessGameTest::TearDown();
    orvix::engine::CDlgMgr::instance().destroyAll();
  }
};

TEST_F(ProfessionWiringTest, EveryAnswerReadsTheDialogsRecords) {
  ClientUserDialogs user;
  ASSERT_NE(user.profession(201), nullptr);
  // The unary plus hands the macro a value, as EXPECT_EQ would otherwise bind a reference to the
  // record's field.
  EXPECT_EQ(+user.profession(201)->exp, 250u);
  EXPECT_EQ(user.profession(104), nullptr);
  // 101 + 65536 cut to 16 bits would be 101 again; no record may be found, so the type must be
  // checked at its full width.
  EXPECT_EQ(user.profession(101 + 65536), nullptr);
  EXPECT_EQ(user.learnedProfessionCount(), 2);
  EXPECT_TRUE(user.hasProfession(101));
  EXPECT_FALSE(user.hasProfession(-1));

  client::dialogs::DialogNeighbours& neighbours = client::dialogs::Neighbours();
  EXPECT_TRUE(neighbours.recipeLearned(201, 1));
  EXPECT_FALSE(neighbours.recipeLearned(201, 2));
  EXPECT_EQ(neighbours.professionName(201), "") << "the table has no guns here";

  EXPECT_TRUE(cvdata::GetProfessionPoint().isRecipeLearned(201, 1));
  // Reaching includes equality: the record holds 30, so 30 is reached and 31 is not.
  EXPECT_TRUE(cvdata::GetProfessionPoint().isExpReached(101, 30));
  EXPECT_FALSE(cvdata::GetProfessionPoint().isExpReached(101, 31));
  EXPECT_EQ(cvdata::GetItemTextWorld().professionName(101), "Unknow Profession");

  GameActionBarWorld bars;
  EXPECT_TRUE(bars.isRecipeLearned(201, 1));
  EXPECT_TRUE(bars.isProfessionUsable(201));
  // 202 is not among the records, so it is unusable and its icon is 0.
  EXPECT_FALSE(bars.isProfessionUsable(202));
  EXPECT_EQ(bars.professionIcon(202), 0u);

  // The write goes through the port and is read back through the user rows, which shows that both
  // work on the same record: 30 becomes 40.
  EXPECT_TRUE(ClientDialogPort().setExp(101, 40));
  EXPECT_EQ(+user.profession(101)->exp, 40u);
  EXPECT_TRUE(ClientDialogPort().setExpLimit(101, 400));
  EXPECT_TRUE(ClientDialogPort().setSubType(101, 2));
  EXPECT_EQ(+user.profession(101)->subType, 2u);
  // 104 was never learned; the setters refuse it and do not add a record.
  EXPECT_FALSE(ClientDialogPort().setExp(104, 1));
  EXPECT_FALSE(ClientDialogPort().addRecipe(104, 1));
}

// The game's gathering plays the profession table's action of the type;
// a type the table does not know plays 22 with its line.
TEST_F(ProfessionWiringTest, TheGameAsksTheProfessionTableForTheGatheringAction) {
  cvgame::world::GameServices services;
  FillProfessionServices(services);
  ASSERT_TRUE(services.gatherAction);
  // The line count tells a real 22 from the fallback: 101 gives 22 silently, 102 gives 22 with one
  // log line. Types such as 104 are not in the fixture's records, so the action does not depend on
  // what is learned.
  const struct {
    uint16_t type;
    int32_t action;
    size_t lines;
  } cases[] = {{101, 22, 0}, {104, 23, 0}, {107, 25, 0}, {4, 27, 0},   {201, 27, 0},
               {204, 27, 0}, {210, 27, 0}, {213, 27, 0}, {102, 22, 1}, {0, 22, 1}};
  for (const auto& c : cases) {
    // Cleared for each case, so the count below covers this one call only.
    log_.clear();
    EXPECT_EQ(services.gatherAction(c.type), c.action) << c.type;
    EXPECT_EQ(linesWith("[ProfessionDB::getAction]"), c.lines) << c.type;
  }
}

}  // namespace
}  // namespace client::shell
