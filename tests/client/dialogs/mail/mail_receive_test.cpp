// The reading dialog: the content reply into the inbox's records (whole
// items and pets only with their data, id-only ones otherwise), the money
// and attachment takes with the payment box, the room checks and the carry
// limit, the take reply with its least length and the back button's mode,
// the return, reply and forward refusals, and the delete of an emptied
// system mail on closing, and the shop's price line in a whole item's
// tooltip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "mail_fixture.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::CMsgBox;

// The count travels in the first byte of the block, so it must stay below 256. blockLength is not
// set here, which is what sets this form apart from wholeItem.
zephrin::CMailAttachData idOnlyItem(uint8_t number, uint32_t itemId, uint32_t count) {
  zephrin::CMailAttachData data;
  data.itemTypeId = itemId;
  data.cellIndex = number;
  data.block[0] = static_cast<uint8_t>(count);
  return data;
}
// The length is stated separately from what is copied: with 109 the block still holds the same pet
// bytes, but the record claims one byte less. That lets a test probe the length check alone.
zephrin::CMailAttachData petData(uint8_t number, uint32_t mobId, uint8_t length) {
  zephrin::CMailAttachData data;
  data.itemTypeId = mobId;
  data.kind = 1;
  data.cellIndex = number;
  data.blockLength = length;
  zephrin::PetData pet{};
  pet._nMobID = static_cast<int32_t>(mobId);
  pet._cLevel = 12;
  // The smaller of the two sizes is copied, so neither the pet nor the block is overrun if one of
  // them grows.
  std::memcpy(data.block, &pet, std::min<size_t>(sizeof pet, zephrin::CMailAttachData::kBlockRoom));
  if (length == 0) data.block[0] = 9;  // the level of an id-only pet
  return data;
}
// Encodes a real item, so the block holds what Item::encode writes. A small keep shortens both the
// copied bytes and the stated length: keep 2 leaves a two byte block that cannot be decoded as an
// item. The encoded size has to fit the one byte length.
zephrin::CMailAttachData wholeItem(uint8_t number, uint32_t itemId, uint16_t count,
                                   size_t keep = SIZE_MAX) {
  zephrin::Item item;
  item.nID = itemId;
  item.wCountOrEndure = count;
  zephrin::CompactItem compact{};
  const int32_t size = item.encode(compact, false);
  zephrin::CMailAttachData data;
  data.itemTypeId = itemId;
  data.cellIndex = number;
  data.blockLength = static_cast<uint8_t>(std::min<size_t>(static_cast<size_t>(size), keep));
  std::memcpy(data.block, compact.data(), data.blockLength);
  return data;
}

// Adds to MailTest what the takes depend on: a carry limit, the user's money and the room in the
// pet list. Tests normally open a mail with read(), act on the reader, then look at takes(), the
// hints and the open boxes.
class MailReceiveTest : public MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    // The scripts' answer for the most money a user may carry. With the 1000 held from the start,
    // up to 99000 more can be taken.
    runScript("Max_Money_Onbody = { getMaxMoney = function() return 100000 end }");
    EquipServices services;
    services.userScriptObject = [](lua_State*) { return luabind::object(); };
    SetEquipServices(std::move(services));
    game_->userRecord()->dwGold = 1000;
    // The lambda reads the member when it is called, so a test can change freePetRows halfway and
    // the next take sees the new value.
    Neighbours().pet.freeRows = [this] { return freePetRows; };
  }
  void TearDown() override {
    runScript("Max_Money_Onbody = nil");
    SetEquipServices({});
    CDlgEquip::destroy();
    MailTest::TearDown();
  }
  // The inbox with the title selected and its content read; requests,
  // hints and boxes cleared.
  CDlgMailReceive& read(const zephrin::CMailTitleData& title,
                        const std::vector<zephrin::CMailAttachData>& attachments,
                        const char* text = "Hello") {
    inventory();
    CDlgMailInbox& inbox = receiveList({title});
    inbox.selectRow(0);
    zephrin::GMA2C_Mail_GetMailContextResult content;
    // The id is held in two halves. Both are copied from the title so that the reply belongs to
    // the selected mail.
    content.mailId[0] = title.mailId[0];
    content.mailId[1] = title.mailId[1];
    std::strncpy(content.text, text, sizeof content.text - 1);
    content.attachments = attachments;
    EXPECT_EQ(handle(mail_msg::EncodeMailContent(content)), 0);
    // Cleared last, so that what a test counts afterwards comes from its own actions and not from
    // opening the mail.
    connection_.requests.clear();
    hints.clear();
    return *CDlgMailReceive::Instance();
  }
  // Number 0 answers for the money, other numbers for the attachment that carries that number.
  // Result 0 is success. The handler's own return value is passed on, 0 when the reply was
  // accepted.
  int took(int8_t result, int8_t number, uint64_t mailId = 1) {
    return deliver(mail_msg::MailTakeResult{
        .result = result, .padding = {}, .mailId = mailId, .number = number});
  }
  // The numbers of the takes (695) sent so far.
  std::vector<int> takes() const {
    std::vector<int> numbers;
    for (const auto& request : connection_.requests)
      if ((request.bytes[0] | request.bytes[1] << 8) == mail_msg::kMailTake)
        numbers.push_back(request.bytes[16]);
    return numbers;
  }
  // Copied unit by unit into chars, which is enough to search the text for an ASCII string key.
  static std::string boxText(const CMsgBox* box) {
    return std::string(box->text().begin(), box->text().end());
  }
  // Takes the place in the inbox's records, counted from 0, while the numbers in the mails of
  // these tests start at 1 or higher.
  MailAttachment& kept(int place) {
    return CDlgMailInbox::Instance()->attachments()[static_cast<size_t>(place)];
  }

  // One free row by default, so tests that are not about room can take a pet.
  int32_t freePetRows = 1;
};

TEST_F(MailReceiveTest, TheContentShowsTheMailAndMarksItRead) {
  CDlgMailReceive& reader =
      read(MailTitle(1, CDlgMailInbox::kUnread | CDlgMailInbox::kHasItems, 0, 9999, 300),
           {idOnlyItem(1, kPotion, 5), idOnlyItem(2, kSword, 1)});
  EXPECT_TRUE(CDlgMailReceive::isShow());
  EXPECT_EQ(caption(reader.nameLabel()), "Ann");
  EXPECT_EQ(caption(reader.titleLabel()), "Mail 1");
  EXPECT_EQ(reader.contentText(), "Hello");
  EXPECT_TRUE(reader.moneyPresent());
  EXPECT_EQ(reader.money(), 300u);
  EXPECT_TRUE(reader.backMode());
  EXPECT_TRUE(reader.present(0) && reader.present(1) && !reader.present(2));
  EXPECT_NE(reader.moneyCell()->getItemAt(0), nullptr);
  // The count 5 was carried by the id-only record, so the cell can show it without the item's
  // whole data.
  EXPECT_EQ(caption(reader.itemCell()->getItemAt(0)->getLabelRB()), "5");
  EXPECT_EQ(mailHints, 1);
  // The flag has to go from the inbox's own title, otherwise its list would still show the mail as
  // unread.
  EXPECT_EQ(CDlgMailInbox::Instance()->titles()[0].flags & CDlgMailInbox::kUnread, 0);
  const orvix::engine::GUI_window* inbox = CDlgMailInbox::Instance()->getWindow();
  // The reader's layout puts it at x 0, so this position can only come from the dialog placing
  // itself at the inbox's right edge.
  EXPECT_EQ(reader.getWindow()->getX(), inbox->getX() + inbox->getWidth());
}

// (attachment data) -> whole or id-only record.
TEST_F(MailReceiveTest, OnlyWholeDataMakesAWholeItemOrPet) {
  struct Case {
    const char* what;
    zephrin::CMailAttachData data;
    bool full;
    // The ids are expected to be zero once a whole record is kept. For an id-only record, second
    // holds the item's count or the pet's level.
    uint32_t itemId, petId, second;
  };
  // A pet counts as whole at 110 bytes and not at 109. Data that is present but too short falls
  // back to the id alone, with second left at 0, because neither a count nor a level was sent in
  // that form.
  const Case cases[] = {
      {"id-only item", idOnlyItem(1, kPotion, 7), false, kPotion, 0, 7},
      {"whole item", wholeItem(1, kPotion, 4), true, 0, 0, 0},
      {"item cut short", wholeItem(1, kPotion, 4, 2), false, kPotion, 0, 0},
      {"whole pet", petData(1, 77, 110), true, 0, 0, 0},
      {"pet of 109 bytes", petData(1, 77, 109), false, 0, 77, 0},
      {"id-only pet", petData(1, 77, 0), false, 0, 77, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    read(MailTitle(1, CDlgMailInbox::kHasItems), {c.data});
    const MailAttachment& kept = this->kept(0);
    EXPECT_EQ(kept.fullData != 0, c.full);
    EXPECT_EQ(kept.itemId, c.itemId);
    EXPECT_EQ(kept.petId, c.petId);
    EXPECT_EQ(kept.second, c.second);
    EXPECT_EQ(kept.number, 1u);
    if (c.full && kept.isPet == 0) {
      EXPECT_EQ(uint32_t{kept.item.wCountOrEndure}, 4u);
    }
    if (c.full && kept.isPet != 0) {
      EXPECT_EQ(uint32_t{kept.pet._cLevel}, 12u);
    }
    orvix::engine::SuPrompt prompt;
    // Tooltips are required for whole records and for pets of both kinds. For an id-only item the
    // result is left open.
    if (c.full || kept.isPet != 0) {
      EXPECT_TRUE(CDlgMailReceive::Instance()->createCellUnitIndexInfo(0, prompt));
    }
  }
}

// (mouse operation, attachment) -> the shop's price line of the item: only
// a whole item under the shop's operation gets it, with the shop's price.
TEST_F(MailReceiveTest, AWholeItemsTooltipNamesTheShopsPriceUnderItsOperation) {
  // The price 80 exists nowhere else in the test, so a line showing it must have come through this
  // hook.
  Neighbours().npcShop.fixPrice = [](const zephrin::Item& item) {
    return item.nID == kPotion ? 80u : 0u;
  };
  std::string price;
  // The expected line is built with the same money formatter and icon size, so the test does not
  // repeat the token format.
  cvdata::StringRes::instance().getTokenMoneyString(80, price, CDlgMailReceive::kMoneyIconSize);
  const std::string line = "PRICE_TO_FIX " + price;
  const struct {
    const char* what;
    int32_t operation;
    zephrin::CMailAttachData data;
    bool priced;
  } cases[] = {
      {"whole item, the shop's operation", CDlgMailReceive::kSellOperation,
       wholeItem(1, kPotion, 4), true},
      {"whole item, no operation", 0, wholeItem(1, kPotion, 4), false},
      {"whole item, another operation", 13, wholeItem(1, kPotion, 4), false},
      {"id-only item, the shop's operation", CDlgMailReceive::kSellOperation,
       idOnlyItem(1, kPotion, 4), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    read(MailTitle(1, CDlgMailInbox::kHasItems), {c.data});
    game_->SetMouseOperation(c.operation, false);
    orvix::engine::SuPrompt prompt;
    const bool built = CDlgMailReceive::Instance()->createCellUnitIndexInfo(0, prompt);
    // Whole items have to give a tooltip whether or not they are priced. Without this check, a
    // tooltip that failed to build would pass the rows that expect no price line.
    if (c.data.blockLength != 0) {
      EXPECT_TRUE(built) << "a whole item's tooltip";
    }
    std::vector<std::string> lines;
    for (const orvix::engine::SuPrompt::Line& shown : prompt.lines) {
      std::string text;
      for (char16_t unit : shown.text) text += static_cast<char>(unit);
      lines.push_back(text);
    }
    // Counting also catches a price line that was added twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), c.priced ? 1 : 0);
    // Put back before the next row opens its mail, so no operation carries over.
    game_->SetMouseOperation(0, false);
  }
  // Neighbours() is shared beyond this test, so the hook is taken out again.
  Neighbours().npcShop.fixPrice = nullptr;
}

// 200 is due and 1000 held, so the payment can be met. The attachments sit at places 0 and 1 but
// carry numbers 3 and 4, which shows that takeAttachment takes a place while the request carries
// the number.
TEST_F(MailReceiveTest, WithAPaymentDueOnlyTheFirstTakeAsks) {
  CDlgMailReceive& reader = read(MailTitle(1, CDlgMailInbox::kHasItems, 0, 9999, 0, 200),
                                 {idOnlyItem(3, kPotion, 2), idOnlyItem(4, kSword, 1)});
  reader.takeAttachment(0);
  EXPECT_TRUE(takes().empty());
  ASSERT_EQ(CMsgBox::openCount(), 1);
  CMsgBox::openBoxes().back()->onOk();
  EXPECT_EQ(takes(), std::vector<int>{3});
  // The successful reply clears the payment in the reader and in the inbox's title. Both matter:
  // the reader decides whether to ask again, and the title is what the inbox keeps for this mail.
  EXPECT_EQ(took(0, 3), 0);
  EXPECT_EQ(reader.paymentDue(), 0u);
  EXPECT_EQ(CDlgMailInbox::Instance()->titles()[0].paymentDue(), 0u);
  EXPECT_FALSE(reader.present(0));
  EXPECT_TRUE(hinted("MAIL_INBOX_GET_ITEM_SUCCESS"));
  reader.takeAttachment(1);
  EXPECT_EQ(CMsgBox::openCount(), 0);
  EXPECT_EQ(takes(), (std::vector<int>{3, 4}));
}

TEST_F(MailReceiveTest, APaymentAboveTheUsersMoneyIsRefusedInABox) {
  CDlgMailReceive& reader =
      read(MailTitle(1, CDlgMailInbox::kHasItems, 0, 9999, 0, 5000), {idOnlyItem(3, kPotion, 2)});
  reader.takeAttachment(0);
  ASSERT_EQ(CMsgBox::openCount(), 1);
  EXPECT_NE(boxText(CMsgBox::openBoxes().back()).find("MAIL_INBOX_NOTENOUGH_MONEY"),
            std::string::npos);
  // Confirming this box must not send the take, unlike the box that asks for the payment.
  CMsgBox::openBoxes().back()->onOk();
  EXPECT_TRUE(takes().empty());
}

TEST_F(MailReceiveTest, TakesNeedRoomInTheBagOrThePetList) {
  CDlgMailReceive& reader =
      read(MailTitle(1, CDlgMailInbox::kHasItems), {idOnlyItem(1, kPotion, 2), petData(2, 77, 0)});
  // The bag is still empty here, so the refusal can only come from the pet list.
  freePetRows = 0;
  reader.takeAttachment(1);
  EXPECT_TRUE(hinted("MAIL_INBOX_GETPET_FROM_MALL_BAG_FULL"));
  CDlgItem& items = inventory();
  // Swords fill all 30 slots, so the potion finds neither an empty slot nor a stack of its own
  // kind to join.
  for (uint8_t slot = 0; slot < 30; ++slot) *items.GetInvItem(slot) = record(kSword, slot, 1);
  reader.takeAttachment(0);
  EXPECT_TRUE(hinted("MAIL_INBOX_GETITEM_FROM_MALL_BAG_FULL"));
  EXPECT_TRUE(takes().empty());
  freePetRows = 2;
  // The bag is still full, yet the pet is taken: pets need a row in the pet list and no bag slot.
  reader.takeAttachment(1);
  EXPECT_EQ(takes(), std::vector<int>{2});
}

// (mail money, user money) -> 695 with number 0 or the carry limit.
TEST_F(MailReceiveTest, TheMoneyIsTakenWithinTheCarryLimit) {
  struct Case {
    uint32_t money, held;
    bool taken;
  };
  // The limit itself is allowed: 99000 + 1000 = 100000 is taken, 99001 + 1000 is not. 3000000000
  // lies above the largest int32_t, so a signed comparison would see a negative sum and let it
  // through.
  const Case cases[] = {
      {500, 1000, true}, {99000, 1000, true}, {99001, 1000, false}, {3000000000u, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    CDlgMailReceive& reader = read(MailTitle(1, 0, 0, 9999, c.money), {});
    game_->userRecord()->dwGold = c.held;
    reader.takeMoney();
    EXPECT_EQ(takes(), c.taken ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(hinted("MAIL_MAX_MENORY"), !c.taken);
  }
}

TEST_F(MailReceiveTest, TheLastAttachmentOfAMailWithoutMoneyTurnsBackIntoDelete) {
  CDlgMailReceive& reader = read(MailTitle(1, CDlgMailInbox::kHasItems),
                                 {idOnlyItem(1, kPotion, 2), idOnlyItem(2, kPotion, 3)});
  EXPECT_TRUE(reader.backMode());
  took(0, 1);
  // One attachment is left, so the button still returns the mail.
  EXPECT_TRUE(reader.backMode());
  took(0, 9);  // no such number: nothing changes
  EXPECT_TRUE(reader.present(1));
  took(0, 2);
  // Neither attachments nor money remain, so there is nothing to send back and the button switches
  // to deleting.
  EXPECT_FALSE(reader.backMode());
  // The string table of the tests lacks this key, so the caption is the lookup's fallback text
  // with the key in it.
  EXPECT_EQ(caption(reader.backButton()), "Can't find string: MAIL_RECEIVE_DELETE");
  EXPECT_EQ(CDlgMailInbox::Instance()->titles()[0].flags & CDlgMailInbox::kHasItems, 0);
  // The delete mode's back button deletes and waits for the answer.
  click(reader, reader.backButton());
  EXPECT_EQ(requestedIds(mail_msg::kMailDelete), std::vector<uint64_t>{1});
  // While the button is off, a second click cannot send another delete for the same mail.
  EXPECT_FALSE(reader.backButton()->isEnabled());
  deliver(mail_msg::MailDeleteResult{.result = 3, .padding = {}, .mailId = 1});
  EXPECT_TRUE(reader.backButton()->isEnabled());
}

TEST_F(MailReceiveTest, TheTakeReplysResultsAndMoney) {
  CDlgMailReceive& reader = read(MailTitle(1, 0, 0, 9999, 700), {});
  took(2, 0);
  EXPECT_TRUE(hinted("MAIL_INBOX_GETITEM_FROM_MALL_NOT_EXIST"));
  took(5, 0);
  EXPECT_TRUE(hinted("MAIL_INBOX_GETITEM_FROM_MALL_NO_MONEY"));
  // Both failures have to leave the money where it was, so that the user can try again.
  EXPECT_TRUE(reader.moneyPresent());
  took(0, 0);
  EXPECT_FALSE(reader.moneyPresent());
  EXPECT_FALSE(reader.backMode());
  EXPECT_EQ(CDlgMailInbox::Instance()->titles()[0].money(), 0u);
  EXPECT_TRUE(hinted("MAIL_INBOX_GET_MONEY_SUCCESS"));
  // The icon goes together with the amount. If it stayed in the cell, it would offer money that
  // the mail no longer has.
  EXPECT_EQ(reader.moneyCell()->getItemAt(0), nullptr);
}

TEST_F(MailReceiveTest, AShortTakeReplyIsRefusedWithItsLine) {
  CDlgMailReceive& reader = read(MailTitle(1, 0, 0, 9999, 700), {});
  mail_msg::Bytes bytes;
  mail_msg::encode(mail_msg::MailTakeResult{.result = 0, .padding = {}, .mailId = 1, .number = 0},
                   bytes);
  // The number sits at byte 16, so a usable reply has at least 17 bytes. Cutting to 16 removes
  // just that field.
  bytes.resize(16);
  log_.clear();
  EXPECT_NE(handle(bytes), 0);
  EXPECT_EQ(logLines("[GMA2C_MAIL_GETITEMFROMMAILRESULT] bad length 16"), 1);
  // The result byte said success and the number would have meant the money, so money still present
  // proves that no part of the short reply was used.
  EXPECT_TRUE(reader.moneyPresent());
}

// (sender, flags, action) -> refusal.
TEST_F(MailReceiveTest, GmSystemAndOwnMailsRefuseTheirActions) {
  struct Case {
    const char* sender;
    uint8_t flags;
    const char* action;
    const char* key;
  };
  // The spelling of gm differs in case from row to row, so the sender check cannot rest on one
  // form. The system rows come from "Ann", which shows that the flag alone is enough to refuse.
  const Case cases[] = {
      {"gm", 0, "back", "MAIL_RECEIVE_NOT_BACK_GM_MAIL"},
      {"Gm", 0, "reply", "MAIL_RECEIVE_NOT_REVERT_GM_MAIL"},
      {"GM", 0, "forward", "MAIL_RECEIVE_NOT_TRANS_GM_MAIL"},
      {"Ann", CDlgMailInbox::kSystemMail, "back", "MAIL_RECEIVE_NOT_BACK_SYSTEM_MAIL"},
      {"Ann", CDlgMailInbox::kSystemMail, "reply", "MAIL_RECEIVE_NOT_REVERT_SYSTEM_MAIL"},
      {"Ann", CDlgMailInbox::kSystemMail, "forward", "MAIL_RECEIVE_NOT_TRANS_SYSTEM_MAIL"},
      {"wRITER", 0, "back", "MAIL_RECEIVE_BACK_TO_SELF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sender << " " << c.action);
    CDlgMailReceive& reader =
        read(MailTitle(1, c.flags | CDlgMailInbox::kHasItems, 0, 9999, 0, 0, c.sender),
             {idOnlyItem(1, kPotion, 2)});
    const std::string action = c.action;
    click(reader, action == "back"    ? reader.backButton()
                  : action == "reply" ? reader.replyButton()
                                      : reader.forwardButton());
    EXPECT_TRUE(hinted(c.key));
    // The refusal comes before any question, so neither a box nor a request may appear.
    EXPECT_EQ(CMsgBox::openCount(), 0);
    EXPECT_TRUE(connection_.requests.empty());
  }
}

TEST_F(MailReceiveTest, ReturningAsksThenSends697) {
  CDlgMailReceive& reader =
      read(MailTitle(1, CDlgMailInbox::kHasItems), {idOnlyItem(1, kPotion, 2)});
  click(reader, reader.backButton());
  ASSERT_EQ(CMsgBox::openCount(), 1);
  CMsgBox::openBoxes().back()->onOk();
  EXPECT_EQ(requestedIds(mail_msg::kMailReturn), std::vector<uint64_t>{1});
}

// The 10 due is well within the 1000 held, so the refusal is about the open payment itself and not
// about what the user can afford.
TEST_F(MailReceiveTest, ForwardingWithAPaymentDueIsRefused) {
  CDlgMailReceive& reader =
      read(MailTitle(1, CDlgMailInbox::kHasItems, 0, 9999, 0, 10), {idOnlyItem(1, kPotion, 2)});
  click(reader, reader.forwardButton());
  EXPECT_TRUE(hinted("MAIL_RECEIVE_NOT_TRANS_NEED_MONEY"));
}

TEST_F(MailReceiveTest, ClosingAnEmptiedSystemMailDeletesIt) {
  // 50 in money is still in the mail, so closing must not delete it.
  CDlgMailReceive& reader = read(MailTitle(1, CDlgMailInbox::kSystemMail, 0, 9999, 50), {});
  click(reader, reader.closeButton());
  EXPECT_TRUE(requestedIds(mail_msg::kMailDelete).empty());
  // The mail is received again because hiding cleared the reader. This round takes the money first
  // and closes with the window's own button, so both ways of closing are covered.
  CDlgMailReceive& again = read(MailTitle(1, CDlgMailInbox::kSystemMail, 0, 9999, 50), {});
  took(0, 0);
  ASSERT_TRUE(again.nothingLeft());
  click(again, again.getWindow()->getCloseButton().get());
  EXPECT_FALSE(CDlgMailReceive::isShow());
  EXPECT_EQ(requestedIds(mail_msg::kMailDelete), std::vector<uint64_t>{1});
  EXPECT_EQ(CDlgMailInbox::Instance()->selected(), CDlgMailInbox::kNoMail);
  // Hiding cleared the dialog.
  EXPECT_EQ(again.money(), 0u);
  EXPECT_EQ(again.contentText(), "");
  EXPECT_TRUE(again.backButton()->isEnabled());
}

// The last argument of an event is the cell index. Index 1 gives number 7, index 0 gives number 6,
// and the money cell gives 0, so takes() lists them in the order of the three actions.
TEST_F(MailReceiveTest, RightClicksAndDropsOnNothingTake) {
  CDlgMailReceive& reader = read(MailTitle(1, CDlgMailInbox::kHasItems, 0, 9999, 40),
                                 {idOnlyItem(6, kPotion, 2), idOnlyItem(7, kPotion, 2)});
  click(reader, reader.itemCell(), orvix::engine::kEventRightClick, 1);
  orvix::engine::GUIEvent dropped =
      event(orvix::engine::kEventDragNowhere, reader.itemCell(), 0, 0);
  reader.ProcessMsg(&dropped);
  click(reader, reader.moneyCell(), orvix::engine::kEventDoubleClick, 0);
  EXPECT_EQ(takes(), (std::vector<int>{7, 6, 0}));
}

TEST_F(MailReceiveTest, TheReaderWorksWithoutEachOfItsControls) {
  for (const MailLayoutControl& control : MailReceiveControls()) {
    SCOPED_TRACE(control.id);
    // The dialog has to be destroyed before the new layout is written, so that the next Instance()
    // binds its controls from the layout that lacks one.
    CDlgMailReceive::destroy();
    writeLayout("mail_receive.xml", MailReceiveLayout(control.id));
    CDlgMailReceive& reader = read(MailTitle(1, CDlgMailInbox::kHasItems, 0, 9999, 40),
                                   {idOnlyItem(1, kPotion, 2), petData(2, 77, 110)});
    reader.takeAttachment(0);
    reader.takeMoney();
    // The replies arrive while a control is missing, so clearing an attachment or the money must
    // not depend on its cell being there.
    took(0, 1);
    took(0, 0);
    reader.onBack();
    reader.Show(false, true);
    // The main point is that the calls above get through without a crash. The last check makes
    // sure the state was emptied as well.
    EXPECT_TRUE(reader.nothingLeft());
  }
}

}  // namespace
}  // namespace client::dialogs::test
