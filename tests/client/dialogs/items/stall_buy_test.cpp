// Another player's stall: its contents (items through the stall entry
// decoder, pet records with streams, places outside the records skipped,
// an unknown vendor logged), the centred title, the selection against the
// user's gold, the purchase's refusals, its confirmation and request 506,
// goods gone (a place outside the records refused, nothing cleared), and
// hiding with 505.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/items/dlg_stall_buy.h"
#include "orvix/engine/gui/msgbox.h"
#include "sale_prompt_lines.h"
#include "stall_fixture.h"
#include "support/stall_layouts.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;
namespace msg = cvgame::msg;

// Eight pixels a byte of text, so that a title's width is known.
int32_t eightPerCharacter(const char*, const char16_t* text) {
  // The first argument is ignored, so the width depends on the text alone. The count stops at the
  // terminating zero, which the caller's text must have.
  int32_t n = 0;
  while (text[n] != u'\0') ++n;
  return 8 * n;
}

// Puts the buying dialog on top of the own stall's fixture. The helpers run in a chain: goods()
// and pet() make entries, contents() encodes them as the server's message, received() hands the
// bytes to the dialog, and boxText() reads the answer shown to the user.
class StallBuyTest : public StallTest {
 protected:
  void SetUp() override {
    StallTest::SetUp();
    writeLayout("stall_buy.xml", orvix::test::StallBuyLayout());
    // This replaces the stringres.xml that the base SetUp wrote, so the refusal keys of the own
    // stall are written again beside the buying texts.
    writeData("stringres.xml",
              std::string("<root><string id=\"STRING_STALL_BUY_TITLE\" str=\"'s stall\"/>"
                          "<string id=\"STRING_STALL_BUY_CHECK\" str=\"Buy %s %s?\"/>"
                          "<string id=\"STRING_STALL_BUY_CHECK_STACK\" str=\"Buy %s %d %s?\"/>") +
                  plainKeys() + buyKeys() + "</root>");
    // The base SetUp has already loaded its own version of the table, so the rewritten file needs
    // a second load before a test looks up a buying text.
    cvdata::StringRes::instance().load();
    // The measuring function is static state of the dialog class and outlives a test, so TearDown
    // sets it back to null. It must be in place before contents arrive, because the title is
    // placed by its width.
    CDlgStallBuy::setTextWidth(&eightPerCharacter);
    // Enough for the sword at 400 that the purchase cases offer. A test that needs a shortage sets
    // a smaller amount itself.
    setMoney(1000);
  }
  void TearDown() override {
    // The loop ends because destroying a box also takes it out of openBoxes(). Boxes left open
    // here would be found by boxText() in the next test.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().back());
    // The dialog goes before the measuring function is cleared and before the base fixture takes
    // down the inventory and the own stall.
    CDlgStallBuy::destroy();
    CDlgStallBuy::setTextWidth(nullptr);
    StallTest::TearDown();
  }
  // Each key's text is the key itself, so a test can name the expected refusal by its key and
  // compare it with the box's text.
  static std::string buyKeys() {
    std::string rows;
    for (const char* key :
         {"STRING_STALL_BUY_NOT_SELECT", "STRING_STALL_BUY_GOLD_NOT_ENOUGH",
          "STRING_STALL_BUY_PETFULL", "STRING_STALL_BUY_INVFULL", "STRING_STALL_ALREADY_SALE"})
      rows += std::string("<string id=\"") + key + "\" str=\"" + key + "\"/>";
    return rows;
  }
  // This is the gold in the user's record, which the purchase and the price field are tested
  // against. The tooltip test sets its money through PlayerMoneyAnswer instead.
  void setMoney(int32_t money) { game_->userRecord()->dwGold = money; }

  // Builds the raw pet record byte by byte: the mob id at offset 5, the price at 110 and the place
  // at 114, with zeros elsewhere. The offsets must agree with what the dialog decodes, or the
  // tests read back other values.
  static msg::StallPetGoods pet(uint32_t mob, uint32_t price, uint8_t place) {
    msg::StallPetGoods goods;
    goods.record.assign(msg::StallPetGoods::kRecordSize, 0);
    // Both numbers are written low byte first. Mob 500 is 0x1F4, so bytes 5 to 8 become F4 01 00
    // 00; a price of 90 puts 5A 00 00 00 at 110 to 113.
    for (int i = 0; i < 4; ++i) {
      goods.record[5 + i] = static_cast<uint8_t>(mob >> (8 * i));
      goods.record[110 + i] = static_cast<uint8_t>(price >> (8 * i));
    }
    goods.record[114] = place;
    goods.stream = {0, 0, 0, 0};
    return goods;
  }
  // The record gets slot 0 whatever the place is. The tooltip test overwrites cSlot afterwards, so
  // that the script calls can tell the goods apart.
  static msg::StallItemGoods goods(uint32_t id, uint16_t count, uint32_t price, uint8_t place) {
    msg::StallItemGoods entry;
    entry.item = record(id, 0, count);
    entry.item.wCurrEndureMax = 1;
    entry.price = price;
    entry.place = place;
    return entry;
  }
  // 504 of the buyer's stall (the buyer in view is the vendor here).
  static Bytes contents(const std::vector<msg::StallItemGoods>& items,
                        const std::vector<msg::StallPetGoods>& pets, const std::string& ad = "ad",
                        const orvix::kernel::bxMPID& vendor = kBuyer) {
    msg::StallInfo info;
    info.vendor = {{vendor.key, vendor.index}};
    // An arbitrary mark that must survive the round trip: the contents test reads it back from the
    // dialog, and the purchase test finds it as the eleventh byte of the request.
    info.stallByte = 6;
    info.ad.assign(ad.begin(), ad.end());
    info.adLength = static_cast<uint8_t>(ad.size());
    info.items = msg::stallItemBytes(items);
    // The two counts differ in kind: items are announced by the length of their encoded bytes,
    // pets by the number of records. Both are narrowed, as is the advertisement's length, which
    // has one byte and so holds at most 255.
    info.itemLength = static_cast<uint16_t>(info.items.size());
    info.petCount = static_cast<uint8_t>(pets.size());
    info.pets = msg::stallPetBytes(pets);
    Bytes bytes;
    msg::encode(info, bytes);
    return bytes;
  }
  // The handler's answer is 0 even when the vendor is unknown and nothing is shown, so a caller
  // that cares has to check isShow() or the log itself. The reference is to the one shared
  // instance, so a later call changes what an earlier reference shows.
  CDlgStallBuy& received(const Bytes& bytes) {
    inventory();
    CDlgStallBuy& dialog = *CDlgStallBuy::Instance();
    EXPECT_EQ(dialog.onA2CStallInfo(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    return dialog;
  }
  // Reads the newest box and narrows its UTF-16 units to bytes, which is right for ASCII texts.
  // Without an open box the answer is "(none)", which none of the expected texts starts with.
  static std::string boxText() {
    const auto& boxes = orvix::engine::CMsgBox::openBoxes();
    if (boxes.empty()) return "(none)";
    const std::u16string& text = boxes.back()->text();
    return std::string(text.begin(), text.end());
  }
};

TEST_F(StallBuyTest, TheContentsFillTheRecordsShowTheDialogAndKeepTheStallByte) {
  // Places 0 and 19 are the two ends of the item grid and 4 is the last pet place; 20 and 5 are
  // the first ones refused in the next test.
  CDlgStallBuy& dialog =
      received(contents({goods(kPotion, 5, 30, 0), goods(kSword, 1, 400, 19)}, {pet(500, 90, 4)}));
  EXPECT_TRUE(CDlgStallBuy::isShow());
  EXPECT_EQ(dialog.stallByte(), 6);
  // The name is that of the player in view whose id the message carries; the string table adds the
  // rest.
  EXPECT_EQ(dialog.titleText()->getCaption(), "Rolf's stall");
  EXPECT_EQ(dialog.ad(), "ad");
  // The plus makes a plain value of the member, so EXPECT_EQ does not bind a reference to a field
  // of the record. The braces around _nMobID below do the same.
  EXPECT_EQ(+dialog.items()[0].item.nID, kPotion);
  EXPECT_EQ(dialog.items()[19].price, 400u);
  EXPECT_NE(dialog.itemCell()->getItemAt(19), nullptr);
  EXPECT_EQ(dialog.petHeaders()[4].price, 90u);
  EXPECT_EQ(int32_t{dialog.pets()[4].petData._nMobID}, 500);
}

TEST_F(StallBuyTest, PetsAloneOrPlacesOutsideTheRecordsOrAnUnknownVendor) {
  CDlgStallBuy& pets = received(contents({}, {pet(500, 90, 0), pet(501, 80, 2)}));
  EXPECT_EQ(pets.itemCell()->items().size(), 0u) << "b = 0 shows no item";
  EXPECT_NE(pets.petCell()->getItemAt(0), nullptr);
  EXPECT_NE(pets.petCell()->getItemAt(2), nullptr);
  // Cleared so that the count below covers the next message alone.
  log_.clear();
  // One message mixes bad and good places: item place 20 is logged and skipped, yet the item at
  // place 3 after it is still taken. Pet place 5 is one past the last.
  CDlgStallBuy& outside =
      received(contents({goods(kPotion, 1, 30, 20), goods(kPotion, 1, 40, 3)}, {pet(500, 9, 5)}));
  EXPECT_EQ(errorLines("index(20) out range!"), 1u);
  EXPECT_EQ(outside.items()[3].price, 40u);
  // The zeros also cover places 0 and 2, which the first message had filled: new contents replace
  // the old ones even though the dialog was not hidden in between.
  for (const auto& header : outside.petHeaders()) EXPECT_EQ(header.price, 0u);
  // Hidden first, because otherwise the dialog would still be showing from the previous message
  // and isShow() would say nothing about the unknown vendor.
  outside.Show(false, false);
  log_.clear();
  CDlgStallBuy& unknown = received(contents({goods(kPotion, 1, 30, 0)}, {}, "ad", kAbsent));
  EXPECT_EQ(errorLines("is not find!"), 1u);
  EXPECT_FALSE(CDlgStallBuy::isShow());
  EXPECT_EQ(unknown.items()[0].price, 0u);
}

TEST_F(StallBuyTest, TheTitleIsCentredAndALongNameGoesLeftOfTheWindow) {
  CDlgStallBuy& dialog = received(contents({}, {pet(500, 9, 0)}));
  // "Rolf's stall": 12 characters, 96 pixels, in a window of 300.
  EXPECT_EQ(dialog.titleText()->getRect()[0], (300 - 96 - 20) / 2);
  // Forty characters measure 320 pixels, so the left edge is (300 - 320 - 20) / 2 = -20. The
  // position is not held at zero.
  dialog.setTitle(std::string(40, 'W'));
  EXPECT_EQ(dialog.titleText()->getRect()[0], (300 - 320 - 20) / 2);
  EXPECT_LT(dialog.titleText()->getRect()[0], 0);
}

TEST_F(StallBuyTest, ThePurchaseIsRefusedOrConfirmedInto506) {
  struct Case {
    const char* name;
    uint8_t kind;
    uint8_t place;  // 255: nothing selected
    int32_t gold;
    bool inventoryFull;
    // The beginning of the expected text, since the confirmations go on with the goods' name.
    std::string box;
    CDlgStallBuy::Buying answer;
  } cases[] = {
      {"not selected", CDlgStallBuy::kItem, 255, 1000, false, "STRING_STALL_BUY_NOT_SELECT",
       CDlgStallBuy::Buying::NotSelected},
      {"too dear", CDlgStallBuy::kItem, 1, 100, false, "STRING_STALL_BUY_GOLD_NOT_ENOUGH",
       CDlgStallBuy::Buying::NotEnoughGold},
      {"inventory full", CDlgStallBuy::kItem, 1, 1000, true, "STRING_STALL_BUY_INVFULL",
       CDlgStallBuy::Buying::InventoryFull},
      {"a stack of 5", CDlgStallBuy::kItem, 0, 1000, false, "Buy ", CDlgStallBuy::Buying::Asked},
      {"one item", CDlgStallBuy::kItem, 1, 1000, false, "Buy ", CDlgStallBuy::Buying::Asked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refusal leaves its box open, and boxText() reads the newest one, so the boxes of the
    // previous case are removed first.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().back());
    setMoney(c.gold);
    CDlgStallBuy& dialog =
        received(contents({goods(kPotion, 5, 30, 0), goods(kSword, 1, 400, 1)}, {}));
    CDlgItem& items = inventory();
    // Each slot is written in both cases: swords in all 30 make the inventory full, and empty
    // records undo what an earlier case left there.
    for (uint8_t slot = 0; slot < 30; ++slot)
      *items.GetInvItem(slot) = c.inventoryFull ? record(kSword, slot, 1) : zephrin::Item{};
    if (c.place != 255) dialog.select(c.kind, c.place);
    // Cleared after the contents and the selection, so whatever is found later was sent by the
    // click or by the confirmation.
    connection_.requests.clear();
    EXPECT_EQ(dialog.onBuyClicked(), c.answer);
    EXPECT_EQ(boxText().rfind(c.box, 0), 0u) << boxText();
    // The click merely asks. The request leaves when the box's onOk() runs further down.
    EXPECT_TRUE(requests().empty());
    if (c.answer != CDlgStallBuy::Buying::Asked) continue;
    const std::string name =
        cvdata::ItemDBClient::instance().getItemInfo(c.place == 0 ? kPotion : kSword)->sName;
    // Five potions use the stack's text, "Buy %s %d %s?", so " 5 " stands before the name. The
    // single sword uses the text without a count, and just its name is looked for.
    EXPECT_NE(boxText().find(c.place == 0 ? " 5 " + name : name), std::string::npos) << boxText();
    orvix::engine::CMsgBox::openBoxes().back()->onOk();
    // 506 is 0x01FA and goes low byte first as FA 01. The vendor's key and index follow with four
    // bytes each, then the stall byte 6, the kind and the place.
    EXPECT_EQ(requests(), std::vector<Bytes>{Bytes({0xFA, 1, kBuyer.key, 0, 0, 0, kBuyer.index, 0,
                                                    0, 0, 6, CDlgStallBuy::kItem, c.place})});
    EXPECT_FALSE(dialog.selection().selected);
    dialog.Show(false, false);
  }
}

TEST_F(StallBuyTest, APriceAboveTheGoldIsRedWithTheButtonOffAndTheRightClickStillAsks) {
  setMoney(100);
  CDlgStallBuy& dialog = received(contents({goods(kSword, 1, 400, 2)}, {}));
  dialog.select(CDlgStallBuy::kItem, 2);
  int32_t colour[4] = {};
  ASSERT_TRUE(dialog.priceField()->getTextColorSlot(0, colour));
  EXPECT_EQ((std::vector<int32_t>(colour, colour + 4)), (std::vector<int32_t>{255, 0, 0, 255}));
  EXPECT_FALSE(dialog.buyButton()->isEnabled());
  // data1 carries the place that was hit. The right click does not depend on the button being
  // enabled: it runs into the gold check, 100 against 400, and shows the refusal.
  orvix::engine::GUIEvent right = event(orvix::engine::kEventRightClick, dialog.itemCell());
  right.data1 = 2;
  EXPECT_EQ(dialog.ProcessMsg(&right), 2);
  EXPECT_EQ(boxText(), "STRING_STALL_BUY_GOLD_NOT_ENOUGH");
}

TEST_F(StallBuyTest, GoodsGoneEmptyTheirRecordAndAPlaceOutsideIsRefused) {
  CDlgStallBuy& dialog = received(contents({goods(kPotion, 1, 30, 4)}, {pet(500, 9, 1)}));
  const msg::Mpid vendor{{kBuyer.key, kBuyer.index}};
  // The first two places are one past the end of their grids, 20 for items and 5 for pets; the
  // last two hold the goods received above.
  struct Case {
    uint8_t kind;
    uint8_t place;
    bool emptied;
  } cases[] = {
      {CDlgStallBuy::kItem, 20, false},
      {CDlgStallBuy::kPet, 5, false},
      {CDlgStallBuy::kItem, 4, true},
      {CDlgStallBuy::kPet, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.place});
    log_.clear();
    Bytes bytes;
    msg::encode(msg::StallAlreadySale{.vendor = vendor, .kind = c.kind, .place = c.place}, bytes);
    // The answer is 0 and the box appears for a place outside as well, so the log line is what
    // tells the two outcomes apart.
    EXPECT_EQ(dialog.onA2CAlreadySale(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    EXPECT_EQ(errorLines("is outside the stall"), c.emptied ? 0u : 1u);
    EXPECT_EQ(boxText(), "STRING_STALL_ALREADY_SALE");
  }
  EXPECT_EQ(dialog.items()[4].price, 0u);
  EXPECT_EQ(dialog.petHeaders()[1].price, 0u);
  EXPECT_EQ(dialog.itemCell()->getItemAt(4), nullptr);
}

TEST_F(StallBuyTest, TheOwnOpenStallShowsItsGoodsAndItsRenewedAdvertisement) {
  CDlgStall& own = stall();
  // Inventory slot 4 goes to stall place 2 at 75; the buying dialog has to show it at the stall's
  // place, not at the slot.
  ASSERT_TRUE(list(4, "75", 2, false));
  CDlgStallBuy& dialog = *CDlgStallBuy::Instance();
  dialog.lookSelfStallGoods();
  EXPECT_FALSE(CDlgStallBuy::isShow()) << "not while the user keeps no stall";
  user_->_eState = CDlgStall::kStallState;
  setText(own.adEdit(), "first");
  ASSERT_TRUE(own.renewAd());
  dialog.lookSelfStallGoods();
  ASSERT_TRUE(CDlgStallBuy::isShow());
  EXPECT_EQ(dialog.titleText()->getCaption(), "user's stall");
  EXPECT_EQ(dialog.ad(), "first");
  EXPECT_EQ(dialog.items()[2].price, 75u);
  EXPECT_EQ(+dialog.items()[2].item.nID, kPotion);
  setText(own.adEdit(), "second");
  // Renewing reaches the dialog that is already showing the own stall, without another call of
  // lookSelfStallGoods().
  ASSERT_TRUE(own.renewAd());
  EXPECT_EQ(dialog.ad(), "second");
  connection_.requests.clear();
  dialog.Show(false, false);
  EXPECT_TRUE(requests().empty()) << "no 505 for the own stall";
  user_->_eState = 0;
}

TEST_F(StallBuyTest, HidingAnothersStallSends505AndEmptiesIt) {
  CDlgStallBuy& dialog = received(contents({goods(kPotion, 1, 30, 4)}, {}));
  connection_.requests.clear();
  int64_t answer = 0;
  // 7 is not the vendor's number. The call still reports success, but the dialog stays open.
  EXPECT_TRUE(StallBuyDialogCall("hideFor", 7, answer));
  EXPECT_TRUE(CDlgStallBuy::isShow()) << "another vendor";
  // The vendor travels as one number with the index in the upper 32 bits and the key in the lower:
  // index 1 and key 43 give 4294967339. The index is widened before the shift so that it is not
  // lost.
  EXPECT_TRUE(StallBuyDialogCall(
      "hideFor", static_cast<int64_t>(uint64_t{kBuyer.index} << 32 | kBuyer.key), answer));
  EXPECT_FALSE(CDlgStallBuy::isShow());
  // 505 is 0x01F9, low byte first, and the request has no body.
  EXPECT_EQ(requests(), std::vector<Bytes>{Bytes({0xF9, 1})});
  EXPECT_EQ(dialog.items()[4].price, 0u);
  EXPECT_EQ(dialog.vendor(), msg::Mpid{});
}

// (grid, place, the player's money) -> the goods' tooltip with the price
// line (the stack's text for more than one), or none for a place without
// goods or outside the grid.
TEST_F(StallBuyTest, AGoodsTooltipIsItsItemOrPetWithThePriceAndAFreePlaceHasNone) {
  LoadSalePriceTables(
      [this](const std::string& name, const std::string& text) { writeData(name, text); });
  // The answer keeps a reference to this variable, so assigning it in the loop changes what the
  // next tooltip reads. It is declared first so that it outlives the answer.
  uint32_t money = 0;
  const PlayerMoneyAnswer answer(money);
  // Replaces the script's function by one that notes the slot it was given, which lets takeCalls()
  // show whether the tooltip asked for enchant lines and for which slot.
  runScript(
      "ItemManager.setStallItemEnchantPrompt = function(slot) "
      "table.insert(calls, 'stall enchant ' .. slot) end");
  msg::StallItemGoods potions = goods(kPotion, 5, 30, 0);
  // Slots 12 and 7 differ from places 0 and 3, so the noted calls prove that the item's own slot
  // is passed rather than the place hovered.
  potions.item.cSlot = 12;
  msg::StallItemGoods sword = goods(kSword, 1, 2000, 3);
  sword.item.cSlot = 7;
  CDlgStallBuy& dialog = received(contents({potions, sword}, {pet(500, 70, 1)}));
  // Drops whatever was noted before the first hover.
  takeCalls();
  // Money equal to the price is enough: 2000 pays for the sword, 1999 does not. The stack's 30 is
  // the price of all five potions, not of one. The pets' empty body is found in any line, while a
  // null body means no tooltip at all.
  const StallPromptCase cases[] = {
      {"the potions' stack",
       false,
       0,
       30,
       "item1001",
       {{"stall price 5 for " + MoneyText(30), kAffordableLine}},
       "stall enchant 12"},
      {"the sword, short",
       false,
       3,
       1999,
       "item1004",
       {{"stall price " + MoneyText(2000), kShortLine}},
       "stall enchant 7"},
      {"the sword",
       false,
       3,
       2000,
       "item1004",
       {{"stall price " + MoneyText(2000), kAffordableLine}},
       "stall enchant 7"},
      {"a free item place", false, 1, 100, nullptr, {}, ""},
      {"past the item places", false, CDlgStallBuy::kItemPlaces, 100, nullptr, {}, ""},
      {"the pet", true, 1, 70, "", {{"pet price " + MoneyText(70), kAffordableLine}}, ""},
      {"the pet, short", true, 1, 69, "", {{"pet price " + MoneyText(70), kShortPetLine}}, ""},
      {"a free pet place", true, 0, 100, nullptr, {}, ""},
      {"past the pet places", true, CDlgStallBuy::kPetPlaces, 100, nullptr, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    money = c.money;
    // A fresh prompt for each case, so that no line of an earlier tooltip is read again.
    orvix::engine::SuPrompt content;
    ExpectStallPrompt(
        dialog, c, [this] { return takeCalls(); }, "the scripts' enchant lines of the goods' slot",
        content);
    // The position is compared for items alone; a place without goods has no item whose rectangle
    // could be asked for.
    if (c.body == nullptr || c.petGrid) continue;
    int32_t rect[4] = {};
    dialog.itemCell()->getItemAt(c.place)->getScreenRect(rect);
    EXPECT_EQ(std::vector<int32_t>(content.rect, content.rect + 4),
              std::vector<int32_t>(rect, rect + 4))
        << "the tooltip stands at the goods' item";
  }
}

}  // namespace
}  // namespace client::dialogs::test
