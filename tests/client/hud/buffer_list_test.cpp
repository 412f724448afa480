// The buff bar's list and cells: at most 37 entries, none twice; the
// cells show the listed entries' icons in list order after every change;
// the tooltip of a cell describes its entry and is rebuilt while shown;
// the pointer leaving a cell hides it; the quest entries with their
// lines and their going with their task; the once-a-second check; reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buffer_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_tooltip.h"

namespace hud_tests {
namespace {

using client::hud::BuffData;
using client::hud::QuestBuffData;

// A title buff of the equipment's: listed while active.
class TitleBuff : public BuffData {
 public:
  explicit TitleBuff(uint16_t icon) : icon_(icon) {}
  // The type parameter is left untouched, so an ended title names no VIP type to the bar.
  bool isActive(uint8_t&) override { return active; }
  bool describe(orvix::engine::SuPrompt& content) override {
    content.addString("title");
    return true;
  }
  // Tests here use icon 7, which the icon table holds besides those of the VIP types.
  uint16_t getIcon() const override { return icon_; }
  bool active = true;

 private:
  uint16_t icon_;
};

std::string Picture(int icon) { return "/icons/" + std::to_string(icon) + ".png"; }

TEST_F(BufferTest, TheListHoldsAtMost37EntriesAndNoneTwice) {
  std::vector<std::unique_ptr<TitleBuff>> titles;
  // The bar takes 37 entries, so 38 objects leave one to be refused. They share an icon, which
  // shows that entries are told apart by their address and not by their picture.
  for (int i = 0; i < 38; ++i) titles.push_back(std::make_unique<TitleBuff>(7));
  EXPECT_FALSE(bar().addBuff(nullptr));
  EXPECT_TRUE(bar().addBuff(titles[0].get()));
  EXPECT_FALSE(bar().addBuff(titles[0].get())) << "already listed";
  for (int i = 1; i < 37; ++i) EXPECT_TRUE(bar().addBuff(titles[i].get())) << i;
  EXPECT_FALSE(bar().addBuff(titles[37].get())) << "full";
  // A refused quest entry must not be kept either: the call returns null and the count of quest
  // entries stays at 0.
  EXPECT_EQ(bar().addQuestBuff(3, 7), nullptr) << "full";
  EXPECT_EQ(bar().questEntryCount(), 0u);
  send({{0, 500}});
  EXPECT_EQ(bar().listed().size(), 37u);
  EXPECT_EQ(listedTypes(), std::vector<int>(37, -1)) << "the full list takes no record";
  bar().removeBuff(titles[5].get());
  EXPECT_EQ(bar().listed().size(), 36u);
  // Removing an entry that is no longer listed must leave the others alone.
  bar().removeBuff(titles[5].get());
  EXPECT_EQ(bar().listed().size(), 36u);
  // The list holds plain pointers to these objects, which end with the test body, while the bar
  // lives until TearDown. The reset empties the list before they go.
  bar().reset();
}

// Without this the bar never shows anything: each change of the list
// shows the listed icons from the first cell on and empties and hides the
// rest (an empty cell neither draws nor takes the pointer).
TEST_F(BufferTest, TheCellsShowTheListedIconsInListOrder) {
  TitleBuff title(7);
  EXPECT_FALSE(bar().cell(0)->isShown()) << "nothing listed yet";
  // The message names type 2 before type 0, but the records are listed by type, so the icons read
  // 100, 102.
  send({{2, 3600, 2}, {0, 500}});
  EXPECT_EQ(cellPictures(), (std::vector<std::string>{Picture(100), Picture(102)})) << "type order";
  EXPECT_TRUE(bar().cell(1)->isShown());
  EXPECT_FALSE(bar().cell(2)->isShown());
  // An added entry goes to the end of the list and takes the next free cell, whatever its icon
  // number.
  bar().addBuff(&title);
  EXPECT_EQ(cellPictures(), (std::vector<std::string>{Picture(100), Picture(102), Picture(7)}));
  // The later entries close up: icon 102 moves from the second cell to the first and no gap is
  // left.
  bar().removeBuff(bar().getVIPRecord(0));
  EXPECT_EQ(cellPictures(), (std::vector<std::string>{Picture(102), Picture(7)}));
  // Starts the period, so that the nextUpdate below goes past it and really checks.
  bar().update(false);
  // The record of type 2 was sent with 3600 seconds, so it has ended one second ago. The title has
  // no time of its own and stays.
  now = kStart + 3601;
  nextUpdate();
  EXPECT_EQ(cellPictures(), std::vector<std::string>{Picture(7)});
  bar().reset();
  EXPECT_TRUE(cellPictures().empty());
  EXPECT_FALSE(bar().cell(0)->isShown());
  EXPECT_FALSE(bar().cell(0)->getCanDrag());
  EXPECT_FALSE(bar().cell(36)->isShowSelect());
  // The cells run from 0 to 36, so 37 is the first index without one and gives null.
  EXPECT_EQ(bar().cell(37), nullptr);
}

TEST_F(BufferTest, ACellsTooltipDescribesItsEntry) {
  send({{0, 500}, {1, 300}});
  orvix::engine::SuPrompt content;
  // The cell's index is the index in the list: the second cell shows the second entry, type 1 with
  // its value 300.
  EXPECT_TRUE(bar().OnPrompt(bar().cell(1), &content));
  EXPECT_EQ(LinesOf(content), std::vector<std::string>{"MP 300"});
  content.clear();
  EXPECT_FALSE(bar().OnPrompt(bar().cell(2), &content)) << "beyond the list";
  EXPECT_TRUE(content.lines.empty());
  // A cell beyond the list falls back to the prompt set on the widget itself. Without one it gives
  // false and adds no line.
  bar().cell(2)->setPrompt("own text");
  EXPECT_TRUE(bar().OnPrompt(bar().cell(2), &content));
  EXPECT_EQ(LinesOf(content), std::vector<std::string>{"own text"});
  EXPECT_FALSE(bar().OnPrompt(bar().getWindow(), nullptr));
}

TEST_F(BufferTest, TheShownTooltipOfAListedCellIsRebuiltEachSecond) {
  send({{2, 3600, 2}});
  bar().update(false);
  struct Case {
    int cell;
    // The tooltip is marked dirty only when it is shown and its cell has an entry. One record is
    // listed, so cell 0 qualifies and cell 1 does not.
    bool shown, dirty;
  } cases[] = {{0, true, true}, {0, false, false}, {1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // The flag is cleared for each case, so that a true result can come only from the check that
    // follows.
    bar().setPromptDirty(false);
    bar().setPromptTarget(bar().cell(c.cell), 0, 0);
    bar().setPromptShown(c.shown);
    nextUpdate();
    EXPECT_EQ(bar().isPromptDirty(), c.dirty);
  }
  bar().setPromptShown(false);
}

TEST_F(BufferTest, ThePointerLeavingACellHidesTheTooltip) {
  orvix::engine::CDlgPrompt::instance()->Show(true, false);
  ASSERT_TRUE(orvix::engine::CDlgPrompt::isShown());
  orvix::engine::GUIEvent event;
  // Entering a cell and leaving the window itself are both passed on with 0 and keep the tooltip.
  // Only leaving a cell is handled, with 2.
  event.type = orvix::engine::kEventMouseEnter;
  event.widget = bar().cell(4);
  EXPECT_EQ(bar().ProcessMsg(&event), 0);
  event.type = orvix::engine::kEventMouseLeave;
  event.widget = bar().getWindow();
  EXPECT_EQ(bar().ProcessMsg(&event), 0);
  EXPECT_TRUE(orvix::engine::CDlgPrompt::isShown());
  event.widget = bar().cell(4);
  EXPECT_EQ(bar().ProcessMsg(&event), 2);
  EXPECT_FALSE(orvix::engine::CDlgPrompt::isShown());
  EXPECT_EQ(bar().ProcessMsg(nullptr), 0);
}

TEST_F(BufferTest, TheCheckRunsOncePerSecondAndForceUnlistsEverything) {
  TitleBuff title(7);
  send({{0, 500}});
  bar().addBuff(&title);
  title.active = false;
  bar().update(false);  // starts the period
  // Exactly one period has passed here, and the ended title must still be listed. The single
  // millisecond added below makes the check run.
  tick += DlgBuffer::kUpdatePeriodMs;
  bar().update(false);
  EXPECT_EQ(bar().listed().size(), 2u) << "not yet a whole period";
  tick += 1;
  bar().update(false);
  EXPECT_EQ(listedTypes(), std::vector<int>{0});
  // The force also unlists the type 0 entry, which is still active. It leaves no pointer to the
  // local title in the bar either.
  nextUpdate(true);
  EXPECT_TRUE(bar().listed().empty());
  EXPECT_EQ(bar().getVIPRecord(0)->value1, 500u) << "force unlists; the record stays";
}

// One time limit and what the tooltip must make of it; mainLine is the value that describe must
// return.
struct QuestCase {
  uint8_t kind;
  int32_t left;
  std::vector<std::string> lines;  // after the name line
  bool mainLine;
};

TEST_F(BufferTest, AQuestEntryDescribesItsTasksTimeLimit) {
  // The expected time text comes from the string table's own function, so the test does not depend
  // on how a time is written.
  const std::string thirty = cvdata::StringRes::instance().getTimeString(30);
  // Kind 1 gives the REAL line and kind 2 the ONLINE line. A negative rest is shown by its size,
  // so -30 reads like 30, and 0 reads as timed out. Any other kind gives the name line alone and
  // false.
  const QuestCase cases[] = {
      {1, 30, {"REAL " + thirty}, true},
      {2, -30, {"ONLINE " + thirty}, true},
      {1, 0, {"TIME OUT"}, true},
      {2, 0, {"TIME OUT"}, true},
      {0, 30, {}, false},
      {3, 30, {}, false},
      {255, 0, {}, false},
  };
  QuestBuffData entry(12, 7);
  for (const QuestCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.left);
    quests[12] = {c.kind, c.left};
    // Preset to the opposite of the expected value, so a result that was not written would fail
    // the comparison.
    bool mainLine = !c.mainLine;
    std::vector<std::string> expected = {"QUEST task12"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(describe(entry, &mainLine), expected);
    EXPECT_EQ(mainLine, c.mainLine);
    // A quest entry counts as active while its rest is not 0, also when it is negative, and it
    // must leave the type as it was.
    uint8_t reported = BuffData::kNoType;
    EXPECT_EQ(entry.isActive(reported), c.left != 0);
    EXPECT_EQ(reported, BuffData::kNoType);
  }
  EXPECT_TRUE(entry.isQuestBuff());
  EXPECT_EQ(entry.getIcon(), 7);
  // The service now returns 0 without setting a kind, so only the name line is left.
  quests.clear();
  EXPECT_EQ(describe(entry), std::vector<std::string>{"QUEST task12"}) << "the quest log unknown";
}

TEST_F(BufferTest, AnEndedQuestEntryTakesEveryEntryOfItsTaskAlong) {
  quests[3] = {1, 60};
  quests[4] = {1, 60};
  // Task 3 is listed twice with task 4 in between, so the removal has to pass over an entry that
  // stays.
  QuestBuffData* first = bar().addQuestBuff(3, 7);
  ASSERT_NE(first, nullptr);
  bar().addQuestBuff(4, 7);
  bar().addQuestBuff(3, 7);
  send({{0, 500}});
  ASSERT_EQ(listedTypes(), (std::vector<int>{-1, -1, -1, 0}));
  EXPECT_EQ(bar().questEntryCount(), 3u);
  bar().update(false);
  nextUpdate();
  EXPECT_EQ(bar().listed().size(), 4u);
  // The kind stays and only the rest becomes 0, which ends the task. The next check takes out the
  // first and third entries together, leaving task 4 and then the VIP record.
  quests[3] = {1, 0};
  nextUpdate();
  EXPECT_EQ(listedTypes(), (std::vector<int>{-1, 0}));
  EXPECT_EQ(bar().questEntryCount(), 1u);
  EXPECT_EQ(cellPictures(), (std::vector<std::string>{Picture(7), Picture(100)}));
}

TEST_F(BufferTest, ResetEmptiesTheRecordsTheQuestEntriesAndTheList) {
  quests[3] = {1, 60};
  bar().addQuestBuff(3, 7);
  // Type 13 is sent with two values, so the loop below also shows that the second value is
  // cleared.
  send({{0, 500}, {13, 4, 5}});
  bar().reset();
  EXPECT_TRUE(bar().listed().empty());
  EXPECT_EQ(bar().questEntryCount(), 0u);
  for (uint32_t type = 0; type < 37; ++type) {
    EXPECT_EQ(bar().getVIPRecord(type)->value1, 0u);
    EXPECT_EQ(bar().getVIPRecord(type)->value2, 0u);
    EXPECT_EQ(bar().getVIPRecord(type)->icon, 100 + type) << "the icons stay";
  }
  EXPECT_TRUE(cellPictures().empty());
}

}  // namespace
}  // namespace hud_tests
