// The world-speech confirmation: the box shown from bit 31 with the cost,
// the answers that store the box's choice (593 only on a change) and send
// or discard the waiting line, and a layout without the cost text.
#include <gtest/gtest.h>

#include <string>

#include "chat_input_fixture.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/gui/gui_basic_controls.h"

namespace client::dialogs::test {
namespace {

// Follows a world line from the chat input through the confirmation box to its second, confirmed
// request. The fixture plays the game's part: an unconfirmed request opens the box, and the answer
// then stores the checkbox in option bit 31 and sends or drops the waiting line. A flag request
// goes out only if the bit changed, whichever button was pressed. The last tests take single
// controls out of the layout.
constexpr uint64_t kWorldSpeakNeverAsk = uint64_t{1} << 31;

class WorldSpeakTest : public ChatInputTest {
 public:
  void SetUp() override {
    ChatInputTest::SetUp();
    // The game opens the box for a world line it did not send.
    onRequest = [this] {
      // Only for the unconfirmed request: the confirmed one comes back through here as well and
      // would open the box again.
      if (!chatRequests.back().confirmed) box().Show(true, false);
    };
  }
  CWorldSpeakHint& box() { return *CWorldSpeakHint::Instance(); }
  orvix::engine::GUI_checkbox* neverShow() {
    return dynamic_cast<orvix::engine::GUI_checkbox*>(
        box().findCtrl("world_speak_hint.checkbox.never_show_me"));
  }
  int32_t press(const char* button) {
    return sendEvent(box(), orvix::engine::kEventClick, box().findCtrl(button));
  }
};

// Yes makes a second chat request, so its rows expect 2 and those of No expect 1. The flag request
// depends on the bit alone: false to true with No still counts 1, true to true with Yes counts 0.
TEST_F(WorldSpeakTest, TheAnswerStoresTheBoxAndSendsOrDiscardsTheLine) {
  struct Case {
    bool bitBefore;
    bool checked;
    const char* button;
    bool bitAfter;
    size_t flagRequests;
    size_t chatRequests;
  };
  const Case cases[] = {
      {false, false, "world_speak_hint.button.yes", false, 0, 2},
      {false, true, "world_speak_hint.button.yes", true, 1, 2},
      {false, true, "world_speak_hint.button.no", true, 1, 1},
      {false, false, "world_speak_hint.button.no", false, 0, 1},
      {true, false, "world_speak_hint.button.no", false, 1, 1},
      {true, true, "world_speak_hint.button.yes", true, 0, 2},
  };
  for (const Case& c : cases) {
    // Bits 0 and 2, set to show that storing bit 31 doesn't overwrite the rest of the flags.
    const uint64_t others = 0x5ull;
    equip().setOptionFlags(others | (c.bitBefore ? kWorldSpeakNeverAsk : 0));
    // The rows share one fixture, so both lists start empty for each of them.
    requests.clear();
    chatRequests.clear();
    send("/w offer");
    ASSERT_TRUE(CWorldSpeakHint::isShow());
    EXPECT_EQ(neverShow()->isChecked(), c.bitBefore) << "the box shows the bit";
    neverShow()->setChecked(c.checked);
    EXPECT_EQ(press(c.button), 2);
    EXPECT_FALSE(CWorldSpeakHint::isShow());
    EXPECT_EQ(equip().optionBit(31), c.bitAfter) << c.button;
    EXPECT_EQ(equip().optionFlags() & others, others) << "the other bits stay";
    EXPECT_EQ(flagRequests(), c.flagRequests) << c.button << " checked " << c.checked;
    ASSERT_EQ(chatRequests.size(), c.chatRequests) << c.button;
    if (c.chatRequests == 2) {
      // The repeated request carries the text without its "/w " prefix and is marked confirmed, so
      // it isn't asked about again.
      EXPECT_TRUE(chatRequests[1].confirmed);
      EXPECT_EQ(chatRequests[1].text, "offer");
    }
    EXPECT_EQ(editText(), "") << "the line goes either way";
  }
}

TEST_F(WorldSpeakTest, TheCostTextNamesTheWorldSpeechCost) {
  client::scripts::scriptConfigValues().worldSpeakCost = 12345;
  box().Show(true, false);
  // The value is shared by the whole program, so it is put back at once. The caption must
  // therefore have been filled in by Show, not when it is read below.
  client::scripts::scriptConfigValues().worldSpeakCost = 10000;
  std::string money;
  cvdata::StringRes::instance().getTokenMoneyString(12345, money, 14);
  EXPECT_EQ(box().findCtrl("wrold_speak_hint.editlog.cost")->getCaption(), "Cost " + money);
}

TEST_F(WorldSpeakTest, OtherEventsAndControlsAreNotAnswers) {
  box().Show(true, false);
  // Ticking the box is no answer by itself; its state is read when Yes or No is pressed.
  EXPECT_EQ(sendEvent(box(), orvix::engine::kEventClick, neverShow()), 0);
  EXPECT_EQ(sendEvent(box(), orvix::engine::kEventRightClick,
                      box().findCtrl("world_speak_hint.button.yes")),
            0);
  EXPECT_TRUE(CWorldSpeakHint::isShow());
  EXPECT_TRUE(chatRequests.empty());
}

TEST_F(WorldSpeakTest, WithoutTheCostTextTheBoxDoesNotShowAndTheLineGoes) {
  writeLayout("world_speak_hint.xml", WorldSpeakLayout({"wrold_speak_hint.editlog.cost"}));
  send("/w offer");
  // Without the control for the cost the box stays closed, so nobody is asked to confirm a price
  // they can't see.
  EXPECT_FALSE(CWorldSpeakHint::isShow());
  EXPECT_EQ(editText(), "");
}

TEST_F(WorldSpeakTest, WithoutTheBoxAnAnswerChangesNoBit) {
  writeLayout("world_speak_hint.xml",
              WorldSpeakLayout({"world_speak_hint.checkbox.never_show_me"}));
  send("/w offer");
  ASSERT_TRUE(CWorldSpeakHint::isShow());
  press("world_speak_hint.button.no");
  // With no checkbox there is no choice to store, so the answer leaves the flags alone and only
  // deals with the line.
  EXPECT_EQ(flagRequests(), 0u);
  EXPECT_FALSE(equip().optionBit(31));
}

}  // namespace
}  // namespace client::dialogs::test
