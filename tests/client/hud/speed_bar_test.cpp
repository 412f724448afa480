// The five action bars against real layout files: creation, labels and
// hidden buttons, paging, opening and closing, clicks and presses with the
// mouse operations, the mirror rule, collapse and orientation, resizing,
// the update event, and every operation with each control missing.
#include "client/hud/actionbar/speed_bar.h"

#include "client/hud/actionbar/action_bar_script.h"
#include "script/lua_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud_fixture.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_style.h"
#include "recording_action_bar_world.h"
#include "speed_bar_layouts.h"
#include "support/cell_style_fixture.h"

namespace client::hud::test {
namespace {

using orvix::engine::CDlgMgr;
using orvix::engine::GUIEvent;
using Strings = std::vector<std::string>;

// This fixture leaves the layout files to each test, so that a test can leave a control out, set a
// caption or do without files. A test that needs windows has to call writeLayouts before the first
// Instance(), because the bars are built from the files at that moment.
class SpeedBarTest : public HudTest {
 public:
  void SetUp() override {
    HudTest::SetUp();
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml());
    SetActionBarWorld(&world_);
    ActionBarTable::instance().clear();
  }
  void TearDown() override {
    // The two checks below rely on destroyAll taking every bar. Bars without a window are not
    // reached by it, so a test that makes such bars has to destroy them itself before it ends.
    CDlgMgr::instance().destroyAll();
    EXPECT_FALSE(CDlgSpeedBar::hasInstance());
    for (int32_t number = 1; number <= 5; ++number) EXPECT_EQ(CDlgSpeedBar::bar(number), nullptr);
    // The world is a member of the fixture and dies with it, so the pointer to it is taken back
    // after the bars are gone.
    SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
    // The refresher is set on the class and not on an entry, so it would carry over into the next
    // test if it stayed.
    ActionBarInfo::setHighlightRefresher(nullptr);
    HudTest::TearDown();
  }

  // The same control is left out of all five files, and the caption goes to the window of each. An
  // empty name leaves nothing out, since no control has an empty id.
  void writeLayouts(const std::string& without = "", const std::string& caption = "") {
    writeLayout("speedbarh.xml", SpeedBarLayout(40, 200, 200, 24, without, caption));
    writeLayout("speedbarh0.xml", SpeedBarLayout(0, 0, 120, 24, without, caption));
    writeLayout("speedbarv.xml", SpeedBarLayout(280, 40, 24, 200, without, caption));
    writeLayout("speedbarv0.xml", SpeedBarLayout(0, 0, 24, 100, without, caption));
    writeLayout("speedbarh_mirror.xml", SpeedBarLayout(40, 170, 200, 24, without, caption));
  }

  // A table of emotes: entry p plays emote p.
  void fillEmotes() {
    // The entries are written straight into the table, which neither sends a message nor redraws a
    // bar. The tests therefore fill it before they make the bars, or refresh afterwards. Fields
    // not named here keep their values.
    for (int32_t p = 0; p < ActionBarTable::kEntries; ++p) {
      ActionBarInfo& entry = ActionBarTable::instance().at(p);
      entry._cPos = static_cast<uint8_t>(p);
      entry._cType = kBarEmote;
      entry._wSkillId = static_cast<uint16_t>(p);
    }
  }

  // Hands the event straight to the bar, past any mouse handling, and returns the bar's answer: in
  // these tests 2 for an event it took and 0 for one it passed on. A cell of -1 travels as
  // 0xFFFFFFFF in the unsigned data1.
  int32_t send(CDlgSpeedBar* bar, uint32_t type, orvix::engine::Widget* control,
               int32_t data1 = 0) {
    GUIEvent record;
    record.type = type;
    record.widget = control;
    record.data1 = static_cast<uint32_t>(data1);
    return bar->ProcessMsg(&record);
  }
  orvix::engine::Widget* control(CDlgSpeedBar* bar, const char* name) {
    return bar->findCtrl(name);
  }
  // The bar's own window; the class's static isShow answers for the main bar.
  static bool barShown(const CDlgSpeedBar* bar) {
    return bar->getWindow() != nullptr && bar->getWindow()->isShown();
  }
  // A control missing from the layout counts as hidden, so callers need no null check of their
  // own.
  static bool shown(orvix::engine::Widget* widget) {
    return widget != nullptr && widget->isShown();
  }

  // Its lists grow with every step, so the tests clear them just before the step whose calls they
  // compare.
  RecordingActionBarWorld world_;
};

// The server's list (message 240): its id, a count and ten-byte records
// (position, kind, the u32 of id, level and origin, the unique id).
struct ListRecord {
  uint8_t position;
  uint8_t kind;
  uint32_t id;
  uint32_t uid;
};
// With the default of -1 the head gives the true number of records. Any count from 0 up is written
// as it is, even if it disagrees with the records, which is how the short lists below are made.
std::vector<uint8_t> listMessage(const std::vector<ListRecord>& records, int count = -1) {
  std::vector<uint8_t> message{0xF0, 0x00,
                               static_cast<uint8_t>(count < 0 ? records.size() : count)};
  for (const ListRecord& record : records) {
    message.push_back(record.position);
    message.push_back(record.kind);
    // The lowest byte goes first: an id of 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) message.push_back(static_cast<uint8_t>(record.id >> (8 * i)));
    for (int i = 0; i < 4; ++i) message.push_back(static_cast<uint8_t>(record.uid >> (8 * i)));
  }
  return message;
}

// For an empty vector data() may be null, so the handler has to judge the length before it reads a
// byte.
int32_t takeList(const std::vector<uint8_t>& message) {
  return CDlgSpeedBar::onSpeedBarList(message.data(), static_cast<uint32_t>(message.size()));
}

// The list empties the table and stores each record at its own position
// with the entry's other fields 0 (a later record for a position wins, a
// position beyond the table is skipped); every bar shows its own page
// again, drawn from the new table.
TEST_F(SpeedBarTest, TheServersListReplacesTheTableAndEveryBarShowsItsOwnPage) {
  writeLayouts();
  fillEmotes();
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  // The main bar leaves its own page first; otherwise the check that the list brings it back to
  // page 1 would hold without any work done.
  EXPECT_EQ(send(main, orvix::engine::kEventClick, control(main, "speedbar.button.down")), 2);
  ASSERT_EQ(main->page(), 2);
  // Leftovers in fields the message does not carry. They must read 0 afterwards, which shows that
  // a record replaces the entry and is not merged into it.
  ActionBarTable::instance().at(0)._nRefPos = 9;
  ActionBarTable::instance().at(0)._cSkillMaxLvl = 9;
  // A waiting cast belongs to the old table, so the list has to drop it as well.
  ActionBarTable::instance().setPending(3);
  // The first id packs three fields: 100 in the low two bytes, level 2 in the third and origin 7
  // in the fourth. Of the six records, positions 40 and 255 lie outside the table and 9 comes
  // twice, so three entries remain: 0, 9 and 39.
  const std::vector<uint8_t> message = listMessage({{0, kBarSkill, 100 | 2 << 16 | 7 << 24, 0},
                                                    {9, kBarItem, 0x01020304, 0x0A0B0C0D},
                                                    {40, kBarEmote, 1, 0},
                                                    {255, kBarEmote, 1, 0},
                                                    {9, kBarEmote, 3, 0},
                                                    {39, kBarAction, 2, 0}});
  ASSERT_EQ(takeList(message), 0);
  ActionBarTable& table = ActionBarTable::instance();
  const ActionBarInfo& skill = table.at(0);
  EXPECT_EQ(skill._cPos, 0);
  EXPECT_EQ(skill._cType, kBarSkill);
  // The unary plus makes a temporary of the value, so EXPECT_EQ binds its reference to that and
  // not to the field itself.
  EXPECT_EQ(+skill._wSkillId, 100);
  EXPECT_EQ(skill._cSkillLvl, 2);
  EXPECT_EQ(skill._cFrom, 7);
  EXPECT_EQ(skill._nRefPos, 0);
  EXPECT_EQ(skill._cSkillMaxLvl, 0);
  EXPECT_EQ(table.at(9)._cType, kBarEmote) << "the later record wins";
  EXPECT_EQ(+table.at(9)._wSkillId, 3);
  // The first record for position 9 had a unique id; the 0 here shows that nothing of it is left
  // under the later one.
  EXPECT_EQ(+table.at(9)._nItemUID, 0u);
  EXPECT_EQ(table.at(39)._cType, kBarAction);
  EXPECT_EQ(table.at(39)._cPos, 39);
  EXPECT_EQ(table.pending(), ActionBarTable::kNone);
  int32_t filled = 0;
  for (int32_t p = 0; p < ActionBarTable::kEntries; ++p) filled += table.at(p)._cType != kBarEmpty;
  EXPECT_EQ(filled, 3);
  for (int32_t number = 1; number <= CDlgSpeedBar::kBars; ++number) {
    CDlgSpeedBar* bar = CDlgSpeedBar::bar(number);
    EXPECT_EQ(bar->page(), number);
    EXPECT_EQ(control(bar, "speedbar.button.flex")->getCaption(), std::to_string(number));
  }
  // Page 1 holds the skill alone, page 2 the emote at its second cell.
  EXPECT_EQ(main->cellGrid()->items().size(), 1u);
  EXPECT_EQ(main->cellGrid()->items().count(0), 1u);
  EXPECT_EQ(CDlgSpeedBar::bar(2)->cellGrid()->items().size(), 1u);
  EXPECT_EQ(CDlgSpeedBar::bar(2)->cellGrid()->items().count(1), 1u);

  // An empty list leaves every cell empty, each bar on its own page.
  EXPECT_EQ(send(main, orvix::engine::kEventClick, control(main, "speedbar.button.down")), 2);
  ASSERT_EQ(main->page(), 2);
  // A count of 0 with no records is a complete message of three bytes. It is accepted and clears
  // the table, unlike the three-byte message with a count of 1 in the next test.
  ASSERT_EQ(takeList(listMessage({})), 0);
  for (int32_t p = 0; p < ActionBarTable::kEntries; ++p)
    EXPECT_EQ(table.at(p)._cType, kBarEmpty) << p;
  EXPECT_TRUE(main->cellGrid()->items().empty());
  for (int32_t number = 1; number <= CDlgSpeedBar::kBars; ++number)
    EXPECT_EQ(CDlgSpeedBar::bar(number)->page(), number);
}

// A list shorter than its head or than its count's records, or of another
// id, is refused whole with the reader's one line: the table stays as it
// was.
TEST_F(SpeedBarTest, AListShortOfItsRecordsIsRefusedWithALineAndChangesNothing) {
  writeLayouts();
  fillEmotes();
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  // Two records need 3 + 2 * 10 = 23 bytes and this message has 22. Its first record is complete
  // and must still not be stored, so the length has to be checked before the table is touched.
  std::vector<uint8_t> oneShort = listMessage({{0, kBarSkill, 1, 0}, {1, kBarSkill, 2, 0}});
  oneShort.pop_back();
  std::vector<uint8_t> otherId = listMessage({{0, kBarSkill, 1, 0}});
  // Only the id is changed. The 13 bytes fit the count of 1, so the refusal can come from the id
  // alone, although the logged line is the same one with the length.
  otherId[0] = 0xF1;
  std::vector<ListRecord> tenRecords;
  // Ten records make 103 bytes, while the count of 255 written below asks for 2553.
  for (uint8_t p = 0; p < 10; ++p) tenRecords.push_back({p, kBarSkill, 1, 0});
  const struct {
    const char* name;
    std::vector<uint8_t> message;
  } cases[] = {
      {"no bytes", {}},
      {"the id's first byte", {0xF0}},
      {"no count", {0xF0, 0x00}},
      {"a count of 1 and no record", listMessage({}, 1)},
      {"the second record one byte short", oneShort},
      {"a count of 3 and two records",
       listMessage({{0, kBarSkill, 1, 0}, {1, kBarSkill, 2, 0}}, 3)},
      {"another message's id", otherId},
      {"a count of 255 and ten records", listMessage(tenRecords, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    EXPECT_EQ(takeList(c.message), -1);
    // Every entry is still the emote from fillEmotes. One skill among them would mean that a
    // refused list was stored in part.
    for (int32_t p = 0; p < ActionBarTable::kEntries; ++p)
      ASSERT_EQ(ActionBarTable::instance().at(p)._cType, kBarEmote) << p;
    const std::string line =
        "[GMA2C_PLAYER_SPEEDBARLIST] bad length " + std::to_string(c.message.size());
    // The lines are counted as well as matched, so a second line from the reader for the same
    // message would fail the test.
    int32_t lines = 0;
    for (const std::string& text : log_.messages()) lines += text.find("[GMA2C_") == 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log_.contains(line));
    EXPECT_TRUE(log_.errorMessages().empty());
  }
  // The main bar still draws the eight emotes of page 1.
  EXPECT_EQ(main->cellGrid()->items().size(), 8u);
  // Bytes after the records are not read.
  std::vector<uint8_t> longer = listMessage({{2, kBarSkill, 1, 0}});
  longer.push_back(0xEE);
  EXPECT_EQ(takeList(longer), 0);
  EXPECT_EQ(ActionBarTable::instance().at(2)._cType, kBarSkill);
}

TEST_F(SpeedBarTest, GetterMakesFiveBarsWithTheirLayoutsLabelsAndHiddenButtons) {
  writeLayouts();
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  EXPECT_EQ(CDlgSpeedBar::Instance(), main);
  // Bars 3 to 5 share one file and so start from the same place; the positions checked at the end
  // of this test show how they are moved apart.
  const char* const files[] = {"speedbarh.xml", "speedbarh_mirror.xml", "speedbarv.xml",
                               "speedbarv.xml", "speedbarv.xml"};
  for (int32_t number = 1; number <= 5; ++number) {
    SCOPED_TRACE(number);
    CDlgSpeedBar* bar = CDlgSpeedBar::bar(number);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->barNumber(), number);
    EXPECT_EQ(bar->page(), number);
    EXPECT_EQ(bar->getFileName(), "/data/gui/" + std::string(files[number - 1]));
    EXPECT_FALSE(barShown(bar));
    EXPECT_FALSE(bar->isOpen());
    EXPECT_TRUE(bar->getAlwaysShow());
    EXPECT_TRUE(bar->isMultiInstance());
    ASSERT_NE(bar->cellGrid(), nullptr);
    EXPECT_EQ(bar->cellGrid()->getSelect(), -1);
    EXPECT_EQ(control(bar, "speedbar.button.flex")->getCaption(), std::to_string(number));
  }
  // The argument is one less than the bar's number, so 1 to 4 stand for bars 2 to 5. A bar that
  // exists is returned and not made again; 0 and 5 are outside the range and give null.
  EXPECT_EQ(CDlgSpeedBar::createExtraBar(2), CDlgSpeedBar::bar(3));
  EXPECT_EQ(CDlgSpeedBar::createExtraBar(0), nullptr);
  EXPECT_EQ(CDlgSpeedBar::createExtraBar(5), nullptr);
  // Key labels: F1-F8 on bar 1, 1-8 on bar 2, none elsewhere.
  for (int32_t cell = 0; cell < 8; ++cell) {
    ASSERT_NE(main->cellGrid()->getLabelLT(cell), nullptr);
    EXPECT_EQ(main->cellGrid()->getLabelLT(cell)->getCaption(), "F" + std::to_string(cell + 1));
    EXPECT_EQ(CDlgSpeedBar::bar(2)->cellGrid()->getLabelLT(cell)->getCaption(),
              std::to_string(cell + 1));
    // A cell without a key may have no label at all or one with an empty caption; both are
    // accepted.
    orvix::engine::Widget* none = CDlgSpeedBar::bar(3)->cellGrid()->getLabelLT(cell);
    EXPECT_TRUE(none == nullptr || none->getCaption().empty());
  }
  // (bar) -> controls still shown
  const struct {
    int32_t bar;
    Strings shownControls;
  } visible[] = {
      {1, {"speedbar.button.flexspeedbar"}},
      {2, {}},
      {3,
       {"speedbar.button.flex", "speedbar.button.changevh", "speedbar.button.close",
        "speedbar.label_head", "speedbar.label.tail"}},
  };
  for (const auto& row : visible) {
    SCOPED_TRACE(row.bar);
    CDlgSpeedBar* bar = CDlgSpeedBar::bar(row.bar);
    Strings seen;
    // The names are gathered in the order of SpeedBarControls, so the expected lists have to keep
    // that order too. None of the bars is shown yet, so what is read here is each control's own
    // flag and not whether it can be seen.
    for (const std::string& name : SpeedBarControls())
      if (name != "speedbar.window" && name != "speedbar.cell" && shown(control(bar, name.c_str())))
        seen.push_back(name);
    EXPECT_EQ(seen, row.shownControls);
  }
  EXPECT_FALSE(main->frame()->isMovable());
  EXPECT_EQ(CDlgSpeedBar::bar(3)->frame()->getX(), 280);
  // Each further vertical bar stands 52 to the left of the one before: 280, 228, 176.
  EXPECT_EQ(CDlgSpeedBar::bar(4)->frame()->getX(), 280 - 52);
  EXPECT_EQ(CDlgSpeedBar::bar(5)->frame()->getX(), 280 - 104);
}

TEST_F(SpeedBarTest, PagesWrapAndOpenNextAndCloseKeepTheOpenFlags) {
  writeLayouts();
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  auto* up = control(main, "speedbar.button.up");
  auto* down = control(main, "speedbar.button.down");
  // Paging is a ring of five: up from page 1 gives 5, and down from 5 gives 1.
  EXPECT_EQ(send(main, orvix::engine::kEventClick, up), 2);
  EXPECT_EQ(main->page(), 5);
  EXPECT_EQ(control(main, "speedbar.button.flex")->getCaption(), "5");
  EXPECT_EQ(send(main, orvix::engine::kEventClick, down), 2);
  EXPECT_EQ(main->page(), 1);
  EXPECT_EQ(send(main, orvix::engine::kEventClick, down), 2);
  EXPECT_EQ(main->page(), 2);
  // The button opens one bar per click, the lowest closed one first, so three clicks open bars 3,
  // 4 and 5 in turn.
  auto* next = control(main, "speedbar.button.flexspeedbar");
  for (int32_t number = 3; number <= 5; ++number) {
    EXPECT_EQ(send(main, orvix::engine::kEventClick, next), 2);
    EXPECT_TRUE(CDlgSpeedBar::bar(number)->isOpen());
    EXPECT_TRUE(barShown(CDlgSpeedBar::bar(number)));
  }
  EXPECT_EQ(send(main, orvix::engine::kEventClick, next), 2);  // all open: nothing
  // Being open and being shown are two separate states. Hiding changes only the second, which is
  // how the call with false knows which bars to bring back.
  CDlgSpeedBar::hideVerticalBars(true);
  for (int32_t number = 3; number <= 5; ++number) {
    EXPECT_FALSE(barShown(CDlgSpeedBar::bar(number)));
    EXPECT_TRUE(CDlgSpeedBar::bar(number)->isOpen());
  }
  CDlgSpeedBar::hideVerticalBars(false);
  // The close button of bar 4 closes bar 4 only.
  CDlgSpeedBar* fourth = CDlgSpeedBar::bar(4);
  EXPECT_EQ(send(fourth, orvix::engine::kEventClick, control(fourth, "speedbar.button.close")), 2);
  EXPECT_FALSE(fourth->isOpen());
  EXPECT_TRUE(barShown(CDlgSpeedBar::bar(3)));
  // Showing the vertical bars again must pass over bar 4, because its close button cleared the
  // open flag and did not merely hide it.
  CDlgSpeedBar::hideVerticalBars(false);
  EXPECT_FALSE(barShown(fourth));
  // The close button of bar 1 closes all.
  EXPECT_EQ(send(main, orvix::engine::kEventClick, control(main, "speedbar.button.close")), 2);
  for (int32_t number = 3; number <= 5; ++number) {
    EXPECT_FALSE(CDlgSpeedBar::bar(number)->isOpen());
    EXPECT_FALSE(barShown(CDlgSpeedBar::bar(number)));
  }
  // Any other control: 0.
  EXPECT_EQ(send(main, orvix::engine::kEventClick, main->frame()), 0);
  EXPECT_EQ(send(main, orvix::engine::kEventRightClick, main->frame()), 0);
}

// (bar, event, cell, mouse operation, in battle) -> (result, acts, hints)
TEST_F(SpeedBarTest, CellEventsUseTargetOrPressTheEntry) {
  writeLayouts();
  fillEmotes();
  // Position 17 is cell 1 of page 3: 2 * 8 + 1. Its index 4 in the skill list is the last number
  // of the expected "use on 8 4". The skill at 18 gets no index, so using an item on it does
  // nothing.
  ActionBarInfo& skill = ActionBarTable::instance().at(17);
  skill._cType = kBarSkill;
  skill._wSkillId = 100;
  skill._cSkillLvl = 2;
  world_.skillIndex[100] = 4;
  ActionBarInfo& unknownSkill = ActionBarTable::instance().at(18);
  unknownSkill._cType = kBarSkill;
  unknownSkill._wSkillId = 101;
  // Bar 1: an inventory item in slot 2, an equipped item in slot 7 and an
  // item whose copy is gone.
  ActionBarInfo& item = ActionBarTable::instance().at(0);
  item._cType = kBarItem;
  item._nItemUID = 55;
  // The item with unique id 55 sits in the third slot, so the expected acts name slot 2. The empty
  // slots before it show that the slot is found by the unique id. No slot holds 77, the item that
  // is gone.
  world_.inventory = {{}, {}, {900, 55, false}};
  ActionBarInfo& worn = ActionBarTable::instance().at(1);
  worn._cType = kBarEquipped;
  worn._nItemUID = 66;
  world_.equipped[66] = 7;
  ActionBarInfo& gone = ActionBarTable::instance().at(2);
  gone._cType = kBarItem;
  gone._nItemUID = 77;
  // This number comes back as the last one in "skill property 100 2 9", after the skill's id and
  // level.
  world_.pendingSlot = 9;
  CDlgSpeedBar::Instance();
  const char* const battle = "SKILL_ADD_MAGIC_CANNOT_IN_BATTLING";
  using namespace orvix::engine;  // the event types
  // Operation 18 turns to its target on a skill and falls back to plain use on an emote. 14 and 15
  // need an item, 16 a skill; on another kind they do nothing but still take the click. In battle
  // 14, 15 and 18 give the hint and no act, while 16 goes through.
  const struct {
    const char* name;
    int32_t bar;
    uint32_t type;
    int32_t cell;
    int32_t operation;
    bool inBattle;
    int32_t result;
    Strings acts;
    Strings hints;
    uint8_t press;  // of the cell's entry afterwards
  } cases[] = {
      {"left click uses", 1, kEventClick, 3, 0, false, 2, {"emote 3"}, {}, 0},
      {"right click uses", 2, kEventRightClick, 2, 0, false, 2, {"emote 10"}, {}, 0},
      {"click outside the cells", 1, kEventClick, 8, 0, false, 2, {}, {}, 0},
      {"right click outside", 1, kEventRightClick, -1, 0, false, 2, {}, {}, 0},
      {"use-item on an emote uses it", 1, kEventClick, 4, 18, false, 2, {"emote 4"}, {}, 0},
      {"use-item on a listed skill", 3, kEventClick, 1, 18, false, 2, {"use on 8 4"}, {}, 0},
      {"use-item on a skill not in the list", 3, kEventClick, 2, 18, false, 2, {}, {}, 0},
      {"use-item on a skill in battle", 3, kEventClick, 1, 18, true, 2, {}, {battle}, 0},
      {"identify an inventory item", 1, kEventClick, 0, 14, false, 2, {"use on 3 2"}, {}, 0},
      {"identify an equipped item", 1, kEventClick, 1, 14, false, 2, {"use on 4 7"}, {}, 0},
      {"identify an item that is gone", 1, kEventClick, 2, 14, false, 2, {}, {}, 0},
      {"identify an emote", 1, kEventClick, 5, 14, false, 2, {}, {}, 0},
      {"identify in battle", 1, kEventClick, 0, 14, true, 2, {}, {battle}, 0},
      {"bind-free an inventory item", 1, kEventClick, 0, 15, false, 2, {"enchant 3 2"}, {}, 0},
      {"bind-free an equipped item", 1, kEventClick, 1, 15, false, 2, {"enchant 4 7"}, {}, 0},
      {"bind-free in battle", 1, kEventClick, 1, 15, true, 2, {}, {battle}, 0},
      {"property on a skill", 3, kEventClick, 1, 16, true, 2, {"skill property 100 2 9"}, {}, 0},
      {"skill property on an item", 1, kEventClick, 0, 16, false, 2, {}, {}, 0},
      {"left down presses", 1, kEventLeftDown, 6, 0, false, 2, {}, {}, 2},
      {"left down under an operation passes", 1, kEventLeftDown, 6, 14, false, 0, {}, {}, 0},
      {"right down presses", 5, kEventRightDown, 7, 16, false, 2, {}, {}, 2},
      {"left down outside passes", 1, kEventLeftDown, 9, 0, false, 0, {}, {}, 0},
      // Drops are handled on the grid (speed_bar_drop_test.cpp): without
      // a source every source dialog is asked and nothing fills the cell.
      {"drop without a source",
       1,
       kEventDrop,
       0,
       0,
       false,
       2,
       {"accept 0 0", "accept 1 0", "accept 2 0", "accept 3 0", "accept 4 0", "accept 5 0",
        "accept 6 0", "accept 7 0"},
       {},
       0},
      {"drop on nothing is handled", 1, kEventDragNowhere, 0, 0, false, 2, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.acts.clear();
    world_.hints.clear();
    world_.mouseOp = c.operation;
    world_.inBattle = c.inBattle;
    CDlgSpeedBar* bar = CDlgSpeedBar::bar(c.bar);
    // The cell counts from the start of the shown page: bar 2 on page 2 turns cell 2 into position
    // 8 + 2 = 10, hence "emote 10".
    const int32_t position = (bar->page() - 1) * 8 + c.cell;
    // Several rows share a cell, so a press left by an earlier row is cleared first. Cells outside
    // 0..7 are left alone: on bar 1, cell 8 would reach into page 2 and cell -1 would fall before
    // the table.
    if (c.cell >= 0 && c.cell < 8) ActionBarTable::instance().at(position)._cPress = 0;
    EXPECT_EQ(send(bar, c.type, bar->cellGrid(), c.cell), c.result);
    EXPECT_EQ(world_.acts, c.acts);
    EXPECT_EQ(world_.hints, c.hints);
    if (c.cell >= 0 && c.cell < 8)
      EXPECT_EQ(ActionBarTable::instance().at(position)._cPress, c.press);
  }
  world_.inBattle = false;
}

TEST_F(SpeedBarTest, RefreshDrawsEveryCellThenFiresTheDueSkillOnce) {
  writeLayouts();
  fillEmotes();
  world_.addSkill(100, 1);
  world_.skillIndex[100] = 0;
  ActionBarInfo& pending = ActionBarTable::instance().at(3);
  pending._cType = kBarSkill;
  pending._wSkillId = 100;
  pending._cSkillLvl = 1;
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  // Making the bars may already have recorded acts, so the list is cleared to leave the refresh
  // alone in it.
  world_.acts.clear();
  ActionBarTable::instance().setPending(3);
  int32_t drawnAtCast = -1;
  // Notes how many cells are drawn at the moment of the cast. The value stays -1 if no cast
  // happens, and 8 proves that the whole page was drawn first.
  world_.onCast = [&] { drawnAtCast = static_cast<int32_t>(main->cellGrid()->items().size()); };
  main->refreshBar();
  EXPECT_EQ(world_.acts, (Strings{"condition user", "cast 1 100 1 0 0 0"}));
  EXPECT_EQ(drawnAtCast, 8);
  EXPECT_EQ(ActionBarTable::instance().pending(), ActionBarTable::kNone);
  EXPECT_TRUE(main->isPromptDirty());
  world_.acts.clear();
  // The first refresh took the pending position out of the table, so a second one has nothing to
  // fire. Were it left in, the skill would be cast on every refresh.
  main->refreshBar();
  EXPECT_TRUE(world_.acts.empty());
}

TEST_F(SpeedBarTest, UpdateAllRedrawsEveryBarAndPostsTheEventOnce) {
  writeLayouts();
  fillEmotes();
  CDlgSpeedBar::Instance();
  world_.events.clear();
  // Position 33 is cell 1 of page 5: 4 * 8 + 1. The grid goes on showing the old emote until
  // updateAll redraws it, and cell 2 beside it has to stay filled.
  ActionBarTable::instance().at(33)._cType = kBarEmpty;
  CDlgSpeedBar::updateAll();
  // One event for the whole update, not one for each of the five bars.
  EXPECT_EQ(world_.events, (Strings{"30 0 0"}));
  EXPECT_EQ(CDlgSpeedBar::bar(5)->cellGrid()->getItemAt(1), nullptr);
  EXPECT_NE(CDlgSpeedBar::bar(5)->cellGrid()->getItemAt(2), nullptr);
}

TEST_F(SpeedBarTest, MirrorRuleRefreshesTheMainBarShowingTheSamePage) {
  // The window's caption switches the rule. With an empty one the main bar is refreshed along with
  // the vertical bar; with "1" it is left as it was.
  for (const char* caption : {"", "1"}) {
    SCOPED_TRACE(caption);
    writeLayouts("", caption);
    fillEmotes();
    CDlgSpeedBar* main = CDlgSpeedBar::Instance();
    auto* down = control(main, "speedbar.button.down");
    send(main, orvix::engine::kEventClick, down);
    send(main, orvix::engine::kEventClick, down);
    ASSERT_EQ(main->page(), 3);
    // Position 16 is the first cell of page 3, which the main bar and bar 3 both show now. Only
    // bar 3 is refreshed by hand, so an empty cell on the main bar can come only from the rule.
    ActionBarTable::instance().at(16)._cType = kBarEmpty;
    CDlgSpeedBar::bar(3)->refreshAll();
    EXPECT_EQ(main->cellGrid()->getItemAt(0) == nullptr, std::string(caption).empty());
    // Bars that exist keep the layout they were made from, so they must go before the next pass
    // writes files with the other caption.
    CDlgMgr::instance().destroyAll();
  }
}

TEST_F(SpeedBarTest, SelectionCollapseOrientationAndResize) {
  writeLayouts();
  fillEmotes();
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  // The argument is a table position: 13 = 8 + 5 is cell 5 of bar 2. The values 40 and -1 below
  // are outside the table and have to pass without effect.
  CDlgSpeedBar::selectCell(13);
  EXPECT_EQ(CDlgSpeedBar::bar(2)->cellGrid()->getSelect(), 5);
  CDlgSpeedBar::selectCell(40);
  CDlgSpeedBar::selectCell(-1);
  CDlgSpeedBar::clearSelection();
  EXPECT_EQ(CDlgSpeedBar::bar(2)->cellGrid()->getSelect(), -1);
  // Collapse keeps the place and takes the new size.
  EXPECT_EQ(send(main, orvix::engine::kEventClick, control(main, "speedbar.button.flex")), 2);
  EXPECT_EQ(main->layoutIndex(), 1);
  EXPECT_EQ(main->getFileName(), "/data/gui/speedbarh0.xml");
  // The collapsed file places its window at 0, so the 40 is the bar's former place carried over,
  // while the width of 120 is taken from the file.
  EXPECT_EQ(main->frame()->getX(), 40);
  EXPECT_EQ(main->frame()->getWidth(), 120);
  main->toggleCollapse();
  EXPECT_EQ(main->layoutIndex(), 0);
  CDlgSpeedBar* third = CDlgSpeedBar::bar(3);
  EXPECT_EQ(send(third, orvix::engine::kEventClick, control(third, "speedbar.button.changevh")), 2);
  EXPECT_EQ(third->layoutIndex(), 0);
  // The horizontal file has x 40 and width 200. The bar takes the width but stays at 280, where it
  // stood as a vertical bar.
  EXPECT_EQ(third->frame()->getX(), 280);
  EXPECT_EQ(third->frame()->getWidth(), 200);
  // The new layout brings its own buttons, so the bar has to hide the paging button again after
  // each change of file.
  EXPECT_FALSE(shown(control(third, "speedbar.button.up")));
  third->toggleOrientation();
  third->toggleCollapse();
  // Index 0 is the full horizontal form, 1 the collapsed one, and 3 the collapsed vertical one.
  EXPECT_EQ(third->layoutIndex(), 3);
  // A vertical bar keeps its relative place; the previous size was 320 x 240.
  const int32_t screen[4] = {0, 0, 640, 480};
  root_->setRect(screen);
  third->OnResize(true);
  // The place grows with the screen: 280 * 640 / 320 = 560 across and 40 * 480 / 240 = 80 down.
  EXPECT_EQ(third->frame()->getX(), 560);
  EXPECT_EQ(third->frame()->getY(), 80);
}

TEST_F(SpeedBarTest, ResizeWithoutAPreviousSizeKeepsThePlace) {
  writeLayouts();
  const int32_t none[4] = {0, 0, 0, 0};
  // The bars are made while the root has no size, so there is nothing to scale the old place by: a
  // ratio would divide by zero. The place from the layout file has to stay.
  root_->setRect(none);
  CDlgSpeedBar::Instance();
  CDlgSpeedBar* third = CDlgSpeedBar::bar(3);
  const int32_t screen[4] = {0, 0, 640, 480};
  root_->setRect(screen);
  third->OnResize(true);
  EXPECT_EQ(third->frame()->getX(), 280);
  EXPECT_EQ(third->frame()->getY(), 40);
}

TEST_F(SpeedBarTest, EveryOperationWithEachControlMissing) {
  for (const std::string& missing : SpeedBarControls()) {
    SCOPED_TRACE(missing);
    writeLayouts(missing);
    // Events sent in the pass before may have changed entries, so each pass starts from a full
    // table again.
    fillEmotes();
    CDlgSpeedBar* main = CDlgSpeedBar::Instance();
    for (int32_t number = 1; number <= 5; ++number) {
      CDlgSpeedBar* bar = CDlgSpeedBar::bar(number);
      ASSERT_NE(bar, nullptr);
      for (const std::string& name : SpeedBarControls()) {
        // For the missing control this is null, so every event type is also sent with no widget.
        // The cells tried are the first and last of the page and the one beyond each end.
        orvix::engine::Widget* widget = control(bar, name.c_str());
        for (uint32_t type : {0u, 3u, 4u, 6u, 10u, 11u, 12u})
          for (int32_t cell : {-1, 0, 7, 8}) send(bar, type, widget, cell);
      }
      bar->refreshAll();
      bar->toggleCollapse();
      bar->toggleOrientation();
      bar->OnResize(true);
    }
    CDlgSpeedBar::selectCell(9);
    CDlgSpeedBar::clearSelection();
    CDlgSpeedBar::hideVerticalBars(true);
    CDlgSpeedBar::hideVerticalBars(false);
    CDlgSpeedBar::refreshAutoSkillHighlight();
    CDlgSpeedBar::updateAll();
    CDlgSpeedBar::saveAndClose();
    // Apart from this check the test passes by getting through: each call above has to cope with
    // whichever control is absent.
    EXPECT_FALSE(barShown(main));
    CDlgMgr::instance().destroyAll();
  }
}

TEST_F(SpeedBarTest, BarsWithoutLayoutsDoNothing) {
  // No layout file was written, so the getter still makes the bars, but with neither window nor
  // grid. Each call below has to manage without both.
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  EXPECT_EQ(main->getWindow(), nullptr);
  EXPECT_EQ(main->cellGrid(), nullptr);
  main->refreshAll();
  main->toggleCollapse();
  main->toggleOrientation();
  main->OnResize(true);
  EXPECT_EQ(send(main, orvix::engine::kEventClick, nullptr), 0);
  CDlgSpeedBar::updateAll();
  CDlgSpeedBar::saveAndClose();
  EXPECT_FALSE(CDlgSpeedBar::isShow());
  // Windowless bars are in no manager list: they go by hand.
  for (int32_t number = 5; number >= 1; --number)
    CDlgMgr::instance().destroyDialog(CDlgSpeedBar::bar(number));
}

TEST_F(SpeedBarTest, SaveAndCloseHidesAndClosesEveryBar) {
  writeLayouts();
  CDlgSpeedBar::saveAndClose();  // no bars yet: nothing
  // Saving must not make the bars just to close them.
  EXPECT_FALSE(CDlgSpeedBar::hasInstance());
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  main->Show(true, false);
  CDlgSpeedBar* next = CDlgSpeedBar::bar(3);
  send(main, orvix::engine::kEventClick, control(main, "speedbar.button.flexspeedbar"));
  ASSERT_TRUE(barShown(next));
  CDlgSpeedBar::saveAndClose();
  EXPECT_FALSE(barShown(main));
  EXPECT_FALSE(barShown(next));
  EXPECT_FALSE(next->isOpen());
}

TEST_F(SpeedBarTest, GameDialogPointRowsResetUpdateShowAndHide) {
  writeLayouts();
  fillEmotes();
  // The answer comes back through the second argument, while the return value tells whether the
  // name was known; "fly" at the end is not.
  int64_t answer = -1;
  // Asking whether the bars exist must not make them, so the answer is 0. The "show" call that
  // follows does make them.
  ASSERT_TRUE(SpeedBarDialogCall("created", answer));
  EXPECT_EQ(answer, 0);
  ASSERT_TRUE(SpeedBarDialogCall("show", answer));
  CDlgSpeedBar* main = CDlgSpeedBar::existing();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(barShown(main));
  ASSERT_TRUE(SpeedBarDialogCall("shown", answer));
  EXPECT_EQ(answer, 1);
  world_.events.clear();
  ASSERT_TRUE(SpeedBarDialogCall("updateAll", answer));
  EXPECT_EQ(world_.events, (Strings{"30 0 0"}));
  // Opens bar 3 and moves the main bar to page 2, so that the reset has a page to put back and an
  // open bar it must leave open.
  send(main, orvix::engine::kEventClick, control(main, "speedbar.button.flexspeedbar"));
  send(main, orvix::engine::kEventClick, control(main, "speedbar.button.down"));
  ActionBarTable::instance().setPending(4);
  // The world reset (entering the world runs it after the bars are shown)
  // empties the table and shows each bar's own page; the bars stay shown.
  ASSERT_TRUE(SpeedBarDialogCall("reset", answer));
  EXPECT_TRUE(barShown(main));
  EXPECT_EQ(main->page(), 1);
  EXPECT_TRUE(CDlgSpeedBar::bar(3)->isOpen());
  EXPECT_TRUE(barShown(CDlgSpeedBar::bar(3)));
  EXPECT_EQ(ActionBarTable::instance().at(5)._cType, kBarEmpty);
  EXPECT_EQ(ActionBarTable::instance().pending(), ActionBarTable::kNone);
  EXPECT_TRUE(main->cellGrid()->items().empty());
  // Hiding takes the opened vertical bars with the main bar, keeping them
  // open; showing brings them back.
  ASSERT_TRUE(SpeedBarDialogCall("hide", answer));
  EXPECT_FALSE(barShown(main));
  EXPECT_FALSE(barShown(CDlgSpeedBar::bar(3)));
  EXPECT_TRUE(CDlgSpeedBar::bar(3)->isOpen());
  ASSERT_TRUE(SpeedBarDialogCall("show", answer));
  EXPECT_TRUE(barShown(main));
  EXPECT_TRUE(barShown(CDlgSpeedBar::bar(3)));
  EXPECT_FALSE(barShown(CDlgSpeedBar::bar(4)));
  EXPECT_FALSE(SpeedBarDialogCall("fly", answer));
}

TEST_F(SpeedBarTest, CellTooltipIsItsEntrysAtTheCell) {
  writeLayouts();
  fillEmotes();
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  // The recording world is told to supply a tooltip, so OnPrompt can succeed; what it was asked
  // shows which entry the cell led to.
  world_.emotePromptAnswer = true;
  orvix::engine::SuPrompt content;
  // The cell is taken from the target set here and not from OnPrompt's arguments. It therefore has
  // to be set before each question.
  main->setPromptTarget(main->cellGrid(), 2, 0);
  EXPECT_TRUE(main->OnPrompt(main->cellGrid(), &content));
  EXPECT_EQ(world_.asked.back(), "emotePrompt 2");
  int32_t rect[4] = {0, 0, 0, 0};
  main->cellGrid()->getItemAt(2)->getScreenRect(rect);
  EXPECT_EQ(std::vector<int32_t>(content.rect, content.rect + 4),
            std::vector<int32_t>(rect, rect + 4));
  // Outside the cells, or another control without its own tooltip: none.
  main->setPromptTarget(main->cellGrid(), 8, 0);
  EXPECT_FALSE(main->OnPrompt(main->cellGrid(), &content));
  EXPECT_FALSE(main->OnPrompt(main->frame(), &content));
  EXPECT_FALSE(main->OnPrompt(nullptr, &content));
  // The short tooltip asks only for skills, items and recipes.
  world_.asked.clear();
  // This entry is an emote, so it must ask for nothing. The single record expected below belongs
  // to the skill.
  ActionBarTable::instance().at(0).showPrompt(5, 6);
  ActionBarInfo skill;
  skill._cType = kBarSkill;
  skill._wSkillId = 9;
  skill.showPrompt(5, 6);
  EXPECT_EQ(world_.asked, (Strings{"skillPrompt 9 0 0 1 0 0 1"}));
}

TEST_F(SpeedBarTest, ScriptsReachTheMainBar) {
  // A static local runs its initialiser once per process, so the script functions are not
  // registered again when the test is repeated. The comma expression makes both calls and yields
  // true.
  static const bool registered = (regSpeedBarDialogLua(), regSpeedBarFunctionsLua(), true);
  (void)registered;
  writeLayouts();
  fillEmotes();
  auto run = [](const char* chunk) { return LuaManager::getInstance()->DoString(chunk); };
  // No bar exists yet; the script's getter makes them. A failing assert in Lua makes the chunk
  // fail, which reaches the test as a false return.
  ASSERT_TRUE(run("bar = getDlgSpeedBar() assert(bar == GetSpeedBar())"));
  CDlgSpeedBar* main = CDlgSpeedBar::existing();
  ASSERT_NE(main, nullptr);
  // Changed behind the bar's back: the old emote stays in the cell until something redraws it,
  // which tells the two script calls below apart.
  ActionBarTable::instance().at(0)._cType = kBarEmpty;
  ASSERT_TRUE(run("assert(bar:updateCD(nil) == true)"));  // hidden: nothing redrawn
  EXPECT_NE(main->cellGrid()->getItemAt(0), nullptr);
  ASSERT_TRUE(run("UpdateSpeedBar()"));
  EXPECT_EQ(main->cellGrid()->getItemAt(0), nullptr);
  world_.events.clear();
  // The highlight update posts no event of its own, so the one from updateAll stands alone. The
  // global is cleared so that no script handle to the bar is left when TearDown destroys it.
  ASSERT_TRUE(run("bar:updateAll() updateSpeedbarShine() bar = nil"));
  EXPECT_EQ(world_.events, (Strings{"30 0 0"}));
}

}  // namespace
}  // namespace client::hud::test
