// The mailbox on a real window under Xvfb: the inbox's rows show each
// mail's icon (plain, money, items), a read mail's icon under the read
// mark and an unread one's bare; an XTest click on an unread row asks for
// its content, and once it arrives the reading dialog stands at the
// inbox's right edge and the row, once the selection leaves it, carries
// the read mark. A failed check
// keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/dialogs/items/mail_services.h"
#include "client/game/messages/mail_messages.h"
#include "inventory_screen_fixture.h"

namespace inventory_screen {
namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgMailInbox;
using client::dialogs::CDlgMailReceive;

// The inbox: its six rows in a grid of one column at 8, 24 of the window;
// the reading dialog a window of its own with the sender's name at its top.
constexpr int kInboxWidth = 120, kInboxHeight = 224;
constexpr int kRowsLeft = 8, kRowsTop = 24;
constexpr int kReaderWidth = 120, kReaderHeight = 100;
constexpr int kNameLeft = 8, kNameTop = 8, kNameWidth = 100, kNameHeight = 14;

// The string table's icons of the three kinds of mail: green for a plain
// mail, orange for money, blue for items (the tables' icons 4, 6 and 2).
std::string MailScreenStrings() {
  std::string strings = StringTable();
  strings.insert(strings.find("</root>"),
                 "<string id=\"MAIL_NORMAL_ICON\" str=\"4\"/>"
                 "<string id=\"MAIL_MONEY_ICON\" str=\"6\"/>"
                 "<string id=\"MAIL_ITEM_ICON\" str=\"2\"/>");
  return strings;
}

std::string InboxScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "mail_inbox", {0, 0, kInboxWidth, kInboxHeight},
                       {},       "",           "default"};
  LayoutControl rows{"cell", "mail.inbox.cell.left", {kRowsLeft, kRowsTop, kCell, 6 * kCell}};
  rows.attributes = {{"cellwidth", std::to_string(kCell)},
                     {"cellheight", std::to_string(kCell)},
                     {"count", "1"},
                     {"show", "1"}};
  window.children.push_back(rows);
  window.children.push_back({"label", "mail.inbox.label.page", {48, 200, 60, 14}});
  return orvix::test::WriteAttributeLayout({window});
}

std::string ReaderScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "mail_receive", {0, 0, kReaderWidth, kReaderHeight}, {},
                       "",       "default"};
  window.children.push_back(
      {"label", "mail.receive.label.name", {kNameLeft, kNameTop, kNameWidth, kNameHeight}});
  return orvix::test::WriteAttributeLayout({window});
}

zephrin::CMailTitleData Title(uint64_t id, uint8_t flags, int32_t order, uint32_t money) {
  zephrin::CMailTitleData title;
  msg::SetMailId(title.mailId, id);
  title.flags = flags;
  title.setOrderValue(order);
  title.setSecondsLeft(86400 * 3);
  title.setMoney(money);
  std::strncpy(title.sender, "Sample Guide", sizeof title.sender - 1);
  std::strncpy(title.title, "Hello", sizeof title.title - 1);
  return title;
}

class MailOnScreen : public InventoryOnScreen {
 protected:
  void SetUp() override {
    InventoryOnScreen::SetUp();
    if (HasFatalFailure()) return;
    CDlgItem::Instance()->Show(false, false);
    folder_.write("mail_inbox.xml", InboxScreenLayout());
    folder_.write("mail_receive.xml", ReaderScreenLayout());
    folder_.write("stringres.xml", MailScreenStrings());
    cvdata::StringRes::instance().load();
    client::dialogs::SetMailServices({.refreshMailHint = [this] { ++mailHints_; },
                                      .tick = [this] { return tickMs_; },
                                      .mailItems = [] { return true; }});
  }
  void TearDown() override {
    CDlgMailReceive::destroy();
    CDlgMailInbox::destroy();
    client::dialogs::SetMailServices({});
    folder_.write("stringres.xml", StringTable());
    InventoryOnScreen::TearDown();
  }

  // The list arrives (700) and the inbox shows its first page.
  CDlgMailInbox& receive(const std::vector<zephrin::CMailTitleData>& titles) {
    zephrin::GMA2C_Mail_GetMailTitleListResult list;
    list.titles = titles;
    const msg::Bytes bytes = msg::EncodeMailTitleList(list);
    CDlgMailInbox& inbox = *CDlgMailInbox::Instance();
    EXPECT_EQ(inbox.OnA2CGetMailTitleList(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    return inbox;
  }
  // The content of a mail (702), without attachments.
  static void arrive(CDlgMailInbox& inbox, uint64_t mailId) {
    zephrin::GMA2C_Mail_GetMailContextResult content;
    msg::SetMailId(content.mailId, mailId);
    std::strncpy(content.text, "Welcome", sizeof content.text - 1);
    const msg::Bytes bytes = msg::EncodeMailContent(content);
    EXPECT_EQ(inbox.OnA2CGetMailContext(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
  }

  static int rowX(const CDlgMailInbox& inbox) { return inbox.getWindow()->getX() + kRowsLeft; }
  static int rowY(const CDlgMailInbox& inbox, int row) {
    return inbox.getWindow()->getY() + kRowsTop + row * kCell;
  }
  int rowPixels(const CDlgMailInbox& inbox, int row, const Rgba& colour) {
    return count(rowX(inbox), rowY(inbox, row), kCell, kCell, colour);
  }
  // A row's icon bare or under the read mark (the lock's magenta over the
  // whole cell).
  void expectRow(const CDlgMailInbox& inbox, int row, const Rgba& icon, bool read) {
    const std::string what = "row " + std::to_string(row);
    if (read) {
      EXPECT_GT(rowPixels(inbox, row, kLockMagenta), kCell * kCell / 2) << what << ": the mark";
      EXPECT_EQ(rowPixels(inbox, row, icon), 0) << what << ": the mark covers the icon";
      return;
    }
    EXPECT_EQ(rowPixels(inbox, row, kLockMagenta), 0) << what << ": no mark";
    expectPixel(rowX(inbox) + kCell / 2, rowY(inbox, row) + kCell / 2, icon, what.c_str());
  }

  int mailHints_ = 0;
};

// (flags, money) -> the row's icon and whether the read mark lies on it.
TEST_F(MailOnScreen, EachRowShowsItsKindsIconAndAReadMailTheReadMark) {
  constexpr uint8_t kUnread = CDlgMailInbox::kUnread;
  constexpr uint8_t kItems = CDlgMailInbox::kHasItems;
  struct Row {
    uint8_t flags;
    uint32_t money;
    Rgba icon;
    bool read;
  };
  // In the list's order: the unread ones first, each group by its order
  // value from the largest; the table gives them to the list reversed.
  const std::vector<Row> rows = {
      {kUnread, 0, kGreen, false},
      {kUnread, 500, kOrange, false},
      {kUnread | kItems, 500, kBlue, false},
      {0, 0, kGreen, true},
      {0, 500, kOrange, true},
      {kItems, 0, kBlue, true},
  };
  std::vector<zephrin::CMailTitleData> titles;
  for (size_t i = rows.size(); i-- > 0;)
    titles.push_back(
        Title(i + 1, rows[i].flags, static_cast<int32_t>(rows.size() - i), rows[i].money));
  CDlgMailInbox& inbox = receive(titles);
  ASSERT_TRUE(CDlgMailInbox::isShow());
  inbox.moveTo(20, 8);
  drawFrame("mail_inbox");
  for (size_t row = 0; row < rows.size(); ++row) {
    ASSERT_EQ(msg::MailIdOf(inbox.titles()[row].mailId), row + 1);
    expectRow(inbox, static_cast<int>(row), rows[row].icon, rows[row].read);
  }
}

// (the inbox's place) -> the reader at its right edge, the row then read.
TEST_F(MailOnScreen, AClickOnAnUnreadRowOpensTheReaderAtTheInboxsRightEdge) {
  struct Place {
    int x, y;
  };
  for (const Place place : {Place{20, 8}, Place{60, 12}}) {
    SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
    CDlgMailReceive::destroy();
    CDlgMailInbox::destroy();
    CDlgMailInbox& inbox = receive({Title(1, CDlgMailInbox::kUnread, 1, 0), Title(2, 0, 1, 0)});
    inbox.moveTo(place.x, place.y);
    drawFrame("mail_inbox");
    expectRow(inbox, 0, kGreen, false);
    const int readerLeft = place.x + kInboxWidth;
    EXPECT_FALSE(near(pixelAt(readerLeft + 4, place.y + 4), kWindowNavy, 24)) << "no reader yet";

    connection_.requests.clear();
    ASSERT_NO_FATAL_FAILURE(clickAndDeliver(rowX(inbox) + kCell / 2, rowY(inbox, 0) + kCell / 2));
    ASSERT_EQ(connection_.requests.size(), 1u) << "the content asked for";
    EXPECT_EQ(connection_.requests[0].bytes[0] | connection_.requests[0].bytes[1] << 8,
              msg::kMailRead);
    arrive(inbox, 1);
    ASSERT_TRUE(CDlgMailReceive::isShow());
    drawFrame("mail_receive");

    expectPixel(readerLeft + 2, place.y + 2, kWindowNavy, "the reader's top left");
    expectPixel(readerLeft + kReaderWidth - 3, place.y + kReaderHeight - 3, kWindowNavy,
                "the reader's bottom right");
    EXPECT_FALSE(near(pixelAt(readerLeft + kReaderWidth + 2, place.y + 4), kWindowNavy, 24))
        << "nothing right of the reader";
    EXPECT_FALSE(near(pixelAt(readerLeft + 4, place.y - 3), kWindowNavy, 24))
        << "nothing above the reader";
    expectPixel(readerLeft - 3, place.y + 2, kWindowNavy, "the inbox left of the reader");
    EXPECT_GT(ink(readerLeft + kNameLeft, place.y + kNameTop, kNameWidth, kNameHeight, kWindowNavy),
              4)
        << "the sender's name";
    EXPECT_EQ(mailHints_, 1) << "the new-mail hint refreshed";
    mailHints_ = 0;

    // The selection moves on to the next mail: the one read before now
    // carries the read mark.
    ASSERT_NO_FATAL_FAILURE(clickAndDeliver(rowX(inbox) + kCell / 2, rowY(inbox, 1) + kCell / 2));
    EXPECT_EQ(inbox.selected(), 2u);
    drawFrame("mail_inbox");
    expectRow(inbox, 0, kGreen, true);
  }
}

}  // namespace
}  // namespace inventory_screen
