// The writing dialog: attachments with their locks and the postage, the
// refusals of items that may not travel, a full grid's slot 11, pets as
// their slot plus 100, the twelve checks in order with their boxes, the
// re-check before 693, the forward's 698, the send and forward results,
// the version flag's refusals, the tabs, and the friend list pop-up.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "client/bindings/item_functions.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "mail_fixture.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::CMsgBox;
using Step = CDlgMailSend::SendStep;
using Bytes = std::vector<uint8_t>;

// Any valid slot other than 0 will do: it is sent as 3 + 100 = 103, which differs from both the
// bare slot and the bare 100.
constexpr int32_t kPetIndex = 3;
constexpr uint32_t kPetMob = 77;

// Sets up what decides a send: item types, script answers on binding and trading, the carry limit
// and the user's money. Tests start from writing(), which shows the writer over a stocked
// inventory, and read the requests back with sent().
class MailSendTest : public MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    std::vector<cvdata::test::TestItem> types = InventoryItemTable();
    // Potions and swords get this flag. kCharges does not get it here and serves as the item that
    // is refused.
    for (cvdata::test::TestItem& type : types)
      if (type.id == kPotion || type.id == kSword) type.flags |= 0x4;
    writeData("item.bin", cvdata::test::itemBin(types));
    // A new object drops what the shared instance may have held from an earlier test, so the
    // item.bin written above can take effect.
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    // bind and tradable are plain globals that the functions read when called. A test changes the
    // answers by assigning to them, without defining the functions again.
    runScript(
        "Max_Money_Onbody = { getMaxMoney = function() return 100000 end } bind = 0 "
        "ItemManager.getItemExtraBind = function(slot) return bind end "
        "tradable = true CallBack = { canItemTrade = function(actor, slot) return tradable end }");
    EquipServices services;
    services.userScriptObject = [](lua_State*) { return luabind::object(); };
    SetEquipServices(std::move(services));
    // With the basic postage of 30, this leaves 970 as the most that can be sent along.
    game_->userRecord()->dwGold = 1000;
    log_.clear();
  }
  void TearDown() override {
    runScript("Max_Money_Onbody = nil bind = nil tradable = nil CallBack = nil");
    SetEquipServices({});
    CDlgEquip::destroy();
    CDlgPet::destroy();
    MailTest::TearDown();
  }
  // The inventory with potions in slots 0..count-1 and the writer shown.
  CDlgMailSend& writing(int potions = 0) {
    CDlgItem& items = inventory();
    // Slot 0 holds one potion, slot 1 two, and so on, so a stack can be recognised by its count.
    for (uint8_t slot = 0; slot < potions; ++slot)
      *items.GetInvItem(slot) = record(kPotion, slot, static_cast<uint16_t>(slot + 1));
    CDlgMailSend& writer = *CDlgMailSend::Instance();
    writer.Show(true, false);
    connection_.requests.clear();
    hints.clear();
    return writer;
  }
  void fill(CDlgMailSend& writer, const std::string& receiver, const std::string& title,
            const std::string& money, const std::string& content = "") {
    // The captions are set directly and not typed, but an edit still cuts them at its own limit.
    writer.nameEdit()->setCaption(receiver.c_str());
    writer.titleEdit()->setCaption(title.c_str());
    writer.moneyEdit()->setCaption(money.c_str());
    writer.contentEdit()->setCaption(content.c_str());
  }
  // Returns copies of the whole messages whose first two bytes, low byte first, match the id.
  std::vector<Bytes> sent(uint16_t id) const {
    std::vector<Bytes> found;
    for (const auto& request : connection_.requests)
      if ((request.bytes[0] | request.bytes[1] << 8) == id) found.push_back(request.bytes);
    return found;
  }
  // Builds the complete expected message, so a comparison also catches a field that should have
  // stayed zero. Money and cod are separate fields for the same input: one is sent along, the
  // other is asked of the receiver.
  static Bytes newMail(const std::string& receiver, const std::string& title, uint32_t money,
                       uint32_t cod, uint32_t fee, std::vector<uint8_t> cells,
                       const std::string& content = "") {
    zephrin::GMC2A_Mail_SendMail mail;
    std::strncpy(mail.receiver, receiver.c_str(), 30);
    std::strncpy(mail.title, title.c_str(), 30);
    std::strncpy(mail.text, content.c_str(), 499);
    mail.money = money;
    mail.codMoney = cod;
    mail.fee = fee;
    mail.cells = std::move(cells);
    return mail_msg::EncodeMailSend(mail);
  }
  bool locked(uint8_t slot) { return CDlgItem::Instance()->isInvItemLocked(slot); }
  // Writes into the pet table directly. The slot needs a mob id and a name, the name because the
  // writer uses it for the title.
  void keepPet() {
    CDlgPet* pets = CDlgPet::Instance();
    client::characters::ClientPetData* pet = pets->table().slot(kPetIndex);
    pet->petData._nMobID = static_cast<int32_t>(kPetMob);
    std::strcpy(pet->petData.name, "Sample Cat");
  }
};

TEST_F(MailSendTest, EachAttachmentCostsThirtyAndRemovingOneGivesItBack) {
  CDlgMailSend& writer = writing(3);
  EXPECT_EQ(writer.postage(), 30u);
  // The second argument is the wanted cell, with -1 leaving the choice to the writer. The last one
  // says whether the first is an inventory slot or a pet slot.
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_TRUE(writer.addAttachment(slot, -1, true));
  // 30 for the mail and 30 for each of the three items make 120. The removals below walk it back
  // to 90, 60 and 30.
  EXPECT_EQ(writer.postage(), 120u);
  EXPECT_EQ(caption(writer.postageText()).empty(), false);
  EXPECT_TRUE(locked(0) && locked(1) && locked(2));
  // Payment can be asked for only while something is attached, as the end of this test shows.
  EXPECT_TRUE(writer.payMoneyBox()->isEnabled());
  click(writer, writer.itemCell(), orvix::engine::kEventRightClick, 1);
  EXPECT_EQ(writer.postage(), 90u);
  // Removing an attachment must free its inventory slot, or the item would stay unusable after
  // leaving the mail.
  EXPECT_FALSE(locked(1));
  orvix::engine::GUIEvent out = event(orvix::engine::kEventDragNowhere, writer.itemCell(), 0, 2);
  writer.ProcessMsg(&out);
  EXPECT_EQ(writer.postage(), 60u);
  EXPECT_EQ(writer.source(2), CDlgMailSend::kNoSource);
  // The title took the first item's name and count.
  EXPECT_NE(caption(writer.titleEdit()).find("1"), std::string::npos);
  writer.removeAttachment(0);
  EXPECT_EQ(writer.postage(), 30u);
  EXPECT_FALSE(writer.payMoneyBox()->isEnabled());
  // With nothing left to be paid for, the choice falls back to sending money.
  EXPECT_TRUE(writer.sendMoneyBox()->isChecked());
}

TEST_F(MailSendTest, ADropOnAFullGridReplacesSlotElevenAndUnlocksItsSource) {
  CDlgMailSend& writer = writing(13);
  for (int32_t slot = 0; slot < 12; ++slot) ASSERT_TRUE(writer.addAttachment(slot, -1, true));
  // 30 + 12 * 30 = 390 with the twelve cells full.
  EXPECT_EQ(writer.postage(), 390u);
  EXPECT_TRUE(writer.addAttachment(12, -1, true));
  EXPECT_EQ(writer.source(11), 12);
  // The item pushed out of cell 11 came from slot 11, so that slot has to be released as slot 12
  // is locked.
  EXPECT_FALSE(locked(11));
  EXPECT_TRUE(locked(12));
  // One item took another's place, so the number of attachments and the postage stay as they were.
  EXPECT_EQ(writer.postage(), 390u);
}

// (item, script answers) -> accepted or "GIVE_ITEM_NOTMAILSEND".
TEST_F(MailSendTest, ItemsThatMayNotTravelAreRefused) {
  struct Case {
    const char* what;
    uint32_t item;
    const char* script;
    bool accepted;
  };
  // The script's bind answer is not a simple yes or no: 4 refuses the item and 3 lets it pass.
  const Case cases[] = {
      {"tradeable", kPotion, "bind = 0 tradable = true", true},
      {"not tradeable", kCharges, "bind = 0 tradable = true", false},
      {"bound", kPotion, "bind = 4 tradable = true", false},
      {"bound otherwise", kPotion, "bind = 3 tradable = true", true},
      {"kept by the scripts", kPotion, "bind = 0 tradable = false", false},
      {"empty slot", 0, "bind = 0 tradable = true", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row counts on an empty grid, since a refused row expects 30 even after an accepted one
    // had raised it to 60.
    CDlgMailSend& writer = writing();
    if (c.item != 0) *CDlgItem::Instance()->GetInvItem(4) = record(c.item, 4, 1);
    runScript(c.script);
    EXPECT_EQ(writer.addAttachment(4, -1, true), c.accepted);
    EXPECT_EQ(hinted("GIVE_ITEM_NOTMAILSEND"), !c.accepted);
    EXPECT_EQ(writer.postage(), c.accepted ? 60u : 30u);
    *CDlgItem::Instance()->GetInvItem(4) = zephrin::Item{};
  }
}

TEST_F(MailSendTest, APetTravelsAsItsSlotPlusOneHundred) {
  CDlgMailSend& writer = writing(1);
  keepPet();
  ASSERT_TRUE(writer.addAttachment(kPetIndex, -1, false));
  ASSERT_TRUE(writer.addAttachment(0, -1, true));
  EXPECT_TRUE(CDlgPet::Instance()->table().mailLocked(kPetIndex));
  // The pet was attached first and gave the title its name. The potion added after it must leave
  // that title alone.
  EXPECT_EQ(caption(writer.titleEdit()), "Sample Cat");
  fill(writer, "Ann", "Sample Cat", "0");
  EXPECT_EQ(writer.send(), Step::kAsked);
  CMsgBox::openBoxes().back()->onOk();
  // Two attachments make the fee 30 + 2 * 30 = 90. The cells follow the order of the grid, with
  // the pet as 103 and the potion as its slot 0.
  EXPECT_EQ(sent(mail_msg::kMailSend),
            std::vector<Bytes>{newMail("Ann", "Sample Cat", 0, 0, 90, {103, 0})});
  // The button stays off until the result arrives, so the same mail cannot be sent twice.
  EXPECT_FALSE(writer.sendButton()->isEnabled());
  writer.Show(false, false);
  // No result came in, so hiding alone has to release the locks on the pet and the item.
  EXPECT_FALSE(CDlgPet::Instance()->table().mailLocked(kPetIndex));
  EXPECT_FALSE(locked(0));
}

// (fields, money box) -> the check that stops the send, or the box.
TEST_F(MailSendTest, TheChecksStopTheSendInTheirOrder) {
  struct Case {
    const char* what;
    std::string receiver, title, money, content;
    bool paying;
    Step step;
    const char* key;  // a hint, or null for a box
  };
  // One more than the 30 bytes a name may have.
  const std::string longName(31, 'n');
  // A row is meant to pass the checks that come before its own. 100001 is also more than the user
  // holds, so getting the overflow hint proves that the limit is tested before the funds. 971 + 30
  // exceeds the 1000 held while 970 + 30 meets it exactly, and the 5000 asked on delivery is not
  // the sender's to pay.
  const Case cases[] = {
      {"no receiver", "", "Hi", "0", "", false, Step::kName, nullptr},
      {"long receiver", longName, "Hi", "0", "", false, Step::kName, nullptr},
      {"no title", "Ann", "", "0", "", false, Step::kTitle, nullptr},
      {"long title", "Ann", std::string(32, 't'), "0", "", false, Step::kTitle, nullptr},
      {"long content", "Ann", "Hi", "0", std::string(501, 'c'), false, Step::kContent, nullptr},
      {"negative money", "Ann", "Hi", "-5", "", false, Step::kNegativeMoney,
       "MAIL_SEND_NEGATIVE_MONEY"},
      {"above the carry limit", "Ann", "Hi", "100001", "", false, Step::kTooMuchMoney,
       "MAIL_SEND_OVERFLOW_MONEY"},
      {"to oneself", "wRITER", "Hi", "0", "", false, Step::kToSelf, "MAIL_SEND_TO_SELF"},
      {"percent in the title", "Ann", "50% off", "0", "", false, Step::kQuoteOrPercent,
       "STRING_TITLE_VALID"},
      {"quote in the content", "Ann", "Hi", "0", "it's", false, Step::kQuoteOrPercent,
       "STRING_CONTENT_VALID"},
      {"more than held", "Ann", "Hi", "971", "", false, Step::kNotEnoughMoney,
       "MAIL_SEND_NOTENOUGH_MONEY"},
      {"all that is held", "Ann", "Hi", "970", "", false, Step::kAsked, nullptr},
      {"asked on delivery", "Ann", "Hi", "5000", "", true, Step::kAsked, nullptr},
      {"nothing sent", "Ann", "Hi", "0", "", false, Step::kAsked, nullptr},
  };
  // Has to be written before writing() first creates the dialog. With the usual edits the long
  // texts would be cut and their checks would not be reached.
  writeLayout("mail_send.xml", MailSendLayoutWithoutLimits());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDlgMailSend& writer = writing();
    if (c.paying) {
      // Slot -1 is refused, so the grid stays empty. The box is off in that state, which is why
      // its handler is called directly below.
      ASSERT_TRUE(writer.addAttachment(-1, -1, true) == false);
      writer.onPayMoneyBox();
    }
    fill(writer, c.receiver, c.title, c.money, c.content);
    // Boxes from earlier rows may still be open, so the test compares with the count before the
    // send.
    const int32_t boxes = CMsgBox::openCount();
    EXPECT_EQ(writer.send(), c.step);
    if (c.key != nullptr) {
      EXPECT_TRUE(hinted(c.key));
      EXPECT_EQ(CMsgBox::openCount(), boxes);
    } else {
      EXPECT_EQ(CMsgBox::openCount(), boxes + 1);
    }
    // Holds for the rows that end in a box too: the request waits for the confirmation.
    EXPECT_TRUE(connection_.requests.empty());
  }
}

// (money, box) -> the 693 the confirmation sends.
TEST_F(MailSendTest, TheConfirmationSendsTheMoneyAsSentOrAskedFor) {
  struct Case {
    const char* money;
    bool paying;
    uint32_t sent, asked;
  };
  // The same 500 ends up in a different field depending on the box, with the other field at 0. The
  // fee stays 30, as nothing is attached.
  const Case cases[] = {{"0", false, 0, 0}, {"500", false, 500, 0}, {"500", true, 0, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    CDlgMailSend& writer = writing();
    if (c.paying) writer.onPayMoneyBox();
    fill(writer, "Ann", "Hi", c.money, "Hello");
    ASSERT_EQ(writer.send(), Step::kAsked);
    CMsgBox::openBoxes().back()->onOk();
    EXPECT_EQ(sent(mail_msg::kMailSend),
              std::vector<Bytes>{newMail("Ann", "Hi", c.sent, c.asked, 30, {}, "Hello")});
  }
}

// The first check refuses 32 bytes and lets 31 through, while the re-check after the confirmation
// stops at 30. A title of 31 is the one length that tells the two apart.
TEST_F(MailSendTest, ATitleOfThirtyOneBytesPassesTheCheckButNotTheReCheck) {
  CDlgMailSend& edits = writing();
  edits.titleEdit()->setCaption(std::string(40, 't').c_str());
  EXPECT_EQ(caption(edits.titleEdit()).size(), 30u);
  // The existing dialog is bound to its edits, so it must go before the layout without limits can
  // be used.
  CDlgMailSend::destroy();
  writeLayout("mail_send.xml", MailSendLayoutWithoutLimits());
  CDlgMailSend& writer = writing();
  fill(writer, "Ann", std::string(31, 't'), "0");
  ASSERT_EQ(writer.send(), Step::kAsked);
  CMsgBox::openBoxes().back()->onOk();
  EXPECT_TRUE(hinted("SEND_MAIL_TITLE_OVER_LENGTH"));
  EXPECT_TRUE(connection_.requests.empty());
  // Nothing was sent, so no result will come to turn the button on again. It has to stay usable
  // for a corrected title.
  EXPECT_TRUE(writer.sendButton()->isEnabled());
}

TEST_F(MailSendTest, AForwardSends698WithItsFieldsAtTheirOffsets) {
  inventory();
  // All eight bytes of the id differ, so swapped bytes or halves would show. In decimal it is
  // 72623859790382856, the number expected in the title below.
  CDlgMailInbox& inbox = receiveList({MailTitle(0x0102030405060708ull, 0, 0, 9999)});
  inbox.selectRow(0);
  zephrin::GMA2C_Mail_GetMailContextResult content;
  mail_msg::SetMailId(content.mailId, 0x0102030405060708ull);
  std::strcpy(content.text, "Original");
  handle(mail_msg::EncodeMailContent(content));
  CDlgMailReceive& reader = *CDlgMailReceive::Instance();
  click(reader, reader.forwardButton());
  CDlgMailSend& writer = *CDlgMailSend::Instance();
  ASSERT_TRUE(CDlgMailSend::isShow());
  EXPECT_TRUE(writer.forwardMode());
  EXPECT_EQ(caption(writer.titleEdit()), "Fw: Mail 72623859790382856");
  EXPECT_EQ(caption(writer.contentEdit()), "Original");
  // The original mail is forwarded as it is, so the writer takes no attachments in this mode.
  EXPECT_FALSE(writer.addAttachment(0, -1, true));
  connection_.requests.clear();
  writer.nameEdit()->setCaption("Bob");
  writer.titleEdit()->setCaption("Fw: Mail");
  // A forward goes out at once, without the confirmation box of a new mail.
  EXPECT_EQ(writer.send(), Step::kForwarded);
  const std::vector<Bytes> forwards = sent(mail_msg::kMailForward);
  ASSERT_EQ(forwards.size(), 1u);
  const Bytes& bytes = forwards[0];
  // The mail id starts at 8, the receiver at 16 and the title at 47. That leaves 47 - 16 = 31
  // bytes for the receiver, 30 characters and the closing zero. The strings are read up to their
  // zero byte, so a missing one would spoil the comparison.
  ASSERT_EQ(bytes.size(), 80u);
  uint64_t id = 0;
  std::memcpy(&id, bytes.data() + 8, 8);
  EXPECT_EQ(id, 0x0102030405060708ull);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 16)), "Bob");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 47)), "Fw: Mail");
  EXPECT_FALSE(writer.sendButton()->isEnabled());
  // The forward's success removes the mail from the inbox.
  deliver(mail_msg::MailForwardResult{.result = 0, .padding = {}, .mailId = 0x0102030405060708ull});
  EXPECT_TRUE(inbox.titles().empty());
  // The result carries just a mail id, so the name in the hint must come from what the writer
  // kept. It has to be read before the success clears the fields.
  EXPECT_TRUE(hinted("MAIL_SEND_OK Bob"));
  EXPECT_TRUE(writer.sendButton()->isEnabled());
  EXPECT_FALSE(writer.forwardMode());
}

TEST_F(MailSendTest, ReplyingFillsTheReceiverAndTitle) {
  inventory();
  CDlgMailInbox& inbox = receiveList({MailTitle(5)});
  inbox.selectRow(0);
  zephrin::GMA2C_Mail_GetMailContextResult content;
  mail_msg::SetMailId(content.mailId, 5);
  handle(mail_msg::EncodeMailContent(content));
  // Set before the click, because the reply hides the inbox, and closing the inbox by hand would
  // clear the contact.
  user_->_mpidContactNPC = orvix::kernel::bxMPID{7, 7};
  CDlgMailReceive& reader = *CDlgMailReceive::Instance();
  click(reader, reader.replyButton());
  CDlgMailSend& writer = *CDlgMailSend::Instance();
  EXPECT_TRUE(CDlgMailSend::isShow());
  EXPECT_FALSE(CDlgMailInbox::isShow());
  EXPECT_EQ(user_->getCurrContactNPCMPID(), (orvix::kernel::bxMPID{7, 7}));
  EXPECT_EQ(caption(writer.nameEdit()), "Ann");
  EXPECT_EQ(caption(writer.titleEdit()), "Re: Mail 5");
  // The writer goes to the left of the reader by the reader's width. Both are 280 wide in these
  // layouts, so the test would not notice if the writer's width were used.
  EXPECT_EQ(writer.getWindow()->getX(),
            reader.getWindow()->getX() - reader.getWindow()->getWidth());
}

// (result) -> hint and reset.
TEST_F(MailSendTest, TheSendResultHintsAndResetsOnSuccess) {
  struct Case {
    uint8_t result;
    const char* key;
  };
  const Case cases[] = {{0, "MAIL_SEND_OK Ann"},         {1, "MAIL_SEND_UNKNOW_ERROR"},
                        {2, "MAIL_SEND_NAME_NOT_EXIST"}, {3, "MAIL_SEND_NO_MONEY"},
                        {4, "MAIL_SEND_NO_ITEM"},        {5, "MAIL_SEND_RECVBOX_FULLL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CDlgMailSend& writer = writing();
    // The field says "Zed" while the result names "Ann". The hint has to use the name from the
    // message.
    fill(writer, "Zed", "Hi", "0");
    // Puts the writer into the state it is in while a send is under way, so that turning the
    // button on again can be seen.
    writer.sendButton()->setEnable(false);
    mail_msg::MailSendResult result;
    result.result = c.result;
    result.name = "Ann";
    EXPECT_EQ(deliver(result), 0);
    EXPECT_TRUE(hinted(c.key));
    EXPECT_TRUE(writer.sendButton()->isEnabled());
    // Only success empties the form. After a failure the fields stay for another try.
    EXPECT_EQ(caption(writer.nameEdit()), c.result == 0 ? "" : "Zed");
  }
  // A name without its zero byte is read to the message's end.
  hints.clear();
  // Id 0x02BD with its low byte first, result 0, then two letters and no closing zero.
  const Bytes open = {0xBD, 0x02, 0, 'B', 'o'};
  EXPECT_EQ(handle(open), 0);
  EXPECT_TRUE(hinted("MAIL_SEND_OK Bo"));
}

TEST_F(MailSendTest, ShortSendAndForwardResultsAreRefused) {
  writing();
  log_.clear();
  // The id alone, with no result byte after it.
  EXPECT_NE(handle(Bytes{0xBD, 0x02}), 0);
  EXPECT_EQ(logLines("[GMA2C_MAIL_SENDMAILRESULT] bad length 2"), 1);
  // The mail id of this result fills bytes 8 to 15, so 16 bytes are needed and 15 cut off its last
  // one.
  Bytes forward(15, 0);
  forward[0] = 0xC2;
  forward[1] = 0x02;
  EXPECT_NE(handle(forward), 0);
  EXPECT_EQ(logLines("[GMA2C_MAIL_TRANSMITMAILRESULT] bad length 15"), 1);
}

TEST_F(MailSendTest, WithoutTheFlagDropsAreRefusedAndTheMoneyControlsOff) {
  // Set before the writer is shown, so that the flag is already in place when the controls are
  // switched.
  mailItems = false;
  CDlgMailSend& writer = writing(1);
  EXPECT_FALSE(writer.moneyEdit()->isEnabled());
  EXPECT_FALSE(writer.sendMoneyBox()->isEnabled());
  EXPECT_FALSE(writer.payMoneyBox()->isEnabled());
  EXPECT_FALSE(writer.sendMoneyBox()->isChecked());
  orvix::engine::GUIEvent drop = event(orvix::engine::kEventDrop, writer.itemCell(), 0, 0);
  // The source widget tells the writer that the drop comes from the inventory's grid.
  drop.data1Widget = CDlgItem::Instance()->getCellGrid();
  // A refused drop returns 2, the same as an accepted one: the event was handled, and the hint
  // tells the user why nothing was attached.
  EXPECT_EQ(writer.ProcessMsg(&drop), 2);
  EXPECT_TRUE(hinted("MAIL_DISABLE_SEND_ITEM"));
  // The direct call is refused too, so the flag also covers callers that do not go through a drop.
  EXPECT_FALSE(writer.addAttachment(0, -1, true));
  EXPECT_EQ(writer.postage(), 30u);
  // The reader's forward button too.
  EXPECT_FALSE(CDlgMailReceive::Instance()->forwardButton()->isEnabled());
}

TEST_F(MailSendTest, ADropFromTheInventoryGridAttachesTheItem) {
  CDlgMailSend& writer = writing(2);
  orvix::engine::GUIEvent drop =
      event(orvix::engine::kEventDrop, writer.itemCell(), 0, (uint32_t{5} << 16) | 1);
  drop.data1Widget = CDlgItem::Instance()->getCellGrid();
  EXPECT_EQ(writer.ProcessMsg(&drop), 2);
  EXPECT_EQ(writer.source(5), 1);
  // Through the inventory's neighbour part.
  Neighbours().mailWritingAddAttachment(0, -1, 1);
  EXPECT_EQ(writer.source(0), 0);
  EXPECT_EQ(writer.postage(), 90u);
}

TEST_F(MailSendTest, TheTabsTakeEachOthersPlaceKeepingTheContact) {
  inventory();
  CDlgMailInbox& inbox = receiveList({MailTitle(1)});
  user_->_mpidContactNPC = orvix::kernel::bxMPID{7, 7};
  click(inbox, inbox.writeTab());
  ASSERT_TRUE(CDlgMailSend::isShow());
  EXPECT_FALSE(CDlgMailInbox::isShow());
  CDlgMailSend& writer = *CDlgMailSend::Instance();
  EXPECT_EQ(writer.getWindow()->getX(), inbox.getWindow()->getX());
  click(writer, writer.inboxTab());
  EXPECT_TRUE(CDlgMailInbox::isShow());
  EXPECT_FALSE(CDlgMailSend::isShow());
  // Both tab clicks hid a dialog, and neither may end the talk with the NPC, since the user is
  // still at the mail.
  EXPECT_EQ(user_->getCurrContactNPCMPID(), (orvix::kernel::bxMPID{7, 7}));
  // A real close, with no other mail dialog taking its place, does clear the contact.
  click(inbox, inbox.getWindow()->getCloseButton().get());
  EXPECT_EQ(user_->getCurrContactNPCMPID(), orvix::kernel::bxMPID{});
}

TEST_F(MailSendTest, TheWorldsClearingEmptiesTheListAndKeepsTheContactOnHiding) {
  inventory();
  CDlgMailInbox& inbox = receiveList({MailTitle(1), MailTitle(2)});
  CDlgMailSend& writer = writing();
  user_->_mpidContactNPC = orvix::kernel::bxMPID{7, 7};
  // MailDialogCall returns whether it knows the dialog and the method. The method's own answer
  // comes back through this variable.
  int64_t answer = 0;
  for (const char* dialog : {"CDlgMailInbox", "CDlgMailSend"})
    EXPECT_TRUE(MailDialogCall(dialog, "reset", 0, answer)) << dialog;
  EXPECT_TRUE(inbox.titles().empty());
  // The reset marks the writer as switching, which makes the next hide keep the contact. That hide
  // uses the mark up, so a later close is an ordinary one again.
  EXPECT_TRUE(writer.switching());
  EXPECT_TRUE(MailDialogCall("CDlgMailSend", "shown", 0, answer));
  EXPECT_EQ(answer, 1);
  writer.Show(false, false);
  EXPECT_EQ(user_->getCurrContactNPCMPID(), (orvix::kernel::bxMPID{7, 7}));
  EXPECT_FALSE(writer.switching());
  EXPECT_FALSE(MailDialogCall("CDlgMailSend", "unknown", 0, answer));
  EXPECT_FALSE(MailDialogCall("CItemMall", "shown", 0, answer));
}

TEST_F(MailSendTest, TheFriendListPopsUpBelowTheReceiverAndPicksAName) {
  CDlgMailSend& writer = writing();
  // With no friends in the list, the click gives a hint and leaves the pop-up closed.
  click(writer, writer.downButton());
  EXPECT_TRUE(hinted("FRIEND_LIST_EMPTY"));
  EXPECT_FALSE(CDlgListboxName::isShow());
  Neighbours().clearNameList();
  Neighbours().addNameListRow("Ann");
  Neighbours().addNameListRow("Bob");
  click(writer, writer.downButton());
  ASSERT_TRUE(CDlgListboxName::isShow());
  CDlgListboxName& names = *CDlgListboxName::Instance();
  // Filled with left, top, width and height on the screen. Top plus height is the field's lower
  // edge, where the pop-up has to begin.
  int32_t field[4] = {};
  writer.nameEdit()->getScreenRect(field);
  EXPECT_EQ(names.getWindow()->getX(), field[0] - 2);
  EXPECT_EQ(names.getWindow()->getY(), field[1] + field[3]);
  EXPECT_EQ(names.list()->getItemHeight(), 16);
  EXPECT_EQ(names.list()->getItemWidth(), names.list()->getWidth() - 2);
  click(names, names.list(), orvix::engine::kEventClick, 1);
  EXPECT_FALSE(CDlgListboxName::isShow());
  EXPECT_EQ(caption(writer.nameEdit()), "Bob");
  click(writer, writer.downButton());
  // The list has two rows, so row 7 does not exist and the name picked before must stay.
  click(names, names.list(), orvix::engine::kEventClick, 7);
  EXPECT_EQ(caption(writer.nameEdit()), "Bob");
}

// The item rate keeps 2 to 100, the pet rate 2 to 9999.
TEST_F(MailSendTest, TheRatesKeepOnlyValuesWithinTheirLimits) {
  CDlgMailSend& writer = writing();
  for (int32_t rate : {1, 101, -3}) EXPECT_FALSE(writer.setItemRate(rate)) << rate;
  // The starting rate, untouched by the three refused values.
  EXPECT_EQ(writer.itemRate(), 10);
  EXPECT_TRUE(writer.setItemRate(2));
  EXPECT_TRUE(writer.setPetRate(9999));
  EXPECT_FALSE(writer.setPetRate(10000));
  EXPECT_FALSE(writer.setPetRate(0));
  EXPECT_EQ(writer.itemRate(), 2);
  EXPECT_EQ(writer.petRate(), 9999);
  EXPECT_TRUE(writer.setPetRate(100));
  EXPECT_EQ(writer.petRate(), 100);
  // Three refused item rates and two refused pet rates make five. The pet rates log the same text,
  // with "RateOfItem" in it.
  EXPECT_GE(logLines("the RateOfItem is not integer or out of range"), 5);
}

// The scripts' "SetRateOfSendingItem" and "SetRateOfSendingPet" reach the
// writer's rates and limits: a value it refuses, or one that is no whole
// number, leaves the rate and logs.
TEST_F(MailSendTest, TheScriptsRatesAreTheWritersOwn) {
  // Makes the item functions known to the test's own Lua state, where runScript calls them.
  luabind::module(lua_)[cvbind::itemFunctions()];
  CDlgMailSend& writer = writing();
  // The rows build on each other. Each gives both rates after its call, so a refused value shows
  // as the rates of the row before, and a call that changed the wrong rate would be seen.
  const struct {
    const char* call;
    int32_t item;
    int32_t pet;
    bool logged;
  } cases[] = {
      {"SetRateOfSendingItem(2)", 2, 100, false},
      {"SetRateOfSendingPet(40)", 2, 40, false},
      {"SetRateOfSendingItem(101)", 2, 40, true},
      {"SetRateOfSendingPet(1)", 2, 40, true},
      {"SetRateOfSendingPet(10000)", 2, 40, true},
      {"SetRateOfSendingPet(9999)", 2, 9999, false},
      {"SetRateOfSendingItem(50.5)", 2, 9999, true},
      {"SetRateOfSendingItem('20')", 2, 9999, true},
      {"SetRateOfSendingItem(100)", 100, 9999, false},
  };
  for (const auto& c : cases) {
    // Cleared for every call, so the count below belongs to this row alone.
    log_.clear();
    runScript(c.call);
    EXPECT_EQ(writer.itemRate(), c.item) << c.call;
    EXPECT_EQ(writer.petRate(), c.pet) << c.call;
    EXPECT_EQ(logLines("[luaSetRateOfSendingMail]: the RateOfItem is not integer or out of range"),
              c.logged ? 1 : 0)
        << c.call;
  }
}

TEST_F(MailSendTest, TheWriterWorksWithoutEachOfItsControls) {
  for (const MailLayoutControl& control : MailSendControls()) {
    SCOPED_TRACE(control.id);
    // Without this the dialog of the round before would be used again, with its old controls.
    CDlgMailSend::destroy();
    writeLayout("mail_send.xml", MailSendLayout(control.id));
    CDlgMailSend& writer = writing(2);
    writer.addAttachment(0, -1, true);
    // Names cell 4 outright, so both the chosen and the free placement run with a control missing.
    writer.addAttachment(1, 4, true);
    writer.removeAttachment(0);
    writer.onPayMoneyBox();
    writer.onSendMoneyBox();
    writer.send();
    // Called directly, because send() may stop at a check when a field is missing and the sending
    // step would then go untried.
    writer.doSendMail();
    writer.refreshPlayerMoney();
    writer.Show(false, false);
    EXPECT_FALSE(CDlgMailSend::isShow());
  }
}

}  // namespace
}  // namespace client::dialogs::test
