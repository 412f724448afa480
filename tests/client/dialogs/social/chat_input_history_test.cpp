// The chat input's history of sent lines: its order and size, and the
// browsing with Up and Down while the edit box has the focus.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "chat_input_fixture.h"

namespace client::dialogs::test {
namespace {

// Fills the history through addHistory() and walks it with ProcessKeyUp(), reading the edit box
// after each key. The newest line stands at the front, and a cursor of -1 means that nobody is
// browsing. Adding a line sets the cursor back to -1, which lets several walks share one filled
// history.
constexpr uint32_t kChatKeyUp = 88;
constexpr uint32_t kChatKeyDown = 89;

class ChatInputHistoryTest : public ChatInputTest {
 public:
  // The history "one" (oldest) .. "three" (newest), the input focused.
  void fillThree() {
    for (const char* line : {"one", "two", "three"}) chat().addHistory(line);
    chat().activateInput();
  }
  // The edit box's text after each key.
  std::vector<std::string> browse(const std::vector<uint32_t>& keys) {
    std::vector<std::string> shown;
    for (uint32_t key : keys) {
      EXPECT_EQ(chat().ProcessKeyUp(key), 0) << "browsing never takes the key";
      shown.push_back(editText());
    }
    return shown;
  }
};

TEST_F(ChatInputHistoryTest, ARepeatedLineMovesToTheFrontAndTheEleventhPushesOneOut) {
  chat().addHistory("a");
  chat().addHistory("b");
  chat().addHistory("a");
  EXPECT_EQ(chat().history(), (std::list<std::string>{"a", "b"}));
  // The list holds a and b, so line0 to line7 fill it to ten. line8 then pushes out b at the back
  // and line9 pushes out a, which leaves line0 as the oldest.
  for (int i = 0; i < 10; ++i) chat().addHistory(("line" + std::to_string(i)).c_str());
  ASSERT_EQ(chat().history().size(), 10u);
  EXPECT_EQ(chat().history().front(), "line9");
  EXPECT_EQ(chat().history().back(), "line0") << "a and b went out, oldest first";
}

TEST_F(ChatInputHistoryTest, UpAndDownWalkTheEntriesAndWrap) {
  struct Case {
    std::vector<uint32_t> keys;
    std::vector<std::string> shown;
  };
  // From idle, Up starts at the newest line and goes to older ones, while Down starts at the
  // oldest. Both wrap: in the third case Up shows "three", and Down from the newest goes round to
  // "one".
  const Case cases[] = {
      {{kChatKeyUp, kChatKeyUp, kChatKeyUp, kChatKeyUp}, {"three", "two", "one", "three"}},
      {{kChatKeyDown, kChatKeyDown, kChatKeyDown, kChatKeyDown}, {"one", "two", "three", "one"}},
      {{kChatKeyUp, kChatKeyDown}, {"three", "one"}},
      {{kChatKeyUp, kChatKeyUp, kChatKeyDown}, {"three", "two", "three"}},
  };
  fillThree();
  for (const Case& c : cases) {
    chat().addHistory("three");  // back to idle, the order kept
    EXPECT_EQ(chat().historyCursor(), -1);
    EXPECT_EQ(browse(c.keys), c.shown);
  }
}

TEST_F(ChatInputHistoryTest, BrowsingNeedsTheFocusAndAnEntry) {
  chat().activateInput();
  EXPECT_EQ(chat().ProcessKeyUp(kChatKeyUp), 0);
  EXPECT_EQ(chat().historyCursor(), -1) << "an empty history";
  // The history now has entries, so only the missing focus can keep the cursor at -1.
  fillThree();
  root_->setFocus(nullptr);
  chat().ProcessKeyUp(kChatKeyUp);
  EXPECT_EQ(chat().historyCursor(), -1) << "no focus";
  EXPECT_EQ(editText(), "");
  chat().activateInput();
  chat().ProcessKeyUp(90);
  EXPECT_EQ(chat().historyCursor(), -1) << "another key";
}

TEST_F(ChatInputHistoryTest, AnEntryReplacesTheTypedTextAndItsLinks) {
  fillThree();
  edit()->setCaption("half typed");
  chat().ProcessKeyUp(kChatKeyUp);
  EXPECT_EQ(editText(), "three");
  EXPECT_TRUE(ChatLinkManager::instance().editLinks().empty());
}

}  // namespace
}  // namespace client::dialogs::test
