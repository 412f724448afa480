// The chat filter: the check boxes written into the switch word's channel
// bits on OK (593 only on a change), the chat input moved off a channel
// just switched off, Cancel, and the system box.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/equip_fixture.h"
#include "client/dialogs/social/chat_filter.h"
#include "client/dialogs/social/dlg_chat.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {
namespace {

constexpr const char* kTeam = "chat_filter.checkbox.team";
constexpr const char* kGuild = "chat_filter.checkbox.guild";
constexpr const char* kArea = "chat_filter.checkbox.area";
constexpr const char* kWhisper = "chat_filter.checkbox.whisper";
constexpr const char* kNormal = "chat_filter.checkbox.normal";
constexpr const char* kHelp = "chat_filter.checkbox.help";
constexpr const char* kSystem = "chat_filter.checkbox.system";

// The 1 is widened before the shift, as bit 40 is beyond a 32-bit int. The index must stay below
// 64.
uint64_t bit(uint32_t index) { return uint64_t{1} << index; }
// Every channel wanted: the four "wanted" bits set, 15 and 16 clear, an
// unrelated bit kept.
const uint64_t kAllWanted = bit(8) | bit(9) | bit(13) | bit(14) | bit(40);

// Builds the dialog's layout, leaving out the controls whose ids are in the given set.
inline std::string ChatFilterLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "chat_filter", {0, 0, 200, 200}};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("button", "chat_filter.button.ok", {10, 170, 60, 20});
  add("button", "chat_filter.button.cancel", {100, 170, 60, 20});
  int32_t y = 10;
  for (const char* box : {kTeam, kGuild, kArea, kWhisper, kNormal, kHelp, kSystem}) {
    add("checkbox", box, {10, y, 16, 16});
    // Advances for an omitted box too, so the others keep their places: without whisper, which
    // would sit at 70, normal is still at 90.
    y += 20;
  }
  return orvix::test::WriteAttributeLayout({window});
}

class ChatFilterTest : public EquipTest {
 public:
  void SetUp() override {
    EquipTest::SetUp();
    writeLayout("chat_filter.xml", ChatFilterLayout());
  }
  // Both dialogs are single instances that would outlive the test, so they are destroyed here,
  // before the base fixture takes down what it set up.
  void TearDown() override {
    CDlgChatFilter::destroy();
    CDlgChat::destroy();
    EquipTest::TearDown();
  }
  CDlgChatFilter& filter() { return *CDlgChatFilter::Instance(); }
  // Null when the control is not a check box. Callers dereference the result unchecked, so the
  // layout must contain the box they name.
  orvix::engine::GUI_checkbox* box(const char* name) {
    return dynamic_cast<orvix::engine::GUI_checkbox*>(filter().findCtrl(name));
  }
  // The boxes as the switch word has them.
  void checkFromBits(uint64_t flags) {
    // A box is checked when its bit has the value that means "wanted". Team is wanted when bit 8
    // is set, so a set bit checks it; normal is wanted when bit 15 is clear, so there false ==
    // false checks it. Every box in the table must exist in the layout.
    for (const CDlgChatFilter::Box& entry : CDlgChatFilter::kBoxes)
      box(entry.name)->setChecked(((flags >> entry.bit & 1) != 0) == entry.wantedWhenSet);
  }
  int32_t click(const char* name) {
    // The local variable hides the fixture method of the same name within its own initialiser,
    // hence the explicit this.
    orvix::engine::GUIEvent event =
        this->event(orvix::engine::kEventClick, filter().findCtrl(name));
    return filter().ProcessMsg(&event);
  }
  // The 593 requests sent.
  int sentFlags() const {
    int sent = 0;
    // The request id is in the first two bytes, low byte first: 593 arrives as 81 and 2, and 81 +
    // 2 * 256 = 593. The size is tested first so that a shorter request is skipped and not read
    // past its end. Each match adds 1.
    for (const Bytes& request : requests)
      sent += request.size() >= 2 && (request[0] | request[1] << 8) == 593;
    return sent;
  }
};

// One press of OK: the boxes changed and the input channel before it, then the whole switch word,
// the number of 593 requests and the channel expected after it.
struct ChatFilterCase {
  const char* what;
  std::vector<std::pair<const char*, bool>> boxes;  // changed from all wanted
  int32_t inputChannel;
  uint64_t flags;
  int sends;
  int32_t channelAfter;
};

// The input falls back to channel 0 only when the box switched off belongs to the channel in use:
// team with 1, guild with 2, whisper with 3, area with 17. Two boxes changed together still send
// one request, and a row whose word stays equal sends none.
const ChatFilterCase kFilterCases[] = {
    {"nothing changed", {}, 3, kAllWanted, 0, 3},
    {"whisper off on the whisper channel", {{kWhisper, false}}, 3, kAllWanted & ~bit(14), 1, 0},
    {"team off on the team channel", {{kTeam, false}}, 1, kAllWanted & ~bit(8), 1, 0},
    {"guild off on the guild channel", {{kGuild, false}}, 2, kAllWanted & ~bit(9), 1, 0},
    {"area off on the current map", {{kArea, false}}, 17, kAllWanted & ~bit(13), 1, 0},
    {"whisper off on the team channel", {{kWhisper, false}}, 1, kAllWanted & ~bit(14), 1, 1},
    {"normal off sets its bit", {{kNormal, false}}, 0, kAllWanted | bit(15), 1, 0},
    {"help off sets its bit", {{kHelp, false}}, 4, kAllWanted | bit(16), 1, 4},
    {"system off changes no bit", {{kSystem, false}}, 3, kAllWanted, 0, 3},
    {"team and guild off on the world channel",
     {{kTeam, false}, {kGuild, false}},
     4,
     kAllWanted & ~bit(8) & ~bit(9),
     1,
     4},
};

class ChatFilterBoxesTest : public ChatFilterTest,
                            public ::testing::WithParamInterface<ChatFilterCase> {};

TEST_P(ChatFilterBoxesTest, OkWritesTheBitsAndMovesTheInput) {
  const ChatFilterCase& row = GetParam();
  // The word and the boxes must agree before the row's changes are applied. OK writes the boxes'
  // state into the word, so a box left out of step would change a bit the row does not mention.
  equip().setOptionFlags(kAllWanted);
  checkFromBits(kAllWanted);
  for (const auto& [name, checked] : row.boxes) box(name)->setChecked(checked);
  CDlgChat::Instance()->setChatType(row.inputChannel);
  // Shown first, so that the final check proves OK hid the dialog.
  filter().Show(true, false);
  EXPECT_EQ(click("chat_filter.button.ok"), 2);
  EXPECT_EQ(equip().optionFlags(), row.flags) << row.what;
  EXPECT_EQ(sentFlags(), row.sends) << row.what;
  EXPECT_EQ(CDlgChat::Instance()->chatType(), row.channelAfter) << row.what;
  EXPECT_FALSE(filter().isShow());
}

INSTANTIATE_TEST_SUITE_P(Boxes, ChatFilterBoxesTest, ::testing::ValuesIn(kFilterCases));

TEST_F(ChatFilterTest, CheckingNormalAgainClearsItsBit) {
  // With bit 15 set the normal box starts unchecked. Checking it and pressing OK must clear that
  // bit alone, which is a change and so costs one request.
  equip().setOptionFlags(kAllWanted | bit(15));
  checkFromBits(kAllWanted | bit(15));
  box(kNormal)->setChecked(true);
  click("chat_filter.button.ok");
  EXPECT_EQ(equip().optionFlags(), kAllWanted);
  EXPECT_EQ(sentFlags(), 1);
}

TEST_F(ChatFilterTest, TheSystemBoxFollowsTheFlagAndTheReset) {
  EXPECT_TRUE(box(kSystem)->isChecked()) << "checked at initialisation";
  EXPECT_EQ(filter().systemFlag(), 1);
  // Unchecking alone is not what is tested; the flag is read after OK. The reset further down sets
  // box and flag together, with no OK needed.
  box(kSystem)->setChecked(false);
  click("chat_filter.button.ok");
  EXPECT_EQ(filter().systemFlag(), 0);
  filter().setSystemChecked();
  EXPECT_TRUE(box(kSystem)->isChecked());
  EXPECT_EQ(filter().systemFlag(), 1);
}

TEST_F(ChatFilterTest, CancelHidesAndKeepsTheBoxes) {
  equip().setOptionFlags(kAllWanted);
  checkFromBits(kAllWanted);
  box(kTeam)->setChecked(false);
  filter().Show(true, false);
  EXPECT_EQ(click("chat_filter.button.cancel"), 2);
  EXPECT_FALSE(filter().isShow());
  // Cancel does not put the box back, so team stays unchecked while bit 8 is still set in the
  // word. The two can differ until the boxes are set from the word again.
  EXPECT_FALSE(box(kTeam)->isChecked());
  EXPECT_EQ(equip().optionFlags(), kAllWanted);
  EXPECT_EQ(sentFlags(), 0);
}

TEST_F(ChatFilterTest, OtherEventsAreNotHandled) {
  orvix::engine::GUIEvent press = event(orvix::engine::kEventPressed, box(kTeam));
  EXPECT_EQ(filter().ProcessMsg(&press), 0);
  // A click on a box is not handled by the dialog and sends nothing; the bits wait for OK. A press
  // on OK, as opposed to a click, does nothing either.
  EXPECT_EQ(click(kTeam), 0);
  orvix::engine::GUIEvent okPress =
      event(orvix::engine::kEventPressed, filter().findCtrl("chat_filter.button.ok"));
  EXPECT_EQ(filter().ProcessMsg(&okPress), 0);
  EXPECT_EQ(sentFlags(), 0);
}

TEST_F(ChatFilterTest, ALayoutWithoutABoxLeavesItsBit) {
  writeLayout("chat_filter.xml", ChatFilterLayout({kWhisper, kSystem}));
  // The boxes are not set from the word here, since that helper would dereference the absent
  // whisper box. The other boxes may therefore alter their own bits on OK, which is why only bit
  // 14 is compared.
  equip().setOptionFlags(bit(14));
  click("chat_filter.button.ok");
  EXPECT_EQ(equip().optionFlags() & bit(14), bit(14));
  EXPECT_EQ(filter().systemFlag(), 1);
}

}  // namespace
}  // namespace client::dialogs::test
