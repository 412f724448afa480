// Edit boxes on a real window under Xvfb: keys typed through XTest reach
// the focused box as characters and keys (Backspace, Shift+Left, Ctrl+A),
// Ctrl+C and Ctrl+V copy the text into a second box through the SDL
// clipboard, and Chinese text pushed as SDL text input arrives as two
// elements whose narrow caption follows the internal code page.
#include <SDL.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_edit_clipboard.h"
#include "orvix/kernel/codepage.h"
#include "platform/window/window.h"
#include "support/gui_test_fixture.h"
#include "support/gui_test_host.h"
#include "support/screen_reader.h"

namespace edit_screen_tests {

using namespace orvix::engine;
using orvix::test::GuiTest;
using orvix::test::GuiTestHost;
using orvix::test::ScreenRect;

constexpr const char* kTitle = "edit screen test";
constexpr uint32_t kCtrlLeft = 117, kCtrlRight = 118, kKeyC = 46, kKeyV = 65, kKeyX = 67;

class EditScreen : public GuiTest {
 public:
  void SetUp() override {
    GuiTest::SetUp();
    savedCodePage_ = orvix::kernel::GetInternalCodePage();
    host_ = std::make_unique<GuiTestHost>(*manager_);
    ASSERT_TRUE(host_->open(kTitle));
    // The window's key state and text input, as the GUI manager has them.
    manager_->keySource = [this](uint32_t key) {
      return host_->window().IsKeyDown(static_cast<int>(key));
    };
    manager_->focusHook = [this](Widget* focus) {
      host_->window().SetImeOpen(focus != nullptr && focus->isEditWidget());
    };
    // The main view's clipboard keys, taken before the GUI sees them.
    host_->setKeyFilter([this](uint32_t key) { return clipboardKey(key); });
    ASSERT_TRUE(screen_.open());
    ASSERT_TRUE(host_->pumpUntil([this] { return screen_.findWindow(kTitle, where_); }))
        << "the window never showed";
    ASSERT_TRUE(screen_.parkPointerOff(where_)) << "the window covers the screen's far corner";
  }

  void TearDown() override {
    manager_->keySource = nullptr;
    manager_->focusHook = nullptr;
    manager_->setFocus(nullptr);
    host_.reset();
    orvix::kernel::SetInternalCodePage(savedCodePage_);
    GuiTest::TearDown();
  }

  bool clipboardKey(uint32_t key) {
    if (!manager_->isKeyDown(kCtrlLeft) && !manager_->isKeyDown(kCtrlRight)) return false;
    if (key != kKeyC && key != kKeyV && key != kKeyX) return false;
    ClipboardEdit* edit = GUIEditClipboard::forFocus(manager_.get());
    if (edit == nullptr) return true;
    if (key == kKeyC) {
      const std::u16string selected = edit->selectedText();
      if (!selected.empty()) platform::window::setClipboardText(selected);
    } else if (key == kKeyX && edit->acceptsInput()) {
      const std::u16string removed = edit->removeSelection();
      if (!removed.empty()) platform::window::setClipboardText(removed);
    } else if (key == kKeyV && edit->acceptsInput()) {
      std::u16string text;
      if (platform::window::getClipboardText(&text) && !text.empty()) edit->insertText(text);
    }
    return true;
  }

  void clickAt(int x, int y) {
    screen_.moveTo(where_.x + x, where_.y + y);
    screen_.button(true);
    screen_.button(false);
    host_->pumpUntil([this] { return manager_->getCapture() == nullptr && manager_->hasEvents(); });
  }

  // A key pressed and released through XTest, with modifiers held around
  // it. The window reads the modifiers' state when it handles the key, so
  // each modifier is seen held before the key goes down, and the key is
  // answered before the modifiers go up.
  void press(KeySym key, std::initializer_list<KeySym> held = {}) {
    for (KeySym modifier : held) {
      screen_.key(modifier, true);
      const bool shift = modifier == XK_Shift_L || modifier == XK_Shift_R;
      EXPECT_TRUE(host_->pumpUntil([&] {
        return shift ? manager_->isKeyDown(115) || manager_->isKeyDown(116)
                     : manager_->isKeyDown(kCtrlLeft) || manager_->isKeyDown(kCtrlRight);
      })) << "the modifier never showed as held";
    }
    const size_t answered = host_->keyAnswers().size();
    screen_.key(key, true);
    screen_.key(key, false);
    EXPECT_TRUE(host_->pumpUntil([&] { return host_->keyAnswers().size() > answered; }))
        << "the key never arrived";
    for (KeySym modifier : held) screen_.key(modifier, false);
    host_->pumpUntil([&] {
      return !manager_->isKeyDown(115) && !manager_->isKeyDown(116) &&
             !manager_->isKeyDown(kCtrlLeft) && !manager_->isKeyDown(kCtrlRight);
    });
  }

  static std::u16string text(GUI_edit* edit) {
    edit->prepareCaption();
    return edit->getCaptionW();
  }

  // A focused edit box, clicked into through XTest.
  orvix::utils::AutoRef<GUI_edit> focusedBox(const char* name, int32_t y) {
    auto edit = make<GUI_edit>("edit", {20, y, 200, 24}, nullptr, 3, name);
    clickAt(60, y + 12);
    EXPECT_TRUE(host_->pumpUntil([&] { return manager_->getFocus() == edit.get(); }))
        << "the click never gave the box the focus";
    return edit;
  }

  std::unique_ptr<GuiTestHost> host_;
  orvix::test::ScreenReader screen_;
  ScreenRect where_;
  int savedCodePage_ = 936;
};

TEST_F(EditScreen, TypingEditingAndTheClipboard) {
  auto first = focusedBox("typed", 20);
  press(XK_a);
  press(XK_b);
  press(XK_c);
  ASSERT_TRUE(host_->pumpUntil([&] { return text(first.get()) == u"abc"; }))
      << "typed: " << std::string(text(first.get()).begin(), text(first.get()).end());
  press(XK_BackSpace);
  ASSERT_TRUE(host_->pumpUntil([&] { return text(first.get()) == u"ab"; }));
  press(XK_Left, {XK_Shift_L});
  ASSERT_TRUE(host_->pumpUntil([&] { return first->getSelectedText() == u"b"; }));
  press(XK_a, {XK_Control_L});
  ASSERT_TRUE(host_->pumpUntil([&] { return first->getSelectedText() == u"ab"; }));
  EXPECT_EQ(text(first.get()), u"ab") << "Ctrl+A typed no letter";
  press(XK_c, {XK_Control_L});
  std::u16string clipboard;
  ASSERT_TRUE(host_->pumpUntil([&] {
    return platform::window::getClipboardText(&clipboard) && clipboard == u"ab";
  })) << "the copy never reached the clipboard";

  auto second = focusedBox("pasted", 80);
  press(XK_v, {XK_Control_R});
  ASSERT_TRUE(host_->pumpUntil([&] { return text(second.get()) == u"ab"; }))
      << "the paste never arrived";
  EXPECT_EQ(text(first.get()), u"ab");
}

TEST_F(EditScreen, ChineseTextInputArrivesAsTwoElements) {
  struct Case {
    int codePage;
    std::string narrow;
  };
  const Case cases[] = {{936, "\xD6\xD0\xCE\xC4"}, {65001, "\xE4\xB8\xAD\xE6\x96\x87"}};
  auto edit = focusedBox("chinese", 20);
  for (const Case& c : cases) {
    orvix::kernel::SetInternalCodePage(c.codePage);
    edit->setCaption(u"");
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = host_->window().GetWindowId();
    std::strcpy(event.text.text, "\xE4\xB8\xAD\xE6\x96\x87");
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    ASSERT_TRUE(host_->pumpUntil([&] { return edit->length() == 2; })) << c.codePage;
    EXPECT_EQ(text(edit.get()), u"\u4e2d\u6587");
    EXPECT_EQ(edit->lines()[0].chars.size(), 3u) << "two characters and the end";
    edit->prepareCaption();
    EXPECT_EQ(edit->getCaption(), c.narrow) << c.codePage;
  }
}

}  // namespace edit_screen_tests
