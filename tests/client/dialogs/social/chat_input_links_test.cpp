// The chat input's links through the box's own change notices: a reset
// drops them with the text, and a face appended behind a link leaves the
// link where it stands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chat_input_fixture.h"
#include "client/data/mob_db.h"
#include "client/dialogs/social/dlg_chat_face.h"

namespace client::dialogs::test {
namespace {

// The monster the pet link names ("[Wolf]", six characters).
constexpr uint32_t kWolf = 5;

class ChatInputLinksTest : public ChatInputTest {
 public:
  void SetUp() override {
    ChatInputTest::SetUp();
    writeData("mob.xml", "<root><mobbase id=\"5\" name=\"Wolf\"/></root>");
    // The face as the emoticon panel's tests have it: the rich-text log's
    // face table is the process's, so every test gives a code one form.
    writeData("face.xml",
              "<root><face id=\"11\" str=\"smile\" file=\"face/smile.png\" "
              "uv=\"0.5,0.25,0.75,1\" width=\"24\" height=\"20\"/></root>");
    cvdata::CMobDB::instance() = cvdata::CMobDB();
  }
  void TearDown() override {
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    ChatInputTest::TearDown();
  }
  static ChatLinkManager& links() { return ChatLinkManager::instance(); }
  // Text typed at the caret, as the keyboard types it.
  void typeAtCaret(const char* text) { edit()->insertTextMB(text); }
  void addWolf() {
    PetLinkRecord record{};
    std::memcpy(record.data(), &kWolf, sizeof kWolf);
    ASSERT_TRUE(links().addPetLink(edit(), record));
  }
};

TEST_F(ChatInputLinksTest, AResetDropsTheBoxsLinksWithItsText) {
  chat().activateInput();
  typeAtCaret("see ");
  ASSERT_NO_FATAL_FAILURE(addWolf());
  ASSERT_EQ(links().editLinks().size(), 1u);
  chat().reset();
  EXPECT_EQ(editText(), "");
  EXPECT_TRUE(links().editLinks().empty());
  EXPECT_EQ(links().petPayloadsInUse(), 0u);
  // The next line goes out whole.
  chat().activateInput();
  typeAtCaret("hello");
  EXPECT_TRUE(chat().onEnterKey(13, 13));
  ASSERT_EQ(chatRequests.size(), 1u);
  EXPECT_EQ(chatRequests[0].linkContent, "hello");
}

TEST_F(ChatInputLinksTest, AFaceAppendedBehindALinkLeavesTheLinkInPlace) {
  chat().activateInput();
  typeAtCaret("look ");
  ASSERT_NO_FATAL_FAILURE(addWolf());
  edit()->setCursor(0, 0, false);
  links().onEditCaretMoved(edit());
  typeAtCaret("hey ");
  ASSERT_EQ(links().editLinks().front().pos, 9);
  CDlgChatFace& panel = *CDlgChatFace::Instance();
  panel.showFor(edit(), true);
  EXPECT_EQ(sendEvent(panel, orvix::engine::kEventClick, panel.findCtrl("chatface.cell.icon"), 0),
            2);
  EXPECT_EQ(editText(), "hey look [Wolf]#smile");
  EXPECT_EQ(links().editLinks().front().pos, 9);
  typeAtCaret("!");
  EXPECT_EQ(links().editLinks().front().pos, 9) << "typing behind the face leaves the link";
  EXPECT_TRUE(chat().onEnterKey(13, 13));
  ASSERT_EQ(chatRequests.size(), 1u);
  EXPECT_EQ(chatRequests[0].linkContent, "hey look #smile!");
}

}  // namespace
}  // namespace client::dialogs::test
