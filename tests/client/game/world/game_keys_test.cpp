// Escape in the game view: a cast in progress is cancelled first; then the
// focused chat input takes the key, else the front dialog closes, else the
// system menu opens or closes, unless the tool bar's system button is
// disabled. Without a user the key does nothing.
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "entry_fixture.h"

namespace cvgame::world::test {
namespace {

constexpr uint32_t kEscape = 6;

struct EscapeCase {
  const char* name;
  int32_t state;                   // the user's character state
  const char* skill;               // what the actor's getSkillUsing returns (Lua)
  bool chatFocused;                // the chat input has the focus
  bool dialogClosed;               // a shown dialog that is not pinned was closed
  int64_t buttonState;             // the tool bar's system button
  bool menuShown;                  // the system menu before the key
  bool cancelSent;                 // request 1125 with skill 77
  std::vector<std::string> calls;  // the dialog calls after the chat query
};

// The calls of a key that reaches the menu's toggle.
const std::vector<std::string> kToggled{"DialogLayers:closeTop",
                                        "CDlgMainToolbar:systemButtonState",
                                        "CDlgMainToolbar:systemButtonSound", "CDlgSystem:shown"};
std::vector<std::string> toggled(int show) {
  std::vector<std::string> calls = kToggled;
  calls.push_back("CDlgSystem:show " + std::to_string(show));
  return calls;
}

const EscapeCase kCases[] = {
    {"idle, nothing shown: the menu opens", 2, "77", false, false, 0, false, false, toggled(1)},
    {"the menu shown: it closes", 2, "0", false, false, 0, true, false, toggled(0)},
    {"casting: cancelled, then the menu", 4, "77", false, false, 0, false, true, toggled(1)},
    {"using a skill with none reported", 4, "nil", false, false, 0, false, false, toggled(1)},
    {"chat focused: the chat takes it", 2, "0", true, false, 0, false, false, {"CDlgChat:key 6"}},
    {"casting with the chat focused", 4, "77", true, false, 0, false, true, {"CDlgChat:key 6"}},
    {"a dialog closes instead", 2, "0", false, true, 0, false, false, {"DialogLayers:closeTop"}},
    {"only pinned dialogs: the menu opens", 2, "0", false, false, 2, false, false, toggled(1)},
    {"button disabled", 2, "0", false, false, 3, false, false, {kToggled[0], kToggled[1]}},
};

class EscapeKeyTest : public WorldEntryTest {
 protected:
  void SetUp() override {
    WorldEntryTest::SetUp();
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t value) {
      const std::string call = std::string(name) + ":" + std::string(operation);
      if (call == "CDlgChat:inputFocused") return int64_t{chatFocused_ ? 1 : 0};
      calls_.push_back(call == "CDlgChat:key" || call == "CDlgSystem:show"
                           ? call + " " + std::to_string(value)
                           : call);
      if (call == "DialogLayers:closeTop") return int64_t{dialogClosed_ ? 1 : 0};
      if (call == "CDlgMainToolbar:systemButtonState") return buttonState_;
      if (call == "CDlgSystem:shown") return int64_t{menuShown_ ? 1 : 0};
      return int64_t{0};
    });
  }
  void TearDown() override {
    if (user_ != nullptr) user_->_objActor = luabind::object();
    WorldEntryTest::TearDown();
  }
  void addUser(const char* skill) {
    ASSERT_EQ(luaL_dostring(lua_, (std::string("keyActor = {} function keyActor:getSkillUsing() "
                                               "return ") +
                                   skill + " end")
                                      .c_str()),
              0)
        << lua_tostring(lua_, -1);
    user_ = new NotedUser(recorder_, "user", bxMPID{0x01020304, 0x0A0B0C0D});
    game_->setUser(user_);
    user_->_objActor = luabind::globals(lua_)["keyActor"];
  }

  NotedUser* user_ = nullptr;
  std::vector<std::string> calls_;
  bool chatFocused_ = false, dialogClosed_ = false, menuShown_ = false;
  int64_t buttonState_ = 0;
};

TEST_F(EscapeKeyTest, EscapeCancelsTheCastThenGoesToTheChatTheFrontDialogOrTheMenu) {
  ASSERT_NO_FATAL_FAILURE(addUser("0"));
  for (const EscapeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(
        luaL_dostring(
            lua_,
            (std::string("function keyActor:getSkillUsing() return ") + c.skill + " end").c_str()),
        0);
    user_->_eState = c.state;
    chatFocused_ = c.chatFocused;
    dialogClosed_ = c.dialogClosed;
    buttonState_ = c.buttonState;
    menuShown_ = c.menuShown;
    calls_.clear();
    connection_.requests.clear();
    game_->OnKeyDown(kEscape);
    EXPECT_EQ(calls_, c.calls);
    if (!c.cancelSent) {
      EXPECT_TRUE(connection_.requests.empty());
      continue;
    }
    ASSERT_EQ(connection_.requests.size(), 1u);
    EXPECT_EQ(connection_.requests[0].bytes,
              (std::vector<uint8_t>{0x65, 0x04, 0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 77,
                                    0, 0, 0}));
    EXPECT_TRUE(connection_.requests[0].wrap);
  }
}

TEST_F(EscapeKeyTest, WithoutAUserOrForAnotherKeyNothingHappens) {
  game_->OnKeyDown(kEscape);
  EXPECT_TRUE(calls_.empty());
  ASSERT_NO_FATAL_FAILURE(addUser("77"));
  user_->_eState = 4;
  for (const uint32_t other : {2u, 4u, 7u, 44u, 115u}) game_->OnKeyDown(other);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(connection_.requests.empty());
}

}  // namespace
}  // namespace cvgame::world::test
