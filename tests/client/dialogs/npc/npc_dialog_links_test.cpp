// The NPC dialog's links: a link's value read as atoi reads it within the
// 32-bit range, and each value routed by its low and high words and the
// contact to the game's NPC page, the contact again, the close, a service
// menu or a task widget.
#include <climits>

#include "npc_dialog_fixture.h"

namespace client::dialogs::test {
namespace {

struct ValueCase {
  const char* text;
  int32_t value;
};

TEST(NpcLinkValue, ReadsAsAtoiWithinThe32BitRange) {
  const ValueCase cases[] = {
      {"12", 12},
      {"  +65535", 65535},
      {"-1", -1},
      {"\t42abc", 42},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"99999999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999999", INT32_MIN},
      {"000000000000000000000000007", 7},
  };
  for (const ValueCase& c : cases) EXPECT_EQ(ReadLinkValue(c.text), c.value) << c.text;
  EXPECT_EQ(ReadLinkValue(nullptr), 0);
}

// A clicked link at a contact of the type with an NPC of the NPC type:
// what the peers saw, the requests (id and length), whether the dialog is
// still shown and the contact still held.
struct LinkCase {
  const char* link;
  uint8_t contact;
  uint32_t npcType;
  std::vector<std::string> seen;
  std::vector<std::string> requests;
  bool shown;
  bool contactKept;
};

class NpcLinkTest : public NpcDialogTest {
 protected:
  // The requests as "id length".
  std::vector<std::string> requestHeads() {
    std::vector<std::string> out;
    for (const std::vector<uint8_t>& bytes : requests())
      out.push_back(std::to_string(bytes[0] | (bytes[1] << 8)) + " " +
                    std::to_string(bytes.size()));
    connection_.requests.clear();
    return out;
  }
};

TEST_F(NpcLinkTest, EachValueGoesWhereItsWordsAndTheContactSay) {
  const LinkCase cases[] = {
      // -1 hides and contacts the NPC again (a trader: request 246).
      {"-1", 0, 13, {}, {"246 12"}, false, true},
      // 65535 asks the game for the NPC page again.
      {"65535", 0, 13, {"page 77 1"}, {}, true, true},
      // No number, or 0: the conversation closes and the contact ends.
      {"goodbye", 0, 13, {}, {"254 10"}, false, false},
      {"0", 1, 0, {}, {"254 10"}, false, false},
      // 1 at an NPC contacts it again instead of a service menu.
      {"1", 0, 18, {}, {"246 12"}, false, true},
      // A value an item NPC does not list does nothing at all.
      {"99", 0, 18, {}, {}, true, true},
      // An NPC type without menus, and a contact without an NPC: the task
      // scripts with widget 0.
      {"99", 0, 13, {"widgetDoExe 99 0"}, {}, true, true},
      {"99", 1, 0, {"widgetDoExe 99 0"}, {}, true, true},
      {"  12abc", 0, 13, {"widgetDoExe 12 0"}, {}, true, true},
      // A contact type of neither kind does nothing.
      {"99", 2, 13, {}, {}, true, true},
      // A high word: task and widget (the widget sign-extended).
      {"65537", 0, 18, {"widgetDoExe 1 1"}, {}, true, true},
      {"-65535", 0, 13, {"widgetDoExe 1 -1"}, {}, true, true},
      // Low word 0xFFFF with another high word is refused.
      {"196607", 0, 13, {}, {}, true, true},
      // A digit run past the 32-bit range is the largest value (low word
      // 0xFFFF, high 0x7FFF: refused), not -1 (which would re-contact).
      {"99999999999999999999", 0, 13, {}, {}, true, true},
      {"-99999999999999999999", 0, 13, {"widgetDoExe 0 -32768"}, {}, true, true},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(std::string(c.link) + " at contact " + std::to_string(c.contact) + ", NPC type " +
                 std::to_string(c.npcType));
    contactNpc(c.npcType);
    user_->_cContactType = c.contact;
    shown();
    takeSeen();
    connection_.requests.clear();
    EXPECT_EQ(click(c.link), 2);
    EXPECT_EQ(takeSeen(), c.seen);
    EXPECT_EQ(requestHeads(), c.requests);
    EXPECT_EQ(CDlgNPC::isShow(), c.shown);
    EXPECT_EQ(user_->getCurrContactNPCMPID() != orvix::kernel::bxMPID{}, c.contactKept);
  }
}

TEST_F(NpcLinkTest, RefusedValuesAndContactsLogWhy) {
  contactNpc(13);
  shown();
  click("196607");
  EXPECT_EQ(errorLines("[CDlgNPC::ProcessMsg]: hypertext index(-1, 2) error!"), 1u);
  click("99999999999999999999");
  EXPECT_EQ(errorLines("[CDlgNPC::ProcessMsg]: hypertext index(-1, 32767) error!"), 1u);
  user_->_cContactType = 7;
  click("99");
  EXPECT_EQ(errorLines("[CDlgNPC::OnDlgNPCClickMenu]: contact type(7) error!"), 1u);
  user_->_cContactType = 0;
  runScript("widgetAnswer = false");
  click("99");
  EXPECT_EQ(errorLines("[CDlgNPC::OnDlgNPCClickMenu]: luaTaskWidgetDoExe_c return false!"), 1u);
}

TEST_F(NpcLinkTest, AContactWhoseNpcIsGoneIsLoggedAndNothingRuns) {
  contactNpc(13);
  shown();
  dropNpc();
  takeSeen();
  click("99");
  EXPECT_EQ(errorLines("[CDlgNPC::OnDlgNPCClickMenu]: CurrContactNPC not find!"), 1u);
  EXPECT_TRUE(takeSeen().empty());
  EXPECT_TRUE(CDlgNPC::isShow());
}

}  // namespace
}  // namespace client::dialogs::test
