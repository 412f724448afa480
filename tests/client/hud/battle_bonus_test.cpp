// The battle bonus choice: the offer's bytes (exact length, positions 1 to
// 4), the opening with its drawn facing and looks, the pointing by
// columns, the choice sent as 736, the count-down, and the game's rows.
#include "client/hud/portraits/battle_bonus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/game/handlers/message_handlers.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "recording_action_bar_world.h"
#include "zephrin/game_records.h"

namespace hud_tests {
namespace {

using Bytes = std::vector<uint8_t>;
using client::hud::CDlgBattleBonuds;

// The origin is not zero, so mixing up screen and window points shows. 400 by 225 is exactly 16:9,
// which the projection check relies on, and a quarter of the width is 100 pixels.
constexpr int32_t kLeft = 120, kTop = 140, kWidth = 400, kHeight = 225;

// The children's names carry the window's name as a prefix, and the bar's rectangle lies inside
// the 400 by 225 window.
std::string BattleBonusLayout() {
  LayoutControl window{"window", "battleBonuds", {kLeft, kTop, kWidth, kHeight}, {}, "", "default"};
  window.children.push_back({"label", "battleBonuds.label.title", {10, 4, 200, 16}, {}, "", ""});
  window.children.push_back(
      {"progressbar", "battleBonuds.battleBonuds", {10, 184, 380, 10}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// The first two bytes are the message number, low byte first: 0x02DF is 735. The position follows
// as four bytes in the same order.
Bytes Offer(uint32_t position, size_t length = 6) {
  Bytes bytes{0xDF,
              0x02,
              static_cast<uint8_t>(position),
              static_cast<uint8_t>(position >> 8),
              static_cast<uint8_t>(position >> 16),
              static_cast<uint8_t>(position >> 24)};
  // Cuts or pads the message to the asked length. At 5 bytes only the top byte of the position is
  // lost, so position 2 is still readable and the refusal is due to the length alone.
  bytes.resize(length, 0);
  return bytes;
}

// Replaces chance and the game's records with values the test controls, so the drawn facing and
// looks are repeatable.
class BattleBonusTest : public HudDialogTest {
 public:
  // The layout and the sources are in place before a test first asks for the dialog.
  void SetUp() override {
    HudDialogTest::SetUp();
    orvix::engine::RegisterGUINodeClasses();
    writeLayout("battleBonuds.xml", BattleBonusLayout());
    for (int32_t look : {11, 12, 13, 14}) {
      zephrin::NPC_In_Map record;
      record.nNPCType = CDlgBattleBonuds::kBonusNpcType;
      record.nBodyID = look;
      records.push_back(record);
    }
    client::hud::BattleBonusSources sources;
    // Notes the range asked for and returns the value the test has set, so a test can check both
    // how often and within what range the dialog draws.
    sources.random = [this](uint32_t range) {
      ranges.push_back(range);
      return nextRandom;
    };
    // Hands out the records in turn and starts over at the end: with four records the fifth call
    // returns the first again. An empty list gives null.
    sources.npcRecord = [this]() -> const zephrin::NPC_In_Map* {
      if (records.empty()) return nullptr;
      return &records[drawn++ % records.size()];
    };
    CDlgBattleBonuds::setSources(std::move(sources));
    client::hud::SetActionBarWorld(&world);
  }
  // The sources capture the fixture and the world is its member, so both are taken back before the
  // fixture is destroyed.
  void TearDown() override {
    client::hud::linkBattleBonusMessages(false);
    client::hud::SetActionBarWorld(nullptr);
    CDlgBattleBonuds::setSources({});
    HudDialogTest::TearDown();
  }

  static CDlgBattleBonuds* dialog() { return CDlgBattleBonuds::Instance(); }
  // Returns the handler's own result, 0 for an offer taken and -1 for one refused.
  static int32_t offer(uint32_t position, size_t length = 6) {
    const Bytes bytes = Offer(position, length);
    return dialog()->onBattleBonus(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // The screen point of a window point.
  static void pointAt(int32_t x, int32_t y) { dialog()->selectAt(kLeft + x, kTop + y, -1); }
  void click() {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    EXPECT_EQ(dialog()->ProcessMsg(&event), 0);
  }
  // The z of the direction is the whole facing here: 1 or -1.
  static float facing(int32_t choice) { return dialog()->character(choice)->_vDirection.z; }

  client::hud::test::RecordingActionBarWorld world;
  std::vector<zephrin::NPC_In_Map> records;
  size_t drawn = 0;
  uint32_t nextRandom = 10;
  std::vector<uint32_t> ranges;
};

TEST_F(BattleBonusTest, TheDialogMakesItsViewWithFourCharactersAndTheBar) {
  CDlgBattleBonuds* d = dialog();
  ASSERT_NE(d->getWindow(), nullptr);
  EXPECT_FALSE(d->isShow());
  EXPECT_TRUE(d->getAlwaysShow());
  ASSERT_NE(d->countDownBar(), nullptr);
  EXPECT_FALSE(d->countDownBar()->isEnabled());
  // The bar counts in milliseconds and starts full, at 30 seconds.
  EXPECT_EQ(d->countDownBar()->getMax(), 30000);
  EXPECT_EQ(d->countDownBar()->getValue(), 30000);
  auto* node = dynamic_cast<orvix::engine::NodeContainerV*>(d->getWindow()->getNode());
  ASSERT_NE(node, nullptr);
  EXPECT_NE(node->ownCamera(), nullptr);
  for (int32_t i = 0; i < CDlgBattleBonuds::kChoices; ++i) {
    ASSERT_NE(d->character(i), nullptr);
    EXPECT_EQ(facing(i), 1.0f);
  }
  // There are four choices, 0 to 3, so an index past the end answers null.
  EXPECT_EQ(d->character(4), nullptr);
  // The widget keeps the orthographic window of the preview: 2.5 high each
  // way and as wide as the window's aspect (16:9, not the integer 1).
  EXPECT_FALSE(d->getWindow()->isPerspective());
  // The values run left, right, bottom, top. Half the width is 2.5 * 16 / 9, about 4.44.
  const float* projection = d->getWindow()->projectionValues();
  EXPECT_FLOAT_EQ(projection[0], -2.5f * 16.0f / 9.0f);
  EXPECT_FLOAT_EQ(projection[1], 2.5f * 16.0f / 9.0f);
  EXPECT_FLOAT_EQ(projection[2], -2.5f);
  EXPECT_FLOAT_EQ(projection[3], 2.5f);
  // Every key release stops at it.
  EXPECT_EQ(d->ProcessKeyUp(13), 1);
}

// (position, length) -> taken, bonus index; a refused offer changes
// nothing and writes one Error line.
TEST_F(BattleBonusTest, TheOfferIsSixBytesWithAPositionOfOneToFour) {
  struct Case {
    uint32_t position;
    size_t length;
    bool taken;
    uint32_t bonusIndex;
  };
  // The bonus index is the position less one, so 4 gives 3. The refused rows keep 2, the index of
  // the earlier offer of position 3.
  const Case cases[] = {
      {1, 6, true, 0},  {4, 6, true, 3},  {0, 6, false, 2},          {5, 6, false, 2},
      {2, 5, false, 2}, {2, 7, false, 2}, {0xFFFFFFFF, 6, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " in " + std::to_string(c.length) + " bytes");
    // Before: an earlier offer of position 3, closed, and choice 2 pointed at.
    ASSERT_EQ(offer(3), 0);
    // Closing also has to end the earlier offer, or the refused rows would still find one open.
    dialog()->Show(false, false);
    // The third argument names the choice directly, without regard to the point.
    dialog()->selectAt(0, 0, 2);
    log.clear();
    EXPECT_EQ(offer(c.position, c.length), c.taken ? 0 : -1);
    EXPECT_EQ(dialog()->offerOpen(), c.taken);
    EXPECT_EQ(dialog()->isShow(), c.taken);
    EXPECT_EQ(dialog()->bonusIndex(), c.bonusIndex);
    EXPECT_EQ(dialog()->selected(), c.taken ? -1 : 2) << "a refused offer keeps the selection";
    EXPECT_EQ(errorLines({"[CDlgBattleBonuds::onBattleBonus]"}), c.taken ? 0 : 1);
  }
}

TEST_F(BattleBonusTest, TheMessageTableHandsTheOfferToTheDialog) {
  const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(735);
  ASSERT_NE(row, nullptr);
  client::hud::linkBattleBonusMessages(true);
  // A message one byte short is still reported as processed, though the dialog refuses it and
  // stays closed. The result tells only whether a handler is linked, as the last check shows.
  const Bytes shorter = Offer(2, 5);
  EXPECT_TRUE(cvgame::handlers::processRow(*row, nullptr, shorter.data(), 5));
  EXPECT_FALSE(CDlgBattleBonuds::isShow());
  const Bytes bytes = Offer(2);
  EXPECT_TRUE(cvgame::handlers::processRow(*row, nullptr, bytes.data(), 6));
  EXPECT_TRUE(CDlgBattleBonuds::isShow());
  EXPECT_EQ(dialog()->bonusIndex(), 1u);
  client::hud::linkBattleBonusMessages(false);
  EXPECT_FALSE(cvgame::handlers::processRow(*row, nullptr, bytes.data(), 6));
}

// The draws 10 and 70 lie on either side of the limit of 50 and so cover both facings.
TEST_F(BattleBonusTest, PositionTwoTurnsTheSecondCharacter) {
  for (const uint32_t draw : {10u, 70u}) {
    SCOPED_TRACE(draw);
    nextRandom = draw;
    ranges.clear();
    drawn = 0;
    ASSERT_EQ(offer(2), 0);
    // One draw out of 100 decides the facing for all four characters.
    EXPECT_EQ(ranges, std::vector<uint32_t>{100});
    // Below 50 the bonus faces away from the viewer, else it alone faces it.
    EXPECT_EQ(dialog()->faceToward(), draw < 50);
    const float bonus = draw < 50 ? -1.0f : 1.0f;
    for (int32_t i = 0; i < CDlgBattleBonuds::kChoices; ++i) {
      SCOPED_TRACE(i);
      // The character at index 1 faces one way and the other three the opposite way, so the bonus
      // is always the odd one out.
      EXPECT_EQ(facing(i), i == 1 ? bonus : -bonus);
      // The characters stand 2.5 apart, at x of -4, -1.5, 1 and 3.5.
      EXPECT_EQ(dialog()->character(i)->_vPosition.x, i * 2.5f - 4.0f);
      EXPECT_EQ(dialog()->character(i)->_vPosition.y, -2.0f);
    }
    EXPECT_TRUE(log.contains("Bonus 1 Look = "));
    dialog()->Show(false, false);
  }
}

TEST_F(BattleBonusTest, WithoutAMonsterRecordTheCharactersStayAsTheyWere) {
  records[0].nNPCType = 3;
  // With one record left, every call returns this unsuitable one and never null, so the dialog's
  // search has to end by itself. The offer is still taken.
  records.resize(1);
  ASSERT_EQ(offer(3), 0);
  for (int32_t i = 0; i < CDlgBattleBonuds::kChoices; ++i) {
    EXPECT_EQ(facing(i), 1.0f);
    EXPECT_EQ(dialog()->character(i)->_vPosition.x, 0.0f);
  }
}

// x in window pixels -> column; the right edge names none (no fifth
// column), nor does a point above, below or left of the window.
TEST_F(BattleBonusTest, ThePointerSelectsAQuarterOfTheWidthEach) {
  struct Case {
    int32_t x, y;
    int32_t selected;
  };
  // The columns meet at multiples of 100: x of 99 is column 0, 100 is column 1 and 399 is column
  // 3. The bottom edge at y of 225 still counts, unlike the right edge at 400.
  const Case cases[] = {
      {0, 0, 0},           {kWidth / 4 - 1, 10, 0},
      {kWidth / 4, 10, 1}, {kWidth - 1, kHeight, 3},
      {kWidth, 10, -1},    {-1, 10, -1},
      {10, -1, -1},        {10, kHeight + 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    pointAt(c.x, c.y);
    EXPECT_EQ(dialog()->selected(), c.selected);
  }
  // A width or height of zero names no column, even for a point at the origin.
  EXPECT_EQ(CDlgBattleBonuds::columnAt(5, 5, 0, 10), -1);
  EXPECT_EQ(CDlgBattleBonuds::columnAt(0, 0, 10, 0), -1);
}

TEST_F(BattleBonusTest, AClickAtTheRightEdgeSendsNothing) {
  ASSERT_EQ(offer(2), 0);
  // With no column selected the click neither sends nor closes, so the player can still choose.
  pointAt(kWidth, 10);
  click();
  EXPECT_TRUE(world.sent.empty());
  EXPECT_TRUE(dialog()->isShow());
  EXPECT_TRUE(dialog()->offerOpen());
}

TEST_F(BattleBonusTest, AClickSendsTheChoiceAndCloses) {
  ASSERT_EQ(offer(2), 0);
  pointAt(kWidth / 4 + 1, 50);
  click();
  // 0x02E0 is 736, low byte first. The choice goes out as a position counted from one, so column 1
  // is sent as 2.
  EXPECT_EQ(world.sent, (std::vector<Bytes>{{0xE0, 0x02, 2}}));
  EXPECT_FALSE(dialog()->isShow());
  EXPECT_FALSE(dialog()->offerOpen());
  // Without an offer a click only closes.
  dialog()->Show(true, true);
  click();
  EXPECT_FALSE(dialog()->isShow());
  EXPECT_EQ(world.sent.size(), 1u);
}

TEST_F(BattleBonusTest, AfterThirtySecondsTheDialogClosesAndNothingIsSent) {
  ASSERT_EQ(offer(1), 0);
  dialog()->update(0.05f);
  EXPECT_EQ(dialog()->remainingMs(), 29950u);
  EXPECT_EQ(dialog()->countDownBar()->getValue(), 29950);
  // A choice is pointed at, so the check below shows that running out of time does not send it.
  pointAt(10, 10);
  // One update has already run, and 599 more make 600 steps of 50 ms, the full 30 seconds.
  for (int frame = 0; frame < 599 && dialog()->isShow(); ++frame) dialog()->update(0.05f);
  EXPECT_FALSE(dialog()->isShow());
  EXPECT_TRUE(world.sent.empty());
  // A new offer counts down from 30 s again.
  ASSERT_EQ(offer(1), 0);
  EXPECT_EQ(dialog()->remainingMs(), 30000u);
  EXPECT_EQ(dialog()->countDownBar()->getValue(), 30000);
}

TEST_F(BattleBonusTest, TheModelsTakeTheirBoxesScale) {
  ASSERT_EQ(offer(1), 0);
  client::characters::CClientCharBase* c = dialog()->character(2);
  c->_modelBox[3] = 0.5f;
  c->_modelBox[4] = 1.0f;
  c->_modelBox[5] = 0.5f;
  dialog()->character(3)->_modelBox[4] = 0.0005f;
  // Set to a known scale, so that the check after the update can tell that it was left alone.
  dialog()->character(3)->_vScale = {1.0f, 1.0f, 1.0f};
  dialog()->update(0.01f);
  EXPECT_FLOAT_EQ(c->_vScale.x, 1.8f);
  EXPECT_FLOAT_EQ(c->_vScale.z, 1.8f);
  EXPECT_EQ(dialog()->character(3)->_vScale.y, 1.0f) << "a box that small keeps the scale";
}

// 16:9 is 1.78, not the integer quotient 1; a height of 0 has none.
TEST(BattleBonusAspectTest, TheAspectIsTheWidthOverTheHeight) {
  float aspect = 0.0f;
  ASSERT_TRUE(CDlgBattleBonuds::previewAspect(1600, 900, aspect));
  EXPECT_FLOAT_EQ(aspect, 16.0f / 9.0f);
  // An integer quotient would be 0 here, so this also catches a division done before the
  // conversion to float.
  ASSERT_TRUE(CDlgBattleBonuds::previewAspect(300, 400, aspect));
  EXPECT_FLOAT_EQ(aspect, 0.75f);
  // A marker value: the refused call must leave the output untouched.
  aspect = 5.0f;
  EXPECT_FALSE(CDlgBattleBonuds::previewAspect(300, 0, aspect));
  EXPECT_EQ(aspect, 5.0f);
}

}  // namespace
}  // namespace hud_tests
