// The main view's keyboard hooks reach the game's keyboard: a press marks
// the key (and warns outside the world), a release clears it and lets go
// of the action-bar entry its digit pressed, and the release of every key
// clears the table.
#include "client/shell/keyboard_wiring.h"

#include <gtest/gtest.h>

#include "client/game/world/keyboard.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/view/my_view.h"
#include "client/view/view_services.h"
#include "support/capture_appender.h"

namespace client::shell {
namespace {

constexpr uint32_t kKeyB = 45;
constexpr uint32_t kDigit1 = 23;

class KeyboardWiringTest : public ::testing::Test {
 protected:
  void TearDown() override {
    cvgame::core::keyboard().releaseAll();
    cvgame::core::keyboard().setSources({});
    client::hud::ActionBarTable::instance().at(8)._cPress = 0;
  }
  client::view::MyView view_;
  orvix::test::CaptureAppender log_;
};

TEST_F(KeyboardWiringTest, TheViewsHooksReachTheKeyboard) {
  WireKeyboard(view_);
  client::view::ViewServices& services = view_.services();
  ASSERT_TRUE(services.keyboardUpdate && services.keyboardKeyDown && services.keyboardKeyUp &&
              services.keyboardReleaseAll);
  cvgame::core::CKeyboard& keys = cvgame::core::keyboard();
  services.keyboardKeyDown(kKeyB);
  EXPECT_EQ(keys.abKeyDown[kKeyB], 1);
  EXPECT_TRUE(log_.contains("[CKeyboard] game state wrong, key press invalid!"));
  services.keyboardKeyUp(kKeyB, false);
  EXPECT_EQ(keys.abKeyDown[kKeyB], 0);
  services.keyboardKeyDown(kKeyB);
  services.keyboardReleaseAll();
  EXPECT_EQ(keys.abKeyDown[kKeyB], 0);
  services.keyboardUpdate(0.02f);
  EXPECT_EQ(keys.bMoving, 0);
}

TEST_F(KeyboardWiringTest, ADigitsReleaseLetsGoOfItsBarEntry) {
  WireKeyboard(view_);
  client::hud::ActionBarInfo& entry = client::hud::ActionBarTable::instance().at(8);
  entry._cPress = 1;
  view_.services().keyboardKeyUp(kDigit1, true);
  EXPECT_EQ(entry._cPress, 1);
  view_.services().keyboardKeyUp(kDigit1, false);
  EXPECT_EQ(entry._cPress, 0);
}

}  // namespace
}  // namespace client::shell
