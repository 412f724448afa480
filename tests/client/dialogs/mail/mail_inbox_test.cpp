// The inbox: the list's order (unread first, each group by its order
// value), its pages and rows, the time texts with and without a payment,
// the expiry timer that starts with the list, the selection with its
// requests, the removal of a mail from the last page, the delete and
// return results with their least lengths, the keep-contact flag, the
// reader at the inbox's right edge and the inbox without each control.
#include <gtest/gtest.h>

#include "mail_fixture.h"

namespace client::dialogs::test {
namespace {

using Titles = std::vector<zephrin::CMailTitleData>;

// A missing cell, a missing overlay and a hidden overlay all give false, so false alone does not
// prove that the row holds an unread mail.
bool readMarkShown(const CDlgMailInbox& inbox, int row) {
  const orvix::engine::GUI_cell_data* item = inbox.cell()->getItemAt(row);
  return item != nullptr && item->getLockImage() != nullptr && item->getLockImage()->isShown();
}

Titles numbered(int count, uint8_t flags = 0) {
  Titles titles;
  // The order value falls as the id rises, 99 for mail 1 and 87 for mail 13, so the sorted list
  // runs in the order of the ids and a mail's index is its id less one.
  for (int i = 1; i <= count; ++i) titles.push_back(MailTitle(i, flags, 100 - i));
  return titles;
}

// (mails, action) -> page, page text, buttons, shown rows.
TEST_F(MailTest, PagesShowSixMailsWithTheirTextAndButtons) {
  struct Case {
    const char* what;
    int mails;
    int nextClicks;
    int previousClicks;
    int page;
    const char* text;
    bool buttons;
    int rows;
  };
  // The page is counted from 0 and its text from 1, so page 1 of thirteen mails reads "2 / 3". An
  // empty list still counts as one page. Both buttons are enabled as soon as there are two pages,
  // even on the first and the last, where a further click changes nothing.
  const Case cases[] = {
      {"none", 0, 0, 0, 0, "1 / 1", false, 0},
      {"six", 6, 1, 0, 0, "1 / 1", false, 6},
      {"seven", 7, 0, 0, 0, "1 / 2", true, 6},
      {"seven, next", 7, 1, 0, 1, "2 / 2", true, 1},
      {"seven, next past the end", 7, 3, 0, 1, "2 / 2", true, 1},
      {"thirteen, next twice, back once", 13, 2, 1, 1, "2 / 3", true, 6},
      {"seven, back at the first", 7, 0, 2, 0, "1 / 2", true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDlgMailInbox& inbox = receiveList(numbered(c.mails));
    for (int i = 0; i < c.nextClicks; ++i) click(inbox, inbox.rightButton());
    for (int i = 0; i < c.previousClicks; ++i) click(inbox, inbox.leftButton());
    EXPECT_EQ(inbox.page(), c.page);
    EXPECT_EQ(caption(inbox.pageLabel()), c.text);
    // The buttons are compared only when there are mails, so the test settles nothing about them
    // for an empty list.
    if (c.mails > 0) {
      EXPECT_EQ(inbox.leftButton()->isEnabled(), c.buttons);
      EXPECT_EQ(inbox.rightButton()->isEnabled(), c.buttons);
    }
    int rows = 0;
    for (int row = 0; row < CDlgMailInbox::kRows; ++row) {
      rows += inbox.rowShown(row);
      // A row is shown exactly when its cell holds an item, so the two can never disagree.
      EXPECT_EQ(inbox.cell()->getItemAt(row) != nullptr, inbox.rowShown(row)) << row;
      if (!inbox.rowShown(row)) {
        // Unused rows lose their names. With seven mails the second page has one row, and the
        // other five must not keep the names of the first page.
        EXPECT_EQ(caption(inbox.nameLabel(row)), "") << row;
      }
    }
    EXPECT_EQ(rows, c.rows);
  }
}

// (seconds, payment) -> time text and the payment controls.
TEST_F(MailTest, TheTimeLeftShowsDaysHoursOrMinutesByThePaymentDue) {
  struct Case {
    int32_t seconds;
    uint32_t payment;
    const char* text;
  };
  // From a full day on, the hours appear only with a payment due: 90000 seconds are one day and
  // one hour, shown as "1 days" without a payment. Below a day the payment makes no difference.
  // Remainders are cut and not rounded: 200000 less two days leaves 27200 seconds, which is 7
  // hours.
  const Case cases[] = {
      {86399, 0, "23 hours 59 minutes"},
      {86400, 0, "1 days"},
      {90000, 0, "1 days"},
      {90000, 500, "1 days 1 hours"},
      {86399, 500, "23 hours 59 minutes"},
      {200000, 7, "2 days 7 hours"},
      {59, 0, "0 hours 0 minutes"},
      {3660, 0, "1 hours 1 minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " " << c.payment);
    CDlgMailInbox& inbox = receiveList({MailTitle(1, 0, 0, c.seconds, 0, c.payment)});
    EXPECT_EQ(caption(inbox.timeLabel(0)), c.text);
    EXPECT_EQ(inbox.paymentText(0)->isShown(), c.payment != 0);
    EXPECT_EQ(inbox.paymentCaption(0)->isShown(), c.payment != 0);
  }
}

TEST_F(MailTest, UnreadMailsLeadAndEachGroupIsOrderedByItsValue) {
  const uint8_t unread = CDlgMailInbox::kUnread;
  CDlgMailInbox& inbox =
      receiveList({MailTitle(1, 0, 900), MailTitle(2, unread, 5), MailTitle(3, 0, 50),
                   MailTitle(4, unread, 70), MailTitle(5, unread, -3), MailTitle(6, 0, 900)});
  // The values are compared as signed numbers, the highest first, so the unread mails come as 70,
  // 5, -3. Mails 1 and 6 share the value 900 and stay in the order in which they arrived.
  EXPECT_EQ(listedIds(inbox), (std::vector<uint64_t>{4, 2, 5, 1, 6, 3}));
  EXPECT_TRUE(CDlgMailInbox::isShow());
  // The read mails show the lock overlay, the unread ones not.
  for (int row = 0; row < 6; ++row) EXPECT_EQ(readMarkShown(inbox, row), row >= 3) << row;
}

TEST_F(MailTest, TheIconNamesItemsMoneyOrAPlainMail) {
  // The first mail has both items and money and gets the icon of the items, so items are tested
  // before money. The falling order values keep the three mails in rows 0 to 2.
  receiveList({MailTitle(1, CDlgMailInbox::kHasItems, 3, 9999, 50), MailTitle(2, 0, 2, 9999, 50),
               MailTitle(3, 0, 1)});
  CDlgMailInbox& inbox = *CDlgMailInbox::Instance();
  EXPECT_EQ(inbox.icon(0), 3);
  EXPECT_EQ(inbox.icon(1), 4);
  EXPECT_EQ(inbox.icon(2), 5);
  for (int row = 0; row < 3; ++row) EXPECT_NE(inbox.cell()->getItemAt(row), nullptr) << row;
}

TEST_F(MailTest, TheListResultsErrorsAndMoreFlagHint) {
  struct Case {
    uint8_t result, more;
    const char* key;
  };
  // The last row has a successful result, so its hint comes from the flag for more mails and not
  // from an error.
  const Case cases[] = {
      {1, 0, "MAIL_INBOX_GET_MAIL_LIST_ERROR"},
      {2, 0, "MAIL_INBOX_GET_MAIL_LIST_UNKNOW_ERROR"},
      {0, 1, "MAILBOX_MORE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    hints.clear();
    receiveList(numbered(2), c.more, c.result);
    EXPECT_TRUE(hinted(c.key));
  }
}

// The list's arrival starts the timer: no time is lowered and no mail
// deleted until a minute has passed, then only the mails whose time has
// run out are deleted.
TEST_F(MailTest, TheExpiryStepWaitsForItsMinuteAndDeletesOnlyExpiredMails) {
  CDlgMailInbox& inbox =
      receiveList({MailTitle(1, 0, 3, 60), MailTitle(2, 0, 2, 61, 500), MailTitle(3, 0, 1, 30)});
  EXPECT_EQ(inbox.titles()[0].secondsLeft(), 60);
  EXPECT_TRUE(connection_.requests.empty());
  tick += CDlgMailInbox::kExpiryPeriodMs - 1;
  inbox.update(false);
  EXPECT_TRUE(connection_.requests.empty());
  EXPECT_EQ(inbox.titles()[1].secondsLeft(), 61);
  // The tick now stands one millisecond past the full period, where the update before stood one
  // short of it.
  tick += 2;
  inbox.update(false);
  EXPECT_EQ(inbox.titles()[0].secondsLeft(), 0);
  EXPECT_EQ(inbox.titles()[1].secondsLeft(), 1);
  // A time of exactly 0 counts as expired, so mail 1 is deleted along with mail 3, while mail 2
  // stays with its one second.
  EXPECT_EQ(requestedIds(mail_msg::kMailDelete), (std::vector<uint64_t>{1, 3}));
  // The next step waits another minute; a forced one does not.
  connection_.requests.clear();
  inbox.update(false);
  EXPECT_TRUE(connection_.requests.empty());
  inbox.update(true);
  // Mails 1 and 3 are asked for again, because a mail leaves the list with the server's result and
  // not with the request. Mail 2 has now run out as well.
  EXPECT_EQ(requestedIds(mail_msg::kMailDelete), (std::vector<uint64_t>{1, 2, 3}));
  // A time at the lowest number stays there.
  CDlgMailInbox& lowest = receiveList({MailTitle(9, 0, 0, INT32_MIN + 10)});
  lowest.update(true);
  // Taking 60 from a number only 10 above the lowest would overflow, so the time stops at the
  // lowest.
  EXPECT_EQ(lowest.titles()[0].secondsLeft(), INT32_MIN);
  // Through the game's dialog point while shown.
  int64_t answer = 0;
  EXPECT_TRUE(MailDialogCall("CDlgMailInbox", "shown", 0, answer));
  EXPECT_EQ(answer, 1);
}

TEST_F(MailTest, SelectingARowAsksForItsContentOnce) {
  CDlgMailInbox& inbox = receiveList(numbered(3));
  // Rows are counted from 0, so row 1 is the second mail, id 2.
  click(inbox, inbox.cell(), orvix::engine::kEventClick, 1);
  EXPECT_EQ(inbox.selected(), 2u);
  EXPECT_EQ(requestedIds(mail_msg::kMailRead), (std::vector<uint64_t>{2}));
  click(inbox, inbox.cell(), orvix::engine::kEventRightClick, 2);
  EXPECT_EQ(inbox.selected(), 3u);
  EXPECT_EQ(requestedIds(mail_msg::kMailRead), (std::vector<uint64_t>{2, 3}));
  // A row without a mail selects nothing.
  click(inbox, inbox.cell(), orvix::engine::kEventClick, 4);
  EXPECT_EQ(inbox.selected(), 3u);
  // The click on the empty row changes neither the id nor the index: the third mail stays
  // selected.
  EXPECT_EQ(inbox.selectedIndex(), 2u);
}

TEST_F(MailTest, LeavingAnEmptiedSystemMailDeletesItFirst) {
  // The system mails carry neither items nor money, which makes them emptied ones. The order
  // values 2, 1 and 0 keep the ids 1, 2 and 3 in rows 0, 1 and 2.
  CDlgMailInbox& inbox =
      receiveList({MailTitle(1, CDlgMailInbox::kSystemMail, 2), MailTitle(2, 0, 1),
                   MailTitle(3, CDlgMailInbox::kSystemMail)});
  click(inbox, inbox.cell(), orvix::engine::kEventClick, 0);
  // Moving on from row 0 is what deletes mail 1. No result of the server has arrived, so mail 1 is
  // still listed and row 1 is still mail 2.
  click(inbox, inbox.cell(), orvix::engine::kEventClick, 1);
  EXPECT_EQ(requestedIds(mail_msg::kMailDelete), (std::vector<uint64_t>{1}));
  // A mail that is not a system mail is left alone.
  click(inbox, inbox.cell(), orvix::engine::kEventClick, 2);
  EXPECT_EQ(requestedIds(mail_msg::kMailDelete), (std::vector<uint64_t>{1}));
}

TEST_F(MailTest, TheSelectedIndexOfNothingShowsTheIdError) {
  CDlgMailInbox& inbox = receiveList({});
  // Index 0 is also that of the first mail, so it does not tell whether anything is selected. For
  // an empty list only the null title does.
  EXPECT_EQ(inbox.selectedIndex(), 0u);
  EXPECT_EQ(inbox.selectedTitle(), nullptr);
  EXPECT_TRUE(hinted("MAIL_ID_ERROR"));
  hints.clear();
  receiveList(numbered(2));
  // With mails in the list but none selected, the first title is returned and the hint shown, so a
  // caller can be given a mail the user never chose.
  EXPECT_EQ(inbox.selectedTitle(), &inbox.titles()[0]);
  EXPECT_TRUE(hinted("MAIL_ID_ERROR"));
}

TEST_F(MailTest, DeletingTheLastPagesOnlyMailShowsThePageBefore) {
  CDlgMailInbox& inbox = receiveList(numbered(13));
  click(inbox, inbox.rightButton());
  click(inbox, inbox.rightButton());
  ASSERT_EQ(inbox.page(), 2);
  click(inbox, inbox.cell(), orvix::engine::kEventClick, 0);
  // Row 0 of page 2 is index 2 * 6 + 0 = 12, the thirteenth mail and the only one on its page.
  ASSERT_EQ(inbox.selected(), 13u);
  EXPECT_EQ(deliver(mail_msg::MailDeleteResult{.result = 0, .padding = {}, .mailId = 13}), 0);
  EXPECT_EQ(inbox.titles().size(), 12u);
  // Twelve mails fill two pages, so page 2 no longer exists and the inbox steps back to page 1.
  // The deleted mail was the selected one, so the selection is cleared too.
  EXPECT_EQ(inbox.page(), 1);
  EXPECT_EQ(caption(inbox.pageLabel()), "2 / 2");
  EXPECT_EQ(inbox.selected(), CDlgMailInbox::kNoMail);
  // A mail of another page keeps the page.
  deliver(mail_msg::MailDeleteResult{.result = 0, .padding = {}, .mailId = 1});
  // Eleven mails still need two pages, so the page shown remains valid.
  EXPECT_EQ(inbox.page(), 1);
  EXPECT_EQ(caption(inbox.pageLabel()), "2 / 2");
}

TEST_F(MailTest, RemovingAnUnreadMailRefreshesTheMailHint) {
  CDlgMailInbox& inbox = receiveList({MailTitle(1, CDlgMailInbox::kUnread), MailTitle(2)});
  inbox.removeMail(2);
  // Removing a mail already read leaves the hint alone, since only unread mails matter to it.
  EXPECT_EQ(mailHints, 0);
  inbox.removeMail(1);
  EXPECT_EQ(mailHints, 1);
  // An id that is not in the list, here even an empty one, is ignored.
  inbox.removeMail(9);
  EXPECT_TRUE(inbox.titles().empty());
}

// (message, result) -> hint and whether the mail went.
TEST_F(MailTest, TheDeleteAndReturnResultsHintOrRemove) {
  struct Case {
    bool isReturn;
    uint8_t result;
    const char* key;
    bool removed;
    int mailHints;
  };
  // Only result 0 takes the mail away. Delete result 1 keeps it and refreshes the mail hint
  // without a text, and the unlisted result 9 does nothing at all. The mails are read ones, so a
  // removal does not refresh the hint either. The first two return texts end with the sender's
  // name.
  const Case cases[] = {
      {false, 0, nullptr, true, 0},
      {false, 1, nullptr, false, 1},
      {false, 2, "MAIL_INBOX_DEL_MAIL_UNKNOW_ERROR", false, 0},
      {false, 3, "MAIL_INBOX_DEL_MAIL_NOT_EXIST", false, 0},
      {false, 4, "MAIL_INBOX_DEL_MAIL_CANNOT_DELETE", false, 0},
      {false, 9, nullptr, false, 0},
      {true, 0, "MAIL_INBOX_BACKTOMAIL_OK Ann", true, 0},
      {true, 1, "MAIL_INBOX_BACKTOMAIL_MAIL_FULL Ann", false, 0},
      {true, 2, "MAIL_INBOX_BACKTOMAIL_UNKNOW_ERROR", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.isReturn << " " << +c.result);
    CDlgMailInbox& inbox = receiveList(numbered(2));
    // Row 1 is mail 2, the same mail that the results below name.
    click(inbox, inbox.cell(), orvix::engine::kEventClick, 1);
    hints.clear();
    mailHints = 0;
    if (c.isReturn)
      deliver(mail_msg::MailReturnResult{.result = c.result, .padding = {}, .mailId = 2});
    else
      deliver(mail_msg::MailDeleteResult{.result = c.result, .padding = {}, .mailId = 2});
    EXPECT_EQ(inbox.titles().size(), c.removed ? 1u : 2u);
    EXPECT_EQ(mailHints, c.mailHints);
    if (c.key != nullptr) {
      EXPECT_TRUE(hinted(c.key)) << c.key;
    } else {
      // A row without a key expects no hint whatever, not merely the absence of a certain one.
      EXPECT_TRUE(hints.empty());
    }
  }
}

TEST_F(MailTest, ShortResultsAreRefusedWithTheirLine) {
  CDlgMailInbox& inbox = receiveList(numbered(2));
  struct Case {
    const char* name;
    mail_msg::Bytes bytes;
  };
  const mail_msg::Bytes remove = [] {
    mail_msg::Bytes bytes;
    mail_msg::encode(mail_msg::MailDeleteResult{.result = 0, .padding = {}, .mailId = 1}, bytes);
    return bytes;
  }();
  mail_msg::Bytes giveBack = remove;
  // Both results have the same layout, so the bytes of one serve for the other. Only the low byte
  // of the id is replaced, which works as long as the two ids share their high byte.
  giveBack[0] = static_cast<uint8_t>(mail_msg::kMailReturnResult);
  for (const Case& c :
       {Case{"GMA2C_MAIL_DELMAILRESULT", remove}, Case{"GMA2C_MAIL_BACKTOMAILRESULT", giveBack}}) {
    SCOPED_TRACE(c.name);
    mail_msg::Bytes shorter = c.bytes;
    // Fifteen bytes are too few for either result, so it must be refused before the mail's id is
    // used.
    shorter.resize(15);
    log_.clear();
    EXPECT_NE(handle(shorter), 0);
    EXPECT_EQ(logLines(std::string("[") + c.name + "] bad length 15"), 1);
    EXPECT_EQ(inbox.titles().size(), 2u);
  }
}

TEST_F(MailTest, HidingEndsTheNpcContactUnlessItIsKept) {
  CDlgMailInbox& inbox = receiveList(numbered(1));
  user_->_mpidContactNPC = orvix::kernel::bxMPID{7, 7};
  inbox.hideKeepingContact();
  EXPECT_FALSE(CDlgMailInbox::isShow());
  EXPECT_EQ(user_->getCurrContactNPCMPID(), (orvix::kernel::bxMPID{7, 7}));
  // The flag covers a single hiding: it is already off again here, so the next one ends the
  // contact as usual.
  EXPECT_FALSE(inbox.keepContact());
  inbox.Show(true, false);
  click(inbox, inbox.getWindow()->getCloseButton().get());
  EXPECT_FALSE(CDlgMailInbox::isShow());
  // Closing with the window's button takes the ordinary way, and the contact becomes the empty id.
  EXPECT_EQ(user_->getCurrContactNPCMPID(), orvix::kernel::bxMPID{});
}

TEST_F(MailTest, TheReaderStandsAtTheInboxsRightEdge) {
  CDlgMailInbox& inbox = receiveList(numbered(1));
  CDlgMailReceive& reader = *CDlgMailReceive::Instance();
  reader.Show(true, false);
  // Moving the inbox takes the open reader along: its left edge goes to the inbox's x plus width,
  // at the same height.
  inbox.moveTo(40, 60);
  const orvix::engine::GUI_window* window = inbox.getWindow();
  EXPECT_EQ(reader.getWindow()->getX(), window->getX() + window->getWidth());
  EXPECT_EQ(reader.getWindow()->getY(), window->getY());
}

TEST_F(MailTest, ClearingTheListEmptiesTheRowsAndTheKeptContact) {
  CDlgMailInbox& inbox = receiveList(numbered(8));
  // The flag is set by hand to show that clearing the list also resets it. Otherwise a later
  // hiding would keep a contact nobody asked to keep.
  inbox.setKeepContact(true);
  int64_t answer = 0;
  EXPECT_TRUE(MailDialogCall("CDlgMailInbox", "clearList", 0, answer));
  EXPECT_TRUE(inbox.titles().empty());
  EXPECT_FALSE(inbox.keepContact());
  EXPECT_EQ(caption(inbox.pageLabel()), "1 / 1");
  for (int row = 0; row < CDlgMailInbox::kRows; ++row) EXPECT_FALSE(inbox.rowShown(row));
  EXPECT_FALSE(MailDialogCall("CDlgMailInbox", "unknown", 0, answer));
}

TEST_F(MailTest, TheInboxWorksWithoutEachOfItsControls) {
  for (const MailLayoutControl& control : MailInboxControls()) {
    SCOPED_TRACE(control.id);
    // The dialog has to be destroyed before its layout changes, since an existing one would go on
    // with the controls it was built from.
    CDlgMailInbox::destroy();
    writeLayout("mail_inbox.xml", MailInboxLayout(control.id));
    // Eight mails give a second page to turn to, and as unread ones their removal also goes
    // through the refresh of the mail hint.
    CDlgMailInbox& inbox = receiveList(numbered(8, CDlgMailInbox::kUnread));
    inbox.showPage(1);
    inbox.selectRow(0);
    inbox.update(true);
    // Mail 7 has index 6, the first row of page 1, so this removes the mail just selected and has
    // to cope with the missing control while it redraws the page.
    inbox.removeMail(7);
    inbox.hideKeepingContact();
    inbox.clearList();
    // Getting this far is the main result: each step above ran with one control absent, and the
    // list still ends empty.
    EXPECT_TRUE(inbox.titles().empty());
  }
}

}  // namespace
}  // namespace client::dialogs::test
