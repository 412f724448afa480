// The clipboard as UTF-16 text over SDL's UTF-8 clipboard: text with
// Chinese characters, a character outside the basic plane and a line break
// round-trips through the X server's selection, a lone surrogate goes in
// as "?", and UTF-8 text set directly reads back converted.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/window.h"

namespace clipboard_tests {

namespace pw = platform::window;

TEST(Clipboard, Utf16TextRoundTrips) {
  // The clipboard belongs to a window of the program.
  auto window = pw::Window::create("clipboard", 0, 0, 32, 32, pw::kHidden);
  ASSERT_NE(window, nullptr);
  const std::vector<std::u16string> texts = {u"abc", u"\u4e2d\u6587 text", u"a\U0001F600b",
                                             u"line\r\nbreak"};
  for (const std::u16string& text : texts) {
    ASSERT_TRUE(pw::setClipboardText(text));
    std::u16string read = u"stale";
    ASSERT_TRUE(pw::getClipboardText(&read));
    EXPECT_EQ(read, text);
  }
  ASSERT_TRUE(pw::setClipboardText(std::u16string(1, static_cast<char16_t>(0xD800)) + u"x"));
  std::u16string read;
  ASSERT_TRUE(pw::getClipboardText(&read));
  EXPECT_EQ(read, u"?x") << "a lone surrogate is no text";
  ASSERT_EQ(SDL_SetClipboardText("\xE4\xB8\xAD"), 0);
  ASSERT_TRUE(pw::getClipboardText(&read));
  EXPECT_EQ(read, u"\u4e2d");
  EXPECT_FALSE(pw::getClipboardText(nullptr));
}

}  // namespace clipboard_tests
