// Keys and characters on the client's main view with the interface and the
// game's keyboard wired as the program wires them: while an edit box has
// the keyboard focus (one clicked, or the chat's input) the typed
// characters go into it and no key reaches the game's keyboard, whose hot
// keys would otherwise run; with no focus every key reaches the keyboard
// and characters go nowhere.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "client/game/world/keyboard.h"
#include "client/shell/interface_input.h"
#include "client/shell/keyboard_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_view_teardown.h"
#include "orvix/engine/view.h"
#include "support/gui_test_fixture.h"

namespace client::shell {
namespace {

using orvix::engine::GUIManager;
using orvix::engine::Widget;

// The engine's key codes.
constexpr uint32_t kBackspace = 1, kEnter = 4, kEscape = 6, kDigit2 = 24, kLetterB = 45,
                   kLetterW = 66, kDelete = 70, kF1 = 97;

enum class Focus { kNothing, kClickedBox, kChatInput };

struct KeyCase {
  const char* name;
  Focus focus;
  uint32_t key;
  char16_t typed;  // the character the key types, 0 for none
  bool keyboardGetsIt;
  const char* boxAfter;   // the clicked box starts with "0"
  const char* chatAfter;  // the chat's input starts empty
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class KeyRoutingTest : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override {
    orvix::test::StartGuiKernel();
    const int32_t screen[4] = {0, 0, 320, 240};
    GUIManager::instance().setRect(screen);
    const int32_t boxRect[4] = {20, 20, 100, 18};
    const int32_t chatRect[4] = {20, 200, 200, 18};
    box_ = GUIManager::instance().createWidget("edit", "krBox", "0", nullptr, boxRect, 3);
    chat_ = GUIManager::instance().createWidget("edit", "krChat", "", nullptr, chatRect, 3);
    ASSERT_TRUE(box_ && chat_);
    view_ = std::make_unique<client::view::MyView>();
    ConnectInterfaceInput(*view_);
    WireKeyboard(*view_);
    // The chat takes its input's editing keys before anyone else.
    view_->services().chatKeyDown = [this](uint32_t key) {
      return GUIManager::instance().getFocus() == chat_.get() &&
             (key == kBackspace || key == kDelete);
    };
  }
  void TearDown() override {
    view_.reset();
    for (orvix::engine::TeardownStep step :
         {orvix::engine::TeardownStep::kGuiManager, orvix::engine::TeardownStep::kTextTextures,
          orvix::engine::TeardownStep::kGlyphFonts})
      orvix::engine::SetTeardownStep(step, nullptr);
    cvgame::core::keyboard().releaseAll();
    cvgame::core::keyboard().setSources({});
    orvix::engine::SetViewInputSink(nullptr);
    for (Widget* widget : {box_.get(), chat_.get()})
      if (widget != nullptr) GUIManager::instance().destroyWidget(widget);
    box_ = chat_ = nullptr;
    GUIManager::destroyInstance();
  }
  void focus(Focus where) {
    if (where == Focus::kClickedBox) {
      // A click right of the box's text: the caret stands after the 0.
      view_->onButtonDown(orvix::engine::kButtonLeft, 110, 29);
      view_->onButtonUp(orvix::engine::kButtonLeft, 110, 29);
    } else if (where == Focus::kChatInput) {
      GUIManager::instance().setFocus(chat_.get());
    }
  }
  static std::string text(Widget* box) {
    box->prepareCaption();
    return box->getCaption();
  }
  std::unique_ptr<client::view::MyView> view_;
  orvix::utils::AutoRef<Widget> box_, chat_;
};

TEST_P(KeyRoutingTest, TheFocusDecidesWhereKeysAndCharactersGo) {
  const KeyCase& c = GetParam();
  focus(c.focus);
  const Widget* expected = c.focus == Focus::kClickedBox  ? box_.get()
                           : c.focus == Focus::kChatInput ? chat_.get()
                                                          : nullptr;
  ASSERT_EQ(GUIManager::instance().getFocus(), expected);
  EXPECT_TRUE(view_->onKeyDown(c.key));
  if (c.typed != 0) view_->onChar(static_cast<uint16_t>(c.typed), static_cast<uint16_t>(c.typed));
  EXPECT_EQ(cvgame::core::keyboard().abKeyDown[c.key] != 0, c.keyboardGetsIt)
      << "the game's keyboard and its hot keys";
  EXPECT_EQ(text(box_.get()), c.boxAfter);
  EXPECT_EQ(text(chat_.get()), c.chatAfter);
  view_->onKeyUp(c.key);
  EXPECT_EQ(cvgame::core::keyboard().abKeyDown[c.key], 0);
}

// Escape and Enter type their control characters, which no box takes.
INSTANTIATE_TEST_SUITE_P(
    FocusAndKeyKinds, KeyRoutingTest,
    ::testing::Values(KeyCase{"NothingLetter", Focus::kNothing, kLetterB, u'b', true, "0", ""},
                      KeyCase{"NothingDigit", Focus::kNothing, kDigit2, u'2', true, "0", ""},
                      KeyCase{"NothingMovement", Focus::kNothing, kLetterW, u'w', true, "0", ""},
                      KeyCase{"NothingFunctionKey", Focus::kNothing, kF1, 0, true, "0", ""},
                      KeyCase{"NothingEscape", Focus::kNothing, kEscape, 27, true, "0", ""},
                      KeyCase{"NothingEnter", Focus::kNothing, kEnter, 13, true, "0", ""},
                      KeyCase{"BoxLetter", Focus::kClickedBox, kLetterB, u'b', false, "0b", ""},
                      KeyCase{"BoxDigit", Focus::kClickedBox, kDigit2, u'2', false, "02", ""},
                      KeyCase{"BoxMovement", Focus::kClickedBox, kLetterW, u'w', false, "0w", ""},
                      KeyCase{"BoxFunctionKey", Focus::kClickedBox, kF1, 0, false, "0", ""},
                      KeyCase{"BoxEscape", Focus::kClickedBox, kEscape, 27, false, "0", ""},
                      KeyCase{"BoxEnter", Focus::kClickedBox, kEnter, 13, false, "0", ""},
                      KeyCase{"BoxBackspace", Focus::kClickedBox, kBackspace, 0, false, "", ""},
                      KeyCase{"ChatLetter", Focus::kChatInput, kLetterB, u'b', false, "0", "b"},
                      KeyCase{"ChatDigit", Focus::kChatInput, kDigit2, u'2', false, "0", "2"},
                      KeyCase{"ChatMovement", Focus::kChatInput, kLetterW, u'w', false, "0", "w"},
                      KeyCase{"ChatFunctionKey", Focus::kChatInput, kF1, 0, false, "0", ""},
                      KeyCase{"ChatEscape", Focus::kChatInput, kEscape, 27, false, "0", ""},
                      KeyCase{"ChatBackspace", Focus::kChatInput, kBackspace, 0, false, "0", ""}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace client::shell
