// The quest dialog on the headless inventory: the texts, buttons and grids
// by mode and prize flags, the requirement lines and their colours, the
// stops of show, the OK button's checks and request 423 with its slots,
// its pet slot and its limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/dialogs/character/task_scripts.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "quest_dialog_fixture.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Request423(uint8_t mode, uint16_t task, uint16_t widget, uint8_t select, uint8_t pet,
                 const Bytes& slots) {
  Bytes out{0xA7,
            0x01,
            mode,
            static_cast<uint8_t>(task),
            static_cast<uint8_t>(task >> 8),
            static_cast<uint8_t>(widget),
            static_cast<uint8_t>(widget >> 8),
            select,
            pet,
            static_cast<uint8_t>(slots.size())};
  out.insert(out.end(), slots.begin(), slots.end());
  return out;
}

struct QuestModeCase {
  int32_t mode;
  uint16_t task;
  uint8_t okDisabled;
  const char* okText;
  bool okEnabled;
  bool choose, get, pet;
};

class QuestDialogModes : public QuestDialogTest,
                         public ::testing::WithParamInterface<QuestModeCase> {};

TEST_P(QuestDialogModes, ButtonsAndGridsFollowTheModeAndThePrizeFlags) {
  const QuestModeCase& c = GetParam();
  inventory();
  dialog().show(c.mode, c.task, 1, 2, c.okDisabled);
  ASSERT_TRUE(CDlgQuest::isShow());
  EXPECT_EQ(control("quest.button.ok")->getCaption(), c.okText);
  EXPECT_EQ(control("quest.button.ok")->isEnabled(), c.okEnabled);
  EXPECT_EQ(visible("quest.window.choose"), c.choose);
  EXPECT_EQ(visible("quest.window.get"), c.get);
  EXPECT_EQ(visible("quest.window.pet"), c.pet);
  EXPECT_EQ(dialog().showChoose != 0, c.choose);
  if (c.get) {
    EXPECT_EQ(cell("quest.cell.get")->getItemCount(), 2);
    EXPECT_EQ(dialog().prizeItemIds[1], kSword);
  }
  EXPECT_EQ(dialog().prizePetId, c.pet ? 900u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, QuestDialogModes,
    ::testing::Values(
        // Accept modes keep OK enabled whatever the flag says.
        QuestModeCase{5, 10, 1, "[STRING_QUEST_GET_OK]", true, true, true, true},
        QuestModeCase{7, 10, 0, "[STRING_QUEST_GET_OK]", true, true, true, true},
        QuestModeCase{6, 10, 0, "[STRING_QUEST_COMPLETE_OK]", true, true, true, true},
        QuestModeCase{8, 10, 1, "[STRING_QUEST_COMPLETE_OK]", false, true, true, true},
        QuestModeCase{9, 10, 1, "[STRING_QUEST_COMPLETE_OK]", false, true, true, true},
        QuestModeCase{4, 10, 1, "[STRING_QUEST_GET_OK]", false, true, true, true},
        // Rewards off hide all three grids, in accept and finish modes.
        QuestModeCase{5, 12, 0, "[STRING_QUEST_GET_OK]", true, false, false, false},
        QuestModeCase{6, 12, 0, "[STRING_QUEST_COMPLETE_OK]", true, false, false, false},
        // Other modes always show the rewards.
        QuestModeCase{3, 12, 0, "[STRING_QUEST_GET_OK]", true, true, true, true}));

TEST_F(QuestDialogTest, RewardGridsMaskCountsAndCoverUnusableItems) {
  inventory();
  dialog().show(6, 10, 1, 2, 0);
  // The potions stack and show their whole count.
  const auto* get = cell("quest.cell.get");
  ASSERT_NE(get->getItemAt(1), nullptr);
  ASSERT_NE(get->getItemAt(0)->getLabelRB(), nullptr);
  EXPECT_EQ(get->getItemAt(0)->getLabelRB()->getCaption(), "30");
  // The sword (slot 0 of the choice) is covered, the potion is not.
  EXPECT_TRUE(visible("quest.label.cover.1"));
  EXPECT_FALSE(visible("quest.label.cover.2"));
  EXPECT_FALSE(visible("quest.label.cover.3"));
  EXPECT_EQ(dialog().selectedIndex, -1);
}

// A cover marks an unusable reward; a press on it goes on to the choice
// grid under it (a layout enables its labels, and an enabled label would
// take the press), so the covered reward can still be chosen.
TEST_F(QuestDialogTest, ACoverLetsAPressThroughToTheChoiceGrid) {
  inventory();
  dialog().show(6, 10, 1, 2, 0);
  orvix::engine::Widget* cover = control("quest.label.cover.1");
  ASSERT_TRUE(visible("quest.label.cover.1"));
  int32_t rect[4];
  cover->getScreenRect(rect);
  orvix::engine::MouseInput press;
  press.action = orvix::engine::kActionButtonDown;
  press.value = orvix::engine::kButtonLeft;
  press.position = orvix::engine::PackPosition(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
  ASSERT_TRUE(cover->contains(press));
  EXPECT_EQ(cover->processMouse(press, &orvix::engine::GUIManager::instance()),
            orvix::engine::kNotHandled);
  EXPECT_EQ(orvix::engine::GUIManager::instance().getCapture(), nullptr);
}

// A press on a reward brings the choice grid to the front of its window;
// the shown cover goes back over it, so the sword stays marked.
TEST_F(QuestDialogTest, APressOnTheChoiceGridLeavesTheCoversOverIt) {
  inventory();
  dialog().show(6, 10, 1, 2, 0);
  orvix::engine::Widget* cover = control("quest.label.cover.1");
  ASSERT_TRUE(visible("quest.label.cover.1"));
  orvix::engine::GUI_cell_data* sword = cell("quest.cell.select")->getItemAt(0);
  ASSERT_NE(sword, nullptr);
  int32_t rect[4];
  sword->getScreenRect(rect);
  orvix::engine::GUIManager& manager = orvix::engine::GUIManager::instance();
  orvix::engine::MouseInput press;
  press.action = orvix::engine::kActionButtonDown;
  press.value = orvix::engine::kButtonLeft;
  press.position = orvix::engine::PackPosition(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
  ASSERT_EQ(sword->processMouse(press, &manager), orvix::engine::kHandled);
  orvix::engine::MouseInput release = press;
  release.action = orvix::engine::kActionButtonUp;
  sword->processMouse(release, &manager);
  orvix::engine::GUIEvent event;
  while (manager.takeEvent(&event)) orvix::engine::CDlgMgr::instance().onGUIEvent(&event);
  EXPECT_EQ(cover->getParent()->getFrontChild(), cover);
  EXPECT_EQ(dialog().selectedIndex, 0);
}

TEST_F(QuestDialogTest, RequirementLinesShowProgressAndHideHiddenEntries) {
  inventory();
  have[1001] = 7;  // more than the three needed
  dialog().show(6, 10, 1, 2, 0);
  const std::string& text = dialog().descriptionText();
  EXPECT_NE(
      text.find("[STRING_QUEST_NEEDINFO_TITLE]\\cfff580  [STRING_TYPE_COLOR][STRING_TYPE_ITEM]"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find(" 3/3\n"), std::string::npos) << text;
  // The hidden kill requirement gives no line.
  EXPECT_EQ(text.find("[STRING_TYPE_MONSTER]"), std::string::npos) << text;
  EXPECT_NE(text.find("\\c7dc0dcBring potions."), std::string::npos) << text;
  EXPECT_EQ(text.rfind("\\c7BC0DC", 0), 0u);

  have[1001] = 1;
  dialog().show(6, 10, 1, 2, 0);
  EXPECT_NE(dialog().descriptionText().find("\\ce4a373  [STRING_TYPE_COLOR][STRING_TYPE_ITEM]"),
            std::string::npos);
  EXPECT_NE(dialog().descriptionText().find(" 1/3\n"), std::string::npos);

  dialog().show(5, 10, 1, 2, 0);
  EXPECT_NE(dialog().descriptionText().find("\\ce4a373  [STRING_TYPE_COLOR][STRING_TYPE_ITEM]"),
            std::string::npos);
  EXPECT_NE(dialog().descriptionText().find(" 3\n"), std::string::npos);
}

TEST_F(QuestDialogTest, TimeLinesAreFormattedWhole) {
  inventory();
  dialog().show(5, 14, 1, 2, 0);
  const std::string& text = dialog().descriptionText();
  const std::string head = "Finish this task within the time that is given here: ";
  const size_t at = text.find(head);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NE(text.find(", or it fails for good.\n\n", at), std::string::npos) << text;

  timeKind = 1;
  timeLeft = 0;
  dialog().show(6, 14, 1, 2, 0);
  EXPECT_NE(dialog().descriptionText().find("[STRING_QUEST_TIME_OUT]\n\n"), std::string::npos);
}

TEST_F(QuestDialogTest, ShowStopsOnMissingParts) {
  inventory();
  struct Case {
    int32_t mode;
    uint16_t task, condition, execute;
    const char* line;
  };
  const Case cases[] = {
      {5, 99, 1, 2, "[CDlgQuest::show]: task(99) not find!"},
      {5, 10, 1, 7, "[CDlgQuest::show]: widget(taskid:10, widgetid:7) not find!"},
      // An accept mode without a completion widget shows nothing.
      {5, 11, 1, 2, "[CDlgQuest::show]: widget not find!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    log_.clear();
    dialog().show(c.mode, c.task, c.condition, c.execute, 0);
    EXPECT_FALSE(CDlgQuest::isShow());
    EXPECT_EQ(errorLines(c.line), 1u);
  }
  // The same task in a finish mode uses the execute widget and shows.
  dialog().show(6, 11, 1, 2, 0);
  EXPECT_TRUE(CDlgQuest::isShow());
}

TEST_F(QuestDialogTest, OkAsksForAChoiceInExchangeAndFinishModesOnly) {
  inventory();
  *inventory().GetInvItem(0) = record(kPotion, 0, 5);
  for (int32_t mode : {4, 6, 8}) {
    SCOPED_TRACE(mode);
    sent.clear();
    calls.clear();
    dialog().show(mode, 13, 1, 2, 0);
    dialog().show(mode, 10, 1, 2, 0);
    EXPECT_EQ(click("quest.button.ok"), 2);
    EXPECT_EQ(calls, std::vector<std::string>{"hint STRING_QUEST_NEED_SELECT"});
    EXPECT_TRUE(sent.empty());
    // A click on the second choice, then OK sends with that choice once.
    EXPECT_EQ(click("quest.cell.select", 1), 2);
    EXPECT_EQ(dialog().selectedIndex, 1);
    click("quest.button.ok");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Request423(static_cast<uint8_t>(mode), 10, 2, 1, 0, {0}));
    EXPECT_FALSE(control("quest.button.ok")->isEnabled());
  }
  // Mode 9 never asks: the request goes without a choice.
  sent.clear();
  calls.clear();
  dialog().show(9, 10, 1, 2, 0);
  click("quest.cell.select", 1);
  EXPECT_EQ(dialog().selectedIndex, -1);
  click("quest.button.ok");
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Request423(9, 10, 2, 255, 0, {0}));
}

TEST_F(QuestDialogTest, OkWaitsForTheScriptsCheck) {
  inventory();
  *inventory().GetInvItem(0) = record(kPotion, 0, 5);
  dialog().show(5, 10, 1, 2, 0);
  checkAnswer = false;
  click("quest.button.ok");
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(control("quest.button.ok")->isEnabled());
  checkAnswer = true;
  click("quest.button.ok");
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(QuestDialogTest, HidingEndsTheContactOutsideADialogReset) {
  inventory();
  npcShown = true;
  dialog().show(5, 10, 1, 2, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"hideNpc"});
  calls.clear();
  click("quest.button.cancel");
  EXPECT_EQ(calls, std::vector<std::string>{"endContact"});
  dialog().Show(true, true);
  calls.clear();
  // The return button keeps the contact and goes back to the NPC.
  click("quest.button.return");
  EXPECT_EQ(calls, std::vector<std::string>{"returnToNpc"});
  EXPECT_FALSE(CDlgQuest::isShow());
  dialog().Show(true, true);
  calls.clear();
  dialogReset = true;
  CDlgQuest::hideDialog();
  EXPECT_TRUE(calls.empty());
}

TEST_F(QuestDialogTest, PetTooltipShowsTheMonsterNameAsWritten) {
  inventory();
  QuestDialogServices s = InstalledQuestDialogServices();
  s.monsterName = [](uint32_t id) { return id == 900 ? std::string("Wolf %n%s%d") : ""; };
  SetQuestDialogServices(std::move(s));
  dialog().show(6, 10, 1, 2, 0);
  auto linesOf = [&](const char* grid, int32_t index) {
    orvix::engine::SuPrompt content;
    dialog().setPromptTarget(control(grid), index, 0);
    std::vector<std::u16string> lines;
    if (!dialog().OnPrompt(control(grid), &content)) return lines;
    for (const auto& line : content.lines) lines.push_back(line.text);
    return lines;
  };
  EXPECT_EQ(linesOf("quest.cell.pet", 0), std::vector<std::u16string>{u"Wolf %n%s%d"});
  EXPECT_TRUE(linesOf("quest.cell.pet", 1).empty());
  EXPECT_TRUE(linesOf("quest.cell.pet", -1).empty());
  // A fixed reward's tooltip has lines; a slot past the items has none.
  EXPECT_FALSE(linesOf("quest.cell.get", 0).empty());
  EXPECT_TRUE(linesOf("quest.cell.get", 2).empty());
}

TEST_F(QuestDialogTest, TheRewardSectionsStackUnderTheRewardText) {
  inventory();
  dialog().show(6, 10, 1, 2, 0);
  orvix::engine::DlgCtrlDetail* encourage = dialog().findCtrlEntry("quest.window.encourage");
  orvix::engine::DlgCtrlDetail* choose = dialog().findCtrlEntry("quest.window.choose");
  orvix::engine::DlgCtrlDetail* get = dialog().findCtrlEntry("quest.window.get");
  orvix::engine::DlgCtrlDetail* pet = dialog().findCtrlEntry("quest.window.pet");
  ASSERT_TRUE(encourage && choose && get && pet);
  const int32_t text = choose->rect[1];
  EXPECT_EQ(get->rect[1], text + 40);
  EXPECT_EQ(pet->rect[1], text + 80);
  EXPECT_EQ(encourage->rect[3], text + 120);
  // Without rewards the window shrinks to the reward text.
  dialog().show(6, 12, 1, 2, 0);
  EXPECT_EQ(encourage->rect[3], text);
}

TEST_F(QuestDialogTest, TheSampleLayoutHoldsEveryControl) {
  const auto sample = std::filesystem::path(__FILE__).parent_path() /
                      "../../../../data/client-sample/gui/quest.xml";
  std::ifstream in(sample);
  ASSERT_TRUE(in.good()) << sample;
  writeLayout("quest.xml", std::string(std::istreambuf_iterator<char>(in), {}));
  inventory();
  for (const char* name :
       {"quest.statictext.name", "quest.window.desc", "quest.editlog.desc",
        "quest.editlog.encourageinfo", "quest.cell.select", "quest.cell.get", "quest.cell.pet",
        "quest.button.return", "quest.button.ok", "quest.button.cancel", "quest.label.cover.1",
        "quest.label.cover.4", "quest.window.choose", "quest.window.get", "quest.window.pet",
        "quest.window.encourage"})
    EXPECT_NE(control(name), nullptr) << name;
  dialog().show(6, 10, 1, 2, 0);
  EXPECT_TRUE(CDlgQuest::isShow());
  EXPECT_EQ(control("quest.statictext.name")->getCaption(), "Sword");
  EXPECT_EQ(cell("quest.cell.select")->getItemCount(), 2);
}

// ---- request 423 ----

struct QuestHandInCase {
  const char* name;
  const char* needs;  // the script list of {kind, id, count[, shown]}
  // Inventory: (slot, item, count) records; a pouch is (slot, kPouch, kept
  // count) keeping potions, a charged item's count its uses.
  std::vector<std::tuple<uint8_t, uint32_t, uint16_t>> items;
  Bytes slots;          // expected slot bytes; empty with refusal set
  uint8_t pet;          // expected pet slot
  const char* refusal;  // the Error line, or null
};

class QuestHandIn : public QuestDialogTest,
                    public ::testing::WithParamInterface<QuestHandInCase> {};

TEST_P(QuestHandIn, SlotsAndPetsOrTheRefusal) {
  const QuestHandInCase& c = GetParam();
  CDlgItem& items = inventory(120);
  for (const auto& [slot, id, count] : c.items) {
    *items.GetInvItem(slot) =
        id == kPouch ? PouchHolding(slot, kPotion, count) : record(id, slot, count);
    if (id == kCharges) items.GetInvItem(slot)->setNumberOfUses(count);
  }
  pets[900] = 7;
  runScript(std::string("setNeeds(") + c.needs + ")");
  const bool ok = dialog().sendExecuteTaskMsg(6, 30, 1, 2, 255);
  if (c.refusal != nullptr) {
    EXPECT_FALSE(ok);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(errorLines(c.refusal), 1u) << c.refusal;
    return;
  }
  ASSERT_TRUE(ok);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Request423(6, 30, 2, 255, c.pet, c.slots));
  EXPECT_EQ(sent[0].size(), 10 + c.slots.size());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, QuestHandIn,
    ::testing::Values(
        QuestHandInCase{"NoNeeds", "{}", {}, {}, 0, nullptr},
        // Stacks add their counts and the scan stops once enough is found.
        QuestHandInCase{"Stacks",
                        "{{1, 1001, 6}}",
                        {{2, kPotion, 4}, {5, kPotion, 4}, {9, kPotion, 4}},
                        {2, 5},
                        0,
                        nullptr},
        // A pouch stands for the potions it keeps; a charged item adds its
        // uses.
        QuestHandInCase{"PouchAndCharges",
                        "{{1, 1001, 5}, {1, 1002, 3}}",
                        {{1, kPouch, 5}, {3, kCharges, 3}},
                        {1, 3},
                        0,
                        nullptr},
        // A hidden requirement is still collected.
        QuestHandInCase{"Hidden", "{{1, 1004, 1, false}}", {{4, kSword, 1}}, {4}, 0, nullptr},
        // The same item twice lists the same slots twice (kept as written).
        QuestHandInCase{
            "Twice", "{{1, 1004, 1}, {1, 1004, 1}}", {{4, kSword, 1}}, {4, 4}, 0, nullptr},
        // An id-0 entry ends the walk: the sword after it is not wanted.
        QuestHandInCase{"IdZeroEnds",
                        "{{1, 1001, 1}, {1, 0, 1}, {1, 1004, 1}}",
                        {{0, kPotion, 1}},
                        {0},
                        0,
                        nullptr},
        QuestHandInCase{"Pet", "{{2, 900, 1}}", {}, {}, 7, nullptr},
        QuestHandInCase{"NoSuchPet",
                        "{{2, 901, 1}}",
                        {},
                        {},
                        0,
                        "[CDlgQuest::sendExecuteTaskMsg()]: need Pet(901) not find!"},
        QuestHandInCase{"TooFew",
                        "{{1, 1001, 9}}",
                        {{2, kPotion, 4}},
                        {},
                        0,
                        "need Item(ID:1001, Num:9) not enough! only have 4!"},
        QuestHandInCase{"NeedBelowOne",
                        "{{1, 1001, 0}}",
                        {},
                        {},
                        0,
                        "[CDlgQuest::sendExecuteTaskMsg()]: Item(1001) need num(0) < 1!"}),
    [](const ::testing::TestParamInfo<QuestHandInCase>& info) { return info.param.name; });

TEST_F(QuestDialogTest, TheSlotListStopsAt154) {
  CDlgItem& items = inventory(120);
  ASSERT_EQ(CDlgItem::getInvRoomCount(), 150);
  for (uint8_t slot = 0; slot < 150; ++slot) *items.GetInvItem(slot) = record(kPotion, slot, 1);
  // 150 + 4 slots fill the request's 164 bytes exactly.
  runScript("setNeeds({{1, 1001, 150}, {1, 1001, 4}})");
  ASSERT_TRUE(dialog().sendExecuteTaskMsg(6, 30, 1, 2, 255));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), CDlgQuest::kRequestBytes);
  EXPECT_EQ(sent[0][9], 154);
  // 200 stacks of one would run past the buffer: nothing is sent.
  sent.clear();
  runScript("setNeeds({{1, 1001, 100}, {1, 1001, 100}})");
  EXPECT_FALSE(dialog().sendExecuteTaskMsg(6, 30, 1, 2, 255));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(errorLines("[CDlgQuest::sendExecuteTaskMsg()]: too many slots for Item(1001)"), 1u);
}

// "|g0|" in a conversation text and the quest log's cost both read the task
// and execute widget the dialog shows; before the dialog exists there is
// none and the cost is 0.
TEST_F(QuestDialogTest, TheConversationWidgetIsTheShownTasksExecuteWidget) {
  int32_t task = -1, widget = -1;
  EXPECT_FALSE(CDlgQuest::conversationWidget(task, widget));
  EXPECT_EQ(calcQuestDlgCostGold(), 0u);
  runScript(
      "Task.calcWidgetCostGold = function(user, task, widget) return task * 100 + widget end");
  inventory();
  dialog().show(5, 10, 1, 2, 0);
  ASSERT_TRUE(CDlgQuest::conversationWidget(task, widget));
  EXPECT_EQ(task, 10);
  EXPECT_EQ(widget, 2);
  EXPECT_EQ(calcQuestDlgCostGold(), 1002u);
}

}  // namespace
}  // namespace client::dialogs::test
