// The server's title messages: a title gained (430: its bit, event 6, the
// lists again; 255 logged and refused), a title lost (390: the scripts
// told first, the bit cleared, "TITLE_DEL" for a name of 2 bytes or more)
// and the title worn (389: the user's attributes, widget, buff entry, hint
// and head title; another player's head title), each refused whole when
// short; and the lists the titles make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "client/hud/common/buffer_dialog.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "title_fixture.h"

namespace client::dialogs::test {
namespace {

using TitleMessagesTest = TitleTest;
using cvgame::msg::TitleAdd;
using cvgame::msg::TitleDel;
using cvgame::msg::TitleSelect;

std::vector<uint8_t> ownedList(CDlgEquip& equip) { return equip.ownedTitleList(); }

// Compares addresses, not buff ids, so only this very entry counts, whatever title it shows. The
// bar is looked up and not created; while there is none, nothing is listed.
bool listed(const TitleBuff& entry) {
  const client::hud::DlgBuffer* bar = client::hud::DlgBuffer::existing();
  if (bar == nullptr) return false;
  for (const client::hud::BuffData* buff : bar->listed())
    if (buff == &entry) return true;
  return false;
}

TEST_F(TitleMessagesTest, AGainedTitleIsOwnedRaisesItsEventAndFillsTheLists) {
  own({kSage});
  EXPECT_EQ(deliver(&CDlgEquip::addTitle, Encoded(TitleAdd{.title = kHero})), 0);
  EXPECT_TRUE(equip().checkTitle(kHero, false));
  // The event waits in the dispatcher's queue until takeTitleEvents() dispatches it. It carries
  // the title's id first and 0 second.
  EXPECT_EQ(takeTitleEvents(), std::vector<std::string>{"3 0"});
  // The entry 255 for no title leads, then the ids rise: the new title 3 comes before title 5,
  // which was owned earlier.
  EXPECT_EQ(ownedList(equip()), (std::vector<uint8_t>{255, kHero, kSage}));
  EXPECT_EQ(takeCalls(), "list 3=Hero,5=Sage worn 255");
  // Gaining a title does not put it on: the head title stays at none.
  EXPECT_EQ(user_->_cPrefixKind, CDlgEquip::kNoTitle);
}

TEST_F(TitleMessagesTest, AGainedTitleOf255IsLoggedAndChangesNothing) {
  own({kSage});
  // A copy of the record's raw bytes, so that a change to a field this test does not name would
  // show as well.
  const std::string before(reinterpret_cast<const char*>(&record()), sizeof(zephrin::PlayerData));
  EXPECT_EQ(deliver(&CDlgEquip::addTitle, Encoded(TitleAdd{.title = 255})), -1);
  EXPECT_EQ(errorLines("[CDlgEquip::addTitle]invalid title index 255."), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record()), sizeof(zephrin::PlayerData)),
            before);
  EXPECT_TRUE(takeTitleEvents().empty());
  EXPECT_EQ(takeCalls(), "");
}

TEST_F(TitleMessagesTest, ALostTitleTellsTheScriptsFirstAndHintsItsName) {
  struct Case {
    uint8_t title;
    std::string calls;
    std::vector<std::string> hints;
  } cases[] = {
      {kHero, "delete 3, list 5=Sage worn 255", {"TITLE_DEL Hero"}},
      // Owned but nameless in the lists, and no hint of its loss.
      {kShortName, "delete 7, list 3=Hero,5=Sage worn 255", {}},
  };
  for (const Case& c : cases) {
    // Widened to int because a uint8_t is streamed as a character, and title 3 would print as a
    // control code.
    SCOPED_TRACE(int{c.title});
    // Each case starts from all three titles again, since the case before has cleared one bit.
    own({kHero, kSage, kShortName});
    EXPECT_EQ(deliver(&CDlgEquip::delTitle, Encoded(TitleDel{.title = c.title})), 0);
    EXPECT_FALSE(equip().checkTitle(c.title, false));
    EXPECT_EQ(takeCalls(), c.calls);
    EXPECT_EQ(takeHints(), c.hints);
  }
  // The refusal comes before the scripts are told: no "delete 255" is noted below, and the lists
  // are not made again.
  EXPECT_EQ(deliver(&CDlgEquip::delTitle, Encoded(TitleDel{.title = 255})), -1);
  EXPECT_EQ(errorLines("[CDlgEquip::delTitle]invalid title index 255."), 1u);
  EXPECT_EQ(takeCalls(), "");
}

TEST_F(TitleMessagesTest, TheListHoldsNoneFirstAndTheNamedOwnedTitles) {
  own({kShortName, kSage, kLast, 9}, kSage);
  // A title needs an owned bit, a row in the table and a name of at least two bytes to be listed.
  // Of the four owned here, 5 and 254 pass. The same call also sets the user's head title from the
  // worn one.
  equip().refreshTitle();
  // Title 9 is not in the table and title 7's name is one byte.
  EXPECT_EQ(ownedList(equip()), (std::vector<uint8_t>{255, kSage, kLast}));
  EXPECT_EQ(takeCalls(), "list 5=Sage,254=Last worn 5");
  EXPECT_EQ(user_->_cPrefixKind, kSage);
}

TEST_F(TitleMessagesTest, WearingATitleChangesTheUsersAttributesBuffAndHeadTitle) {
  own({kHero}, CDlgEquip::kNoTitle);
  const Bytes wear = Encoded(TitleSelect{.player = kUserMpid, .title = kHero});
  EXPECT_EQ(deliver(&CDlgEquip::onA2CTitleSelect, wear), 0);
  EXPECT_EQ(record().cTitle, kHero);
  // The order matters in this string: the attributes are added first, then the widget is told the
  // new id.
  EXPECT_EQ(takeCalls(), "pro true 3 2 7 5, widget 3");
  EXPECT_EQ(takeHints(), std::vector<std::string>{"TITLE_USE_HINT Hero"});
  EXPECT_TRUE(listed(equip().titleBuff()));
  EXPECT_EQ(equip().titleBuff().getIcon(), kHeroBuff);
  EXPECT_EQ(user_->_cPrefixKind, kHero);
  orvix::engine::SuPrompt tooltip;
  EXPECT_TRUE(equip().titleBuff().describe(tooltip));
  // Stops the test here if there are no lines, because front() on an empty list is undefined.
  ASSERT_FALSE(tooltip.lines.empty());
  EXPECT_EQ(tooltip.lines.front().text, u"Hero");

  // Wearing the next: the bar keeps its one entry, with the new buff id.
  own({kHero, kSage}, kHero);
  EXPECT_EQ(deliver(&CDlgEquip::onA2CTitleSelect,
                    Encoded(TitleSelect{.player = kUserMpid, .title = kSage})),
            0);
  // Hero's attributes are taken off with the same numbers that added them, only with false. Sage
  // has none in the table, so no "pro true" follows.
  EXPECT_EQ(takeCalls(), "pro false 3 2 7 5, widget 5");
  EXPECT_EQ(equip().titleBuff().buffId(), kSageBuff);
  EXPECT_EQ(client::hud::DlgBuffer::existing()->listed().size(), 1u);
  // Drops the hint of this change, so that the check after taking the title off sees only its own.
  takeHints();

  EXPECT_EQ(deliver(&CDlgEquip::onA2CTitleSelect,
                    Encoded(TitleSelect{.player = kUserMpid, .title = 255})),
            0);
  EXPECT_EQ(record().cTitle, 255);
  // No "pro" call this time: the title coming off is Sage, which added nothing.
  EXPECT_EQ(takeCalls(), "widget 255");
  EXPECT_EQ(takeHints(), std::vector<std::string>{"TITLE_UNUSE_HINT"});
  EXPECT_FALSE(listed(equip().titleBuff()));
  EXPECT_EQ(user_->_cPrefixKind, 255);
  // With no title worn, the entry has nothing to describe and says so by returning false.
  EXPECT_FALSE(equip().titleBuff().describe(tooltip));
}

TEST_F(TitleMessagesTest, AnotherPlayersTitleGoesOverItsHeadOnly) {
  // The user wears a different title from the one the message brings, so a handler that mixed up
  // the two players would change the record and fail below.
  own({kHero}, kHero);
  EXPECT_EQ(deliver(&CDlgEquip::onA2CTitleSelect,
                    Encoded(TitleSelect{.player = kOtherMpid, .title = kSage})),
            0);
  client::characters::CClientCharPlayer* other =
      game_->LookupPlayer(orvix::kernel::bxMPID{kOtherId});
  // Must stop the test when the player is not found, since the next line dereferences the pointer.
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->_cPrefixKind, kSage);
  EXPECT_EQ(record().cTitle, kHero);
  EXPECT_EQ(takeCalls(), "");
  EXPECT_TRUE(takeHints().empty());
  // A player the game does not know.
  EXPECT_EQ(deliver(&CDlgEquip::onA2CTitleSelect,
                    Encoded(TitleSelect{.player = {{99, 1}}, .title = kSage})),
            -1);
}

TEST_F(TitleMessagesTest, AShortMessageIsRefusedWhole) {
  own({kHero}, CDlgEquip::kNoTitle);
  // The first two bytes are the message id, low byte first: 0x185 is 389, 0x186 is 390 and 0x1AE
  // is 430. The last two messages end right after it, so they name no title at all.
  struct Case {
    int32_t (CDlgEquip::*handler)(const uint8_t*, uint32_t);
    Bytes message;
  } cases[] = {
      {&CDlgEquip::onA2CTitleSelect, {0x85, 1, 7, 0, 0, 0, 1, 0, 0, 0}},
      {&CDlgEquip::delTitle, {0x86, 1}},
      {&CDlgEquip::addTitle, {0xAE, 1}},
  };
  const std::string before(reinterpret_cast<const char*>(&record()), sizeof(zephrin::PlayerData));
  for (const Case& c : cases) EXPECT_EQ(deliver(c.handler, c.message), -1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record()), sizeof(zephrin::PlayerData)),
            before);
  EXPECT_EQ(takeCalls(), "");
  // One line for each of the three refused messages.
  EXPECT_EQ(logLines("bad length"), 3);
}

TEST_F(TitleMessagesTest, TheTitleEntryLeavesTheBarWithTheDialog) {
  own({kHero}, CDlgEquip::kNoTitle);
  deliver(&CDlgEquip::onA2CTitleSelect, Encoded(TitleSelect{.player = kUserMpid, .title = kHero}));
  // Makes sure the entry is on the bar first; otherwise the empty list at the end would prove
  // nothing.
  ASSERT_EQ(client::hud::DlgBuffer::existing()->listed().size(), 1u);
  CDlgEquip::destroy();
  // The bar is a dialog of its own and is still there after the equipment dialog has gone; only
  // the title's entry must have left it.
  EXPECT_TRUE(client::hud::DlgBuffer::existing()->listed().empty());
}

TEST_F(TitleMessagesTest, TheTitleMessagesReachTheDialogThroughTheTable) {
  cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  // The rows are linked for this test only. The link and the listener are global state, so both
  // are undone at the end, or later tests would run with them.
  LinkEquipMessages(true);
  own({}, CDlgEquip::kNoTitle);
  // Takes the same path as a received message: the id from the first two bytes (0xAE and 1 give
  // 430), then the row for it, then the handler. EXPECT_NE does not stop the test, so the return
  // repeats the null check before using the row.
  const auto process = [](const Bytes& message) {
    const uint16_t id = static_cast<uint16_t>(message[0] | message[1] << 8);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    EXPECT_NE(row, nullptr) << id;
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, message.data(),
                                                          static_cast<uint32_t>(message.size()));
  };
  EXPECT_TRUE(process(Encoded(TitleAdd{.title = kSage})));
  EXPECT_TRUE(process(Encoded(TitleSelect{.player = kUserMpid, .title = kSage})));
  EXPECT_EQ(record().cTitle, kSage);
  EXPECT_TRUE(process(Encoded(TitleDel{.title = kSage})));
  EXPECT_FALSE(equip().checkTitle(kSage, false));
  // The handler's -1 for title 255 comes out of the table as false.
  EXPECT_FALSE(process(Encoded(TitleAdd{.title = 255})));
  LinkEquipMessages(false);
  cvgame::handlers::setScriptListeners(nullptr);
}

}  // namespace
}  // namespace client::dialogs::test
