// The quest dialog on a real window under Xvfb: task 10 asks for three
// potions and two wolves. Handed in (mode 6) with five potions and one
// wolf, the potions' line is drawn in the met colour and the wolves' in
// the unmet one; offered (mode 5) both are unmet. The rewards to choose
// (five potions, a sword the user cannot use) and the fixed rewards
// (twelve potions, a ring) are drawn with their counts, a cover over the
// sword, and the reward sections stacked under the texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_services.h"
#include "quest_screen_fixture.h"

namespace quest_dialog_screen {
namespace {

using namespace quest_screen;

using client::dialogs::CDlgQuest;

constexpr const char* kFolder = "/questdlgscreen";

// Widget 1 states the requirements, widget 2 executes and holds the
// prizes; the rewards show when the task is offered and handed in.
constexpr const char* kTasks = R"lua(
local function need(kind, id, count)
  return {_nType = kind, _nID = id, _nNeed = count, _bShow = true}
end
local prizes = {_sDesc_Need = '', _sDesc_Reward = 'Gold',
                _tGetSelectItem = {_tArg = {1001, 5, 1003, 1}},
                _tGetPrizeItem = {_tArg = {1001, 12, 1004, 1}}}
questScreenTask({_nID = 10, _sName = 'Sword', _bPrizeShow_Accept = true,
                 _bPrizeShow_Complete = true, _widgets = {
  [1] = {_sDesc = 'Bring them.', _nTimeType = 0, _nTimeLimit = 0,
         _tDBList = {need(1, 1001, 3), need(3, 77, 2)}},
  [2] = prizes}})
-- Task 11: the same rewards for one wolf, already defeated.
questScreenTask({_nID = 11, _sName = 'Wolves', _bPrizeShow_Accept = true,
                 _bPrizeShow_Complete = true, _widgets = {
  [1] = {_sDesc = 'Hunt.', _nTimeType = 0, _nTimeLimit = 0, _tDBList = {need(3, 77, 1)}},
  [2] = prizes}})
)lua";

std::string QuestScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "quest", {0, 0, 320, 240}, {}, "", "default"};
  window.children.push_back({"statictext", "quest.statictext.name", {8, 4, 200, 16}});
  LayoutControl desc{"window", "quest.window.desc", {4, 22, 312, 190}};
  desc.children.push_back({"editlog", "quest.editlog.desc", {4, 0, 300, 96}});
  LayoutControl encourage{"window", "quest.window.encourage", {4, 96, 300, 90}};
  encourage.children.push_back({"editlog", "quest.editlog.encourageinfo", {0, 0, 300, 16}});
  LayoutControl choose{"window", "quest.window.choose", {0, 16, 300, 40}};
  choose.children.push_back(RewardCell("quest.cell.select", {4, 4, 4 * kCell, kCell}));
  // Each cover the lock's magenta block of the style picture.
  for (int i = 0; i < 4; ++i) {
    LayoutControl cover{
        "label", "quest.label.cover." + std::to_string(i + 1), {4 + kCell * i, 4, kCell, kCell}};
    cover.innerXml =
        std::string("<image texture=\"") + kFolder + "/blocks.png\" rect=\"52,4,4,4\"/>";
    choose.children.push_back(cover);
  }
  LayoutControl get{"window", "quest.window.get", {0, 56, 300, 40}};
  get.children.push_back(RewardCell("quest.cell.get", {4, 4, 4 * kCell, kCell}));
  encourage.children.push_back(choose);
  encourage.children.push_back(get);
  desc.children.push_back(encourage);
  window.children.push_back(desc);
  window.children.push_back({"button", "quest.button.return", {8, 216, 90, 20}, {}, "", "default"});
  window.children.push_back({"button", "quest.button.ok", {112, 216, 90, 20}, {}, "", "default"});
  window.children.push_back(
      {"button", "quest.button.cancel", {216, 216, 90, 20}, {}, "", "default"});
  return orvix::test::WriteAttributeLayout({window});
}

constexpr const char* kStrings =
    "<root><string id=\"STRING_QUEST_NEEDINFO_TITLE\" str=\"Needs:&#10;\"/>"
    "<string id=\"STRING_TYPE_COLOR\" str=\"\"/>"
    "<string id=\"STRING_TYPE_ITEM\" str=\"Get \"/>"
    "<string id=\"STRING_TYPE_MONSTER\" str=\"Defeat \"/>"
    "<string id=\"STRING_QUEST_GET_OK\" str=\"Accept\"/>"
    "<string id=\"STRING_QUEST_GET_CANCEL\" str=\"Cancel\"/>"
    "<string id=\"STRING_QUEST_COMPLETE_OK\" str=\"Finish\"/>"
    "<string id=\"STRING_QUEST_COMPLETE_CANCEL\" str=\"Later\"/></root>";

class QuestDialogOnScreen : public QuestScreenTest {
 protected:
  const char* title() const override { return "quest dialog screen test"; }
  const char* mountFolder() const override { return kFolder; }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(startQuestScreen("quest.xml", QuestScreenLayout(), kStrings, kTasks));
    client::dialogs::QuestServices names;
    names.monsterName = [](uint32_t) { return std::string("wolf"); };
    client::dialogs::SetQuestServices(std::move(names));
    client::dialogs::QuestDialogServices s;
    s.send = [this](const uint8_t* bytes, uint32_t length) {
      sent_.emplace_back(bytes, bytes + length);
    };
    s.showHint = [this](const char* key) { hints_.emplace_back(key); };
    s.canUseItem = [](uint32_t id) { return id != kSword; };
    // Five potions and one wolf so far.
    s.needCount = [](uint8_t kind, uint32_t, uint16_t) { return kind == 1 ? 5 : 1; };
    client::dialogs::SetQuestDialogServices(std::move(s));
  }

  void TearDown() override {
    CDlgQuest::destroy();
    client::dialogs::SetQuestDialogServices({});
    client::dialogs::SetQuestServices({});
    QuestScreenTest::TearDown();
  }

  orvix::engine::Widget* control(const char* name) { return CDlgQuest::Instance()->findCtrl(name); }
  // The task shown in the mode and drawn.
  void showTask(int32_t mode, uint16_t task = 10) {
    CDlgQuest* dialog = CDlgQuest::Instance();
    ASSERT_NE(dialog, nullptr);
    dialog->show(mode, task, 1, 2, 0);
    ASSERT_TRUE(CDlgQuest::isShow());
    drawFrame("quest");
    drawFrame("quest");
  }
  // The pixels of a requirement's line near each colour.
  struct LineColours {
    int met = 0, unmet = 0;
  };
  LineColours lineColours(const std::u16string& words) {
    LineColours colours;
    const std::vector<ScreenRect> found = pieces(control("quest.editlog.desc"), words);
    EXPECT_FALSE(found.empty()) << "no laid-out piece holds the requirement";
    for (const ScreenRect& rect : found) {
      colours.met += near(rect, kMet, 24);
      colours.unmet += near(rect, kUnmet, 24);
    }
    return colours;
  }

  // An XTest click on the middle of a control or of a rectangle.
  void click(const ScreenRect& rect) {
    // A second apart, as a player clicks: never a double click.
    clock_.advance(1000);
    ASSERT_NO_FATAL_FAILURE(clickAndDeliver(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2));
  }

  std::vector<std::vector<uint8_t>> sent_;
  std::vector<std::string> hints_;
};

TEST_F(QuestDialogOnScreen, HandingInDrawsTheMetAndTheUnmetRequirementInTheirColours) {
  ASSERT_NO_FATAL_FAILURE(showTask(6));
  EXPECT_EQ(control("quest.statictext.name")->getCaption(), "Sword");
  EXPECT_GT(ink(screenRect(control("quest.statictext.name")), kWindowNavy), 20);
  const LineColours potions = lineColours(u"item1001 3/3");
  EXPECT_GT(potions.met, 8) << "five potions of three: met";
  EXPECT_EQ(potions.unmet, 0);
  const LineColours wolves = lineColours(u"wolf 1/2");
  EXPECT_GT(wolves.unmet, 8) << "one wolf of two: not met";
  EXPECT_EQ(wolves.met, 0);
  EXPECT_EQ(control("quest.button.ok")->getCaption(), "Finish");
}

TEST_F(QuestDialogOnScreen, OfferingDrawsEveryRequirementUnmet) {
  ASSERT_NO_FATAL_FAILURE(showTask(5));
  const LineColours potions = lineColours(u"item1001 3");
  const LineColours wolves = lineColours(u"wolf 2");
  EXPECT_GT(potions.unmet, 8);
  EXPECT_GT(wolves.unmet, 8);
  EXPECT_EQ(potions.met + wolves.met, 0) << "nothing counts as met before the task is taken";
  EXPECT_EQ(control("quest.button.ok")->getCaption(), "Accept");
}

TEST_F(QuestDialogOnScreen, TheRewardGridsShowTheirCountsAndCoverWhatCannotBeUsed) {
  ASSERT_NO_FATAL_FAILURE(showTask(6));
  orvix::engine::Widget* choose = control("quest.cell.select");
  orvix::engine::Widget* get = control("quest.cell.get");
  ASSERT_TRUE(control("quest.window.choose")->isVisible());
  ASSERT_TRUE(control("quest.window.get")->isVisible());

  // To choose: five potions (their count drawn over the red icon) and the
  // sword under its cover.
  const ScreenRect potions = slotRect(choose, 0);
  const ScreenRect sword = slotRect(choose, 1);
  expectPixel(iconX(potions), iconY(potions), kRed, "the potions' icon, uncovered");
  EXPECT_GT(countInk(potions, kRed), 4) << "the potions' count";
  EXPECT_FALSE(control("quest.label.cover.1")->isVisible());
  ASSERT_TRUE(control("quest.label.cover.2")->isVisible());
  expectPixel(iconX(sword), iconY(sword), kCoverMagenta, "the cover over the sword");
  EXPECT_EQ(near(sword, kWhite, 24), 0) << "nothing of the sword's icon shows through";
  EXPECT_FALSE(dialog_screen::NearColour(slotMiddle(sword), slotMiddle(potions), 24))
      << "a covered slot differs from an uncovered one";

  // Given: twelve potions with their count, a ring without one.
  const ScreenRect given = slotRect(get, 0);
  const ScreenRect ring = slotRect(get, 1);
  expectPixel(iconX(given), iconY(given), kRed, "the given potions' icon");
  EXPECT_GT(countInk(given, kRed), 4) << "the given potions' count";
  expectPixel(iconX(ring), iconY(ring), kGreen, "the ring's icon");
  EXPECT_EQ(countInk(ring, kGreen), 0) << "a ring has no count";

  // The sections under the texts: the encourage window below the last
  // row of the description, the grids below the reward text, the given
  // grid below the one to choose.
  const int32_t descBottom = textBottom(control("quest.editlog.desc"));
  const int32_t rewardBottom = textBottom(control("quest.editlog.encourageinfo"));
  ASSERT_GT(descBottom, 0);
  ASSERT_GT(rewardBottom, 0);
  EXPECT_GE(screenRect(control("quest.window.encourage"))[1], descBottom);
  EXPECT_GT(ink(pieces(control("quest.editlog.encourageinfo"), u"Gold").at(0), kWindowNavy), 10);
  const ScreenRect chooseWindow = screenRect(control("quest.window.choose"));
  EXPECT_GE(chooseWindow[1], rewardBottom);
  EXPECT_GE(screenRect(control("quest.window.get"))[1], chooseWindow[1] + chooseWindow[3]);
  EXPECT_TRUE(sent_.empty());
}

// Handing in asks for a choice first; a click on a reward chooses it (its
// slot framed) and OK sends request 423 with the chosen slot, once.
TEST_F(QuestDialogOnScreen, AClickedRewardIsFramedAndOkSendsItsSlot) {
  ASSERT_NO_FATAL_FAILURE(showTask(6, 11));
  orvix::engine::Widget* choose = control("quest.cell.select");
  const ScreenRect ok = screenRect(control("quest.button.ok"));
  ASSERT_NO_FATAL_FAILURE(click(ok));
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(hints_, std::vector<std::string>{"STRING_QUEST_NEED_SELECT"});

  const ScreenRect potions = slotRect(choose, 0);
  const ScreenRect sword = slotRect(choose, 1);
  EXPECT_EQ(near(potions, kButtonYellow, 24), 0);
  ASSERT_NO_FATAL_FAILURE(click(potions));
  EXPECT_EQ(CDlgQuest::Instance()->selectedIndex, 0);
  drawFrame("quest");
  EXPECT_GT(near(potions, kButtonYellow, 24), 8) << "the chosen slot's frame";
  EXPECT_EQ(near(sword, kButtonYellow, 24), 0);
  expectPixel(iconX(sword), iconY(sword), kCoverMagenta, "the sword still covered");

  ASSERT_NO_FATAL_FAILURE(click(ok));
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], (std::vector<uint8_t>{0xa7, 0x01, 6, 11, 0, 2, 0, 0, 0, 0}));
  EXPECT_FALSE(control("quest.button.ok")->isEnabled());
  ASSERT_NO_FATAL_FAILURE(click(ok));
  EXPECT_EQ(sent_.size(), 1u) << "sent once until the task is shown again";
}

// The cover marks the sword and still lets the player choose it.
TEST_F(QuestDialogOnScreen, ACoveredRewardCanStillBeChosen) {
  ASSERT_NO_FATAL_FAILURE(showTask(6, 11));
  ASSERT_TRUE(control("quest.label.cover.2")->isVisible());
  ASSERT_NO_FATAL_FAILURE(click(slotRect(control("quest.cell.select"), 1)));
  EXPECT_EQ(CDlgQuest::Instance()->selectedIndex, 1);
}

}  // namespace
}  // namespace quest_dialog_screen
