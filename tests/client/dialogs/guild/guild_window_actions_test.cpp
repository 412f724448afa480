// The guild window's buttons: what the own rank, the selected member's
// rank and the own row allow, the requests (or hints) of promote, demote,
// kick and leave, the invitation box by name and by id, founding a guild,
// and the double click to a private line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/guild/guild_window_fixture.h"
#include "client/dialogs/social/chat_input_fixture.h"
#include "client/hud/common/input_box.h"
#include "orvix/engine/gui/gui_edit.h"

namespace client::dialogs::guild_window_test {
namespace {

using Lines = std::vector<std::string>;

// The button states one selection must give. promote is read from guild.button.advance and demote
// from guild.button.reduce. delCaption is kept beside del because that one button serves both
// kicking another member and leaving, and only its caption tells which.
struct Expected {
  bool manage, add, del;
  const char* delCaption;
  bool promote, demote;
};

// Each case joins a fresh guild of two, selects one of them through refreshMemberList and reads
// the buttons without clicking any. The port's own id is 1, so the member with id 1 makes the own
// row.
TEST_F(GuildWindowTest, TheOwnRankTheMembersRankAndTheOwnRowSetTheButtons) {
  // The promote column follows the rank the member would get: a vice chairman (4) may raise rank 2
  // to 3, but not rank 3 to 4, while the chairman (5) may raise 3 to 4 and has nowhere to raise a
  // 4. Demote is off for rank 0, which has no rank below it, and for a viewer of rank 3 or 0. On
  // the own row both are off.
  const struct {
    const char* name;
    uint8_t self, member;
    bool ownRow;
    Expected buttons;
  } cases[] = {
      {"chairman on a member", 5, 0, false, {true, true, true, "GUILD_KICK", true, false}},
      {"chairman on rank 3", 5, 3, false, {true, true, true, "GUILD_KICK", true, true}},
      {"chairman on the vice", 5, 4, false, {true, true, true, "GUILD_KICK", false, true}},
      {"vice on rank 2", 4, 2, false, {false, true, false, "GUILD_KICK", true, true}},
      {"vice on rank 3", 4, 3, false, {false, true, false, "GUILD_KICK", false, true}},
      {"officer on rank 0", 3, 0, false, {false, true, false, "GUILD_KICK", false, false}},
      {"member on rank 0", 0, 0, false, {false, false, false, "GUILD_KICK", false, false}},
      {"chairman on the own row", 5, 5, true, {true, true, true, "GUILD_QUIT", false, false}},
      {"member on the own row", 0, 0, true, {false, false, true, "GUILD_QUIT", false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    joinWith({{1, "Me", c.self}, {2, "Other", c.member}});
    // The row is looked up by name because the list is sorted by name, so the joining order does
    // not give the row.
    dialog().refreshMemberList(rowOf(c.ownRow ? "Me" : "Other"));
    EXPECT_EQ(enabled("guild.button.manage"), c.buttons.manage);
    EXPECT_EQ(enabled("guild.button.add"), c.buttons.add);
    EXPECT_EQ(enabled("guild.button.del"), c.buttons.del);
    EXPECT_EQ(control("guild.button.del")->getCaption(), c.buttons.delCaption);
    EXPECT_EQ(enabled("guild.button.advance"), c.buttons.promote);
    EXPECT_EQ(enabled("guild.button.reduce"), c.buttons.demote);
    // Leaves the guild so that the next case starts without this case's members and selection.
    copy().resetGuild();
  }
}

// The clicks are called on the dialog directly, so the rank checks inside them are tested even
// where the button would be disabled and could not be pressed.
TEST_F(GuildWindowTest, PromoteAndDemoteSendTheNewRankOrAHintAndRankZeroDisablesDemote) {
  const struct {
    const char* name;
    uint8_t self, member;
    bool withVice;
    const char* button;
    int rank;  // -1: nothing sent
    Lines lines;
  } cases[] = {
      {"vice promotes 2 to 3", 4, 2, false, "guild.button.advance", 3, {}},
      {"vice promotes 3", 4, 3, false, "guild.button.advance", -1, {"hint GUILD_ERROR_NORIGHT"}},
      {"chairman promotes 3 beside a vice",
       5,
       3,
       true,
       "guild.button.advance",
       -1,
       {"hint GUILD_VICECHAIRMAN_EXIST"}},
      {"chairman promotes 3 alone", 5, 3, false, "guild.button.advance", 4, {}},
      {"chairman demotes the vice", 5, 4, false, "guild.button.reduce", 3, {}},
      {"chairman demotes rank 0", 5, 0, false, "guild.button.reduce", -1, {}},
      {"rank 2 without rights demotes rank 0",
       2,
       0,
       false,
       "guild.button.reduce",
       -1,
       {"hint GUILD_ERROR_NORIGHT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Member> members = {{1, "Me", c.self}, {2, "Other", c.member}};
    // A third member of rank 4 takes the one vice chairman's place, which turns the chairman's
    // promotion of a rank 3 from a request into a hint.
    if (c.withVice) members.push_back({3, "Vice", 4});
    joinWith(members);
    dialog().refreshMemberList(rowOf("Other"));
    // The refresh already leaves this button off for a member of rank 0. Turning it on by hand
    // makes the later check of the disabled state depend on the clicks and not on the refresh.
    control("guild.button.reduce")->setEnable(true);
    // Promote is clicked in the demote cases too. It does not change the member's rank in the
    // copy, so demoting rank 0 afterwards still finds rank 0 and sends nothing.
    dialog().onClickPromoteMem();
    if (std::string(c.button) == "guild.button.reduce") {
      // Drops what the promote click above recorded, so that only the demote click is judged.
      port.sent.clear();
      port.calls.clear();
      dialog().onClickDemoteMem();
    }
    EXPECT_EQ(hints(), c.lines);
    if (c.rank < 0) {
      EXPECT_TRUE(port.sent.empty());
    } else {
      ASSERT_EQ(port.sent.size(), 1u);
      // The message id comes low byte first, so C8 01 is 0x01C8. Then follow the member's id 2 in
      // four bytes, also low byte first, and the new rank, not a step up or down: promoting rank 2
      // ends in 3.
      EXPECT_EQ(port.sent[0], (msg::Bytes{0xC8, 0x01, 2, 0, 0, 0, static_cast<uint8_t>(c.rank)}));
    }
    if (std::string(c.name) == "chairman demotes rank 0") {
      EXPECT_FALSE(enabled("guild.button.reduce"));
    }
    copy().resetGuild();
  }
  // Nothing selected: neither sends nor hints.
  joinWith({{1, "Me", 5}, {2, "Other", 0}});
  dialog().onClickPromoteMem();
  dialog().onClickDemoteMem();
  EXPECT_TRUE(port.sent.empty());
  EXPECT_TRUE(port.calls.empty());
}

// One handler, onClickLeave, serves both actions and the selected row decides between them:
// another member's row asks to kick, while the own row or no row means leaving.
TEST_F(GuildWindowTest, KickAsksWithTheNameAndLeaveNeedsAViceChairmanFromTheChairman) {
  joinWith({{1, "Me", 5}, {2, "Ash", 0}});
  // With -1 no row is selected, so the click counts as the chairman's own leaving. Ash has rank 0
  // and nobody has rank 4, hence the hint and no box.
  dialog().refreshMemberList(-1);
  dialog().onClickLeave();
  EXPECT_EQ(hints(), (Lines{"hint GUILD_NEED_VICECHAIRMAN"}));
  EXPECT_TRUE(port.boxes.empty());

  dialog().refreshMemberList(rowOf("Ash"));
  dialog().onClickLeave();
  ASSERT_EQ(port.boxes.size(), 1u);
  // The port's formatText joins the key and its arguments with a bar, so the text shows both which
  // string was asked for and that Ash's name went into it.
  EXPECT_EQ(port.boxes[0].text, "GUILD_KICKMEMBER_DLG_CONFIRM|Ash");
  EXPECT_EQ(port.boxes[0].style, 3);
  // Presses the box's first button by running the callback that the port kept.
  port.boxes[0].first();
  ASSERT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(port.sent[0], (msg::Bytes{0xC0, 0x01, 2, 0, 0, 0}));

  clear();
  // Ash now has rank 4, the vice chairman the chairman needs before leaving, so the same click
  // gets a confirmation box.
  joinWith({{1, "Me", 5}, {2, "Ash", 4}});
  dialog().refreshMemberList(rowOf("Me"));
  dialog().onClickLeave();
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, "GUILD_LEAVEGUILD_DLG_CONFIRM");
  port.boxes[0].first();
  ASSERT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(port.sent[0], (msg::Bytes{0xC4, 0x01, 1}));

  // Outside a guild the button does nothing.
  clear();
  copy().resetGuild();
  dialog().onClickLeave();
  EXPECT_TRUE(port.calls.empty());
}

// The shared input box is reused with new captions: its OK button submits the text as a name, and
// its cancel button submits it as an id and does not merely close the box.
TEST_F(GuildWindowTest, TheInvitationBoxSendsByNameOnItsFirstButtonAndByIdOnItsSecond) {
  joinWith({{1, "Me", 5}, {77, "Ash", 0}});
  const std::string name30(30, 'n');
  const struct {
    const char* name;
    const char* button;
    std::string text;
    // The size tells the two forms of the request apart: 34 bytes for the 30-byte name, 7 for the
    // id.
    size_t length;  // 0: nothing sent
    Lines lines;
  } cases[] = {
      {"30-byte name", "inputbox.button.ok", name30, 34, {}},
      {"31-byte name", "inputbox.button.ok", name30 + "n", 0, {"box 0 GUILD_ERROR_NAMETOOLONG"}},
      {"a member's name", "inputbox.button.ok", "Ash", 0, {"hint GUILDINVITE_ALREADY_JOINED|Ash "}},
      {"an id", "inputbox.button.cancel", "1234", 7, {}},
      {"id 0", "inputbox.button.cancel", "0", 0, {"box 0 GUILD_ERROR_IDILLEGAL"}},
      {"id abc", "inputbox.button.cancel", "abc", 0, {"box 0 GUILD_ERROR_IDILLEGAL"}},
      {"11 digits", "inputbox.button.cancel", "12345678901", 0, {"box 0 GUILD_ERROR_IDTOOLONG"}},
      {"a member's id",
       "inputbox.button.cancel",
       "77",
       0,
       {"hint GUILDINVITE_ALREADY_JOINED|ALREADY_JOIN_PLAYERDBID|77"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the click, since the cases share one guild and one port and would otherwise
    // count the previous case's request.
    clear();
    EXPECT_EQ(click("guild.button.add"), 2);
    hud::CInputBox* box = hud::CInputBox::existing();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isShow());
    EXPECT_EQ(box->findCtrl("inputbox.button.ok")->getCaption(), "GUILD_ADDMEMBER_DLG_NAME");
    EXPECT_EQ(box->findCtrl("inputbox.button.cancel")->getCaption(), "GUILD_ADDMEMBER_DLG_ID");
    box->findCtrl("inputbox.edit.input")->setCaption(c.text.c_str());
    // The press goes to the box's own ProcessMsg and not to the guild dialog, because the button
    // belongs to the box.
    orvix::engine::GUIEvent press = event(orvix::engine::kEventClick, box->findCtrl(c.button));
    box->ProcessMsg(&press);
    // The box closes after a refused text as well, so an error is reported by a separate box or
    // hint.
    EXPECT_FALSE(box->isShow());
    EXPECT_EQ(hints(), c.lines);
    if (c.length == 0) {
      EXPECT_TRUE(port.sent.empty());
      continue;
    }
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].size(), c.length);
    msg::GuildInviteRequest request;
    ASSERT_GE(msg::decode(port.sent[0].data(), port.sent[0].size(), request), 0);
    if (c.length == 7)
      EXPECT_EQ(request.id, 1234u);
    else
      EXPECT_EQ(request.nameText(), c.text);
  }
  // The add button closes a box that is open.
  click("guild.button.add");
  // The last case left the box closed, so the first click opens it and this second one closes it.
  click("guild.button.add");
  EXPECT_FALSE(hud::CInputBox::existing()->isShow());
}

// The recorded calls prove the order: neither the joined case nor the 31-byte name reaches the
// filter, while the empty name is put to the filter first and refused after it.
TEST_F(GuildWindowTest, FoundingAGuildChecksMembershipLengthFilterAndEmptinessInThatOrder) {
  const struct {
    const char* name;
    bool joined;
    std::string text;
    Lines lines;
    bool sent;
  } cases[] = {
      {"a new guild", false, "Pine", {"filter names Pine", "npc closed"}, true},
      {"already in one", true, "Pine", {"box 0 GUILD_ERROR_ALREADYJOIN"}, false},
      {"31 bytes", false, std::string(31, 'p'), {"box 0 GUILD_ERROR_NAMETOOLONG"}, false},
      {"filtered", false, "badword", {"filter names badword"}, false},
      {"empty", false, "", {"filter names ", "box 0 GUILD_ERROR_NAMEEMPTY"}, false},
  };
  // The port refuses this exact text only, so the other names pass its filter.
  port.refused = "badword";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    copy().resetGuild();
    if (c.joined) joinWith({{1, "Me", 5}});
    // Empties the record after the reset and the optional join, so that it holds only what
    // onCreateGuild causes.
    clear();
    dialog().onCreateGuild(c.text);
    // Compares the full record and not hints(), which would leave out the filter questions and the
    // closing of the NPC dialog.
    EXPECT_EQ(port.calls, c.lines);
    ASSERT_EQ(port.sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(port.sent[0].size(), 33u);
      msg::GuildCreateRequest request;
      ASSERT_GE(msg::decode(port.sent[0].data(), port.sent[0].size(), request), 0);
      EXPECT_EQ(request.nameText(), c.text);
    }
  }
}

TEST_F(GuildWindowTest, ADoubleClickOpensAPrivateLineOnlyToAnotherOnlineMember) {
  // The chat's layout has to be in place before the last double click, which creates the chat
  // dialog.
  writeLayout("chat.xml", client::dialogs::test::ChatLayout());
  joinWith({{1, "Me", 5}, {2, "Ash", 0}, {3, "Birch", 0, false}});
  dialog().refreshMemberList(-1);
  // Birch's offline row and the own row do nothing; the event is consumed.
  for (const char* name : {"Birch", "Me"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(send(orvix::engine::kEventDoubleClick, dialog().column(CDlgGuild::kLevel),
                   static_cast<uint32_t>(rowOf(name))),
              2);
    // A refused double click must not even create the chat. This is checked before Ash's turn,
    // since the chat exists from then on.
    EXPECT_FALSE(CDlgChat::isCreated());
  }
  EXPECT_EQ(send(orvix::engine::kEventDoubleClick, dialog().column(CDlgGuild::kJob),
                 static_cast<uint32_t>(rowOf("Ash"))),
            2);
  ASSERT_TRUE(CDlgChat::isCreated());
  EXPECT_EQ(CDlgChat::existing()->chatType(), CDlgGuild::kChatPrivate);
  EXPECT_EQ(CDlgChat::existing()->whisperTarget(), "Ash");
}

}  // namespace
}  // namespace client::dialogs::guild_window_test
