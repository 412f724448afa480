// The home's pet store: the three requests with the key's slot, the
// slots tested against the home's ten pet records, the pet rows a pet is
// given back into, the drops and right clicks that ask for them, the
// pet's lines and bars while none is selected, the feed box's listeners
// dropped on closing, and its showing with the pet page.
#include <string>
#include <vector>

#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/dlg_home_pet.h"
#include "home_storage_fixture.h"
#include "orvix/engine/gui/gui_window.h"
#include "script/event_dispatcher.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks the pet store by calling its request methods or sending it window events, then comparing
// the bytes on the connection with requests encoded here. The tests set up both sides by hand:
// pets() fills the pet dialog's rows, homePets() fills the home's slots, and withKey() puts the
// key where the expected bytes look for it, at this slot. Requests change neither side, so several
// can be made from one setup. Requests left on the connection would count towards the next
// comparison, so they are cleared between cases.
constexpr uint8_t kKeySlot = 7;

class HomePetStoreTest : public HomeStorageTest {
 protected:
  // The base comes first because it prepares the GUI folder and services. The layouts must be
  // written before the first Instance() call, which builds the dialogs from them.
  void SetUp() override {
    HomeStorageTest::SetUp();
    writeLayout("home_treasure_box.xml", HomePetLayout());
    // The pet page's window alone.
    writeLayout("pet.xml", orvix::test::WriteAttributeLayout({LayoutControl{
                               "window", "pet", {0, 0, 200, 300}, {}, "", "default"}}));
  }
  // The dialogs go before the base tears down the inventory and services they use. The listener
  // registry is shared by the whole process, so listeners left in it would be heard by later
  // tests.
  void TearDown() override {
    CDlgHomePet::destroy();
    CDlgPet::destroy();
    SetPetDialogServices({});
    orvix::kernel::getScriptListenerRegistry().clear();
    HomeStorageTest::TearDown();
  }

  CDlgHomePet& store() { return *CDlgHomePet::Instance(); }
  // The pet dialog with pets at the indexes.
  void pets(std::initializer_list<int32_t> indexes) {
    // The rows are filled directly, past the table's own bookkeeping, so the pet order has to be
    // rebuilt once they are all set.
    PetTable& table = CDlgPet::Instance()->table();
    for (int32_t index : indexes) {
      table.slot(index)->petData._nMobID = 500;
      table.slot(index)->petData._nUID = 900 + static_cast<uint32_t>(index);
    }
    table.rebuildPetOrder();
  }
  void homePets(std::initializer_list<int32_t> slots) {
    // A nonzero _nUID marks a home slot as taken. The offset of 700 keeps slot 0 from getting the
    // id 0, which would read as empty.
    for (int32_t slot : slots) home_.getPet(slot)->_nUID = 700 + static_cast<uint32_t>(slot);
  }
  void withKey(uint32_t id = kChiefKey) { holding({KeyRecord(id, kKeySlot)}); }
};

template <class Request>
Bytes EncodedBytes(const Request& request) {
  // Expected requests throughout this suite come from this encoder, so a mistake in it could go
  // unnoticed by comparisons alone. The byte-for-byte test below pins its output to literal
  // values.
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  return Bytes(bytes.begin(), bytes.end());
}

// The pet row comes first here and the home slot second; withdraw() takes them the other way
// round.
Bytes deposit(uint8_t pet, uint8_t slot, uint8_t key = kKeySlot) {
  return EncodedBytes(
      cvgame::msg::HomeDepositPetRequest{.petIndex = pet, .homeSlot = slot, .keySlot = key});
}
Bytes move(uint8_t from, uint8_t to, uint8_t key = kKeySlot) {
  return EncodedBytes(
      cvgame::msg::HomeMovePetRequest{.fromSlot = from, .toSlot = to, .keySlot = key});
}
Bytes withdraw(uint8_t slot, uint8_t pet, uint8_t key = kKeySlot) {
  return EncodedBytes(
      cvgame::msg::HomeWithdrawPetRequest{.homeSlot = slot, .petIndex = pet, .keySlot = key});
}

// Each request is five bytes: two that differ by request, the two positions in the order of the
// call, and the key's slot last. Key slot 14 is used instead of the default 7, so a fixed default
// would show up.
TEST_F(HomePetStoreTest, TheRequestsCarryTheirSlotsAndTheKeysSlotByteForByte) {
  EXPECT_EQ(deposit(3, 9, 14), (Bytes{0x62, 0x03, 3, 9, 14}));
  EXPECT_EQ(move(0, 9, 14), (Bytes{0x5E, 0x03, 0, 9, 14}));
  EXPECT_EQ(withdraw(9, 4, 14), (Bytes{0x66, 0x03, 9, 4, 14}));
}

TEST_F(HomePetStoreTest, EachRequestAsksOnlyWithTheKeyAndSlotsTheHomeHas) {
  struct Case {
    const char* name;
    uint32_t key;  // 0: no key
    void (CDlgHomePet::*request)(int32_t, int32_t);
    int32_t first, second;
    Bytes sent;        // empty: nothing
    const char* line;  // "" for none
  };
  // Pets sit in rows 0 and 1, so the first free row is 2. A withdrawal keeps a requested row that
  // is free, such as 3, but falls back to 2 for 127, for the taken row 1 and for row 41, which
  // does not exist. A move may land on a kept pet, as 5 onto 9 does, whereas a deposit may not.
  const Case cases[] = {
      {"deposit without a key", 0, &CDlgHomePet::depositPet, 1, 2, {}, ""},
      {"deposit with a chief key", kChiefKey, &CDlgHomePet::depositPet, 1, 2, deposit(1, 2), ""},
      {"deposit with a sub key", kSubKey, &CDlgHomePet::depositPet, 1, 2, deposit(1, 2), ""},
      {"deposit onto a kept pet", kChiefKey, &CDlgHomePet::depositPet, 1, 5, {}, ""},
      {"deposit into slot 10", kChiefKey, &CDlgHomePet::depositPet, 1, 10, {}, "slot 10"},
      {"deposit into slot 254", kChiefKey, &CDlgHomePet::depositPet, 1, 254, {}, "slot 254"},
      {"deposit into slot -1", kChiefKey, &CDlgHomePet::depositPet, 1, -1, {}, "slot -1"},
      {"deposit of no pet", kChiefKey, &CDlgHomePet::depositPet, 2, 2, {}, ""},
      {"move without a key", 0, &CDlgHomePet::movePet, 5, 0, {}, ""},
      {"move", kSubKey, &CDlgHomePet::movePet, 5, 0, move(5, 0), ""},
      {"move onto a kept pet", kChiefKey, &CDlgHomePet::movePet, 5, 9, move(5, 9), ""},
      {"move onto its own slot", kChiefKey, &CDlgHomePet::movePet, 5, 5, {}, ""},
      {"move of an empty slot", kChiefKey, &CDlgHomePet::movePet, 4, 0, {}, ""},
      {"move to slot 10", kChiefKey, &CDlgHomePet::movePet, 5, 10, {}, ""},
      {"withdraw without a key", 0, &CDlgHomePet::withdrawPet, 5, 3, {}, ""},
      {"withdraw into a free row", kChiefKey, &CDlgHomePet::withdrawPet, 5, 3, withdraw(5, 3), ""},
      {"withdraw into 127", kChiefKey, &CDlgHomePet::withdrawPet, 5, 127, withdraw(5, 2), ""},
      {"withdraw into a taken row", kChiefKey, &CDlgHomePet::withdrawPet, 5, 1, withdraw(5, 2), ""},
      {"withdraw into no row", kChiefKey, &CDlgHomePet::withdrawPet, 5, 41, withdraw(5, 2), ""},
      {"withdraw from slot 10", kChiefKey, &CDlgHomePet::withdrawPet, 10, 3, {}, ""},
  };
  // This state serves all the cases: slot 5 can be moved and withdrawn again and again because
  // sending a request does not empty it.
  receiveHomeData();
  pets({0, 1});
  homePets({5, 9});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inventory().clearItems();
    // With key 0 the inventory stays as cleared, so the lookup finds nothing.
    if (c.key != 0) withKey(c.key);
    log_.clear();
    (store().*c.request)(c.first, c.second);
    if (c.sent.empty())
      EXPECT_TRUE(requests().empty());
    else
      EXPECT_EQ(requests(), std::vector<Bytes>{c.sent});
    // Only a deposit to a slot outside 0 to 9 is logged; a missing key, a missing pet or a kept
    // slot is refused without that line.
    EXPECT_EQ(errorLines("[CDlgHomePet::depositPet]"), *c.line != '\0' ? 1u : 0u);
    if (*c.line != '\0') {
      EXPECT_EQ(errorLines(c.line), 1u);
    }
    // holding() clears the requests too, but cases without a key do not call it.
    connection_.requests.clear();
  }
}

// The pet page reaches the store through the home part of the neighbours:
// a deposit at slot -1 goes to the first empty home pet slot, a given slot
// as it is, and a full home asks nothing.
TEST_F(HomePetStoreTest, ThePetPagesDepositAtNoSlotTakesTheFirstFreeHomePetSlot) {
  struct Case {
    const char* name;
    std::vector<int32_t> kept;  // the home pet slots holding pets
    int32_t slot;
    Bytes sent;  // empty: nothing
  };
  // The first free slot is searched from 0 upwards, so a gap is used before the end: with 0 and 2
  // kept, the deposit goes to 1. A given slot skips the search, so 6 stays 6 although 1 is free.
  const Case cases[] = {
      {"an empty home", {}, -1, deposit(1, 0)},
      {"the first slots kept", {0, 1, 2}, -1, deposit(1, 3)},
      {"a gap", {0, 2}, -1, deposit(1, 1)},
      {"a full home", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1, {}},
      {"a given slot", {0}, 6, deposit(1, 6)},
  };
  receiveHomeData();
  withKey();
  pets({1});
  // Creates the store up front, since the loop reaches it only through Neighbours().
  store();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slots kept by the previous case would shift the first free one, so all are emptied before
    // the case's own are filled.
    for (int32_t slot = 0; slot < cvgame::home::kHomePetSlots; ++slot)
      home_.getPet(slot)->_nUID = 0;
    for (int32_t slot : c.kept) home_.getPet(slot)->_nUID = 700 + static_cast<uint32_t>(slot);
    Neighbours().homeDepositPet(1, c.slot);
    if (c.sent.empty())
      EXPECT_TRUE(requests().empty());
    else
      EXPECT_EQ(requests(), std::vector<Bytes>{c.sent});
    connection_.requests.clear();
  }
  // The slot test is the home's ten records.
  for (const int32_t slot : {-1, 0, 9, 10, 254})
    EXPECT_EQ(Neighbours().homePetSlotValid(slot), slot >= 0 && slot < 10) << slot;
}

TEST_F(HomePetStoreTest, AWithdrawalWithNoFreePetRowSendsNothing) {
  receiveHomeData();
  withKey();
  pets({0, 1, 2, 3, 4});  // the five rows of a player without the VIP rows
  homePets({5});
  store().withdrawPet(5, 127);
  // Row 2 is taken, so the request falls back to the search, which finds nothing either.
  store().withdrawPet(5, 2);
  EXPECT_TRUE(requests().empty());
  // One VIP row raises the limit from five to six, making row 5 the first free one. The next
  // withdrawal sees it without the dialog being rebuilt.
  Neighbours().vip.value = [](uint8_t kind) { return kind == CDlgPet::kVipPetRows ? 1 : 0; };
  store().withdrawPet(5, 127);
  EXPECT_EQ(requests(), std::vector<Bytes>{withdraw(5, 5)}) << "a sixth row";
}

TEST_F(HomePetStoreTest, GivingBackTheSelectedSlotClearsTheSelectionAndThePetsLines) {
  receiveHomeData();
  withKey();
  homePets({5, 6});
  store().setSelectedSlot(5);
  store().nameLabel()->setCaption("Sample Cat");
  // Slot 6 is not the selected one, so the selection and the name must survive this withdrawal.
  store().withdrawPet(6, 127);
  EXPECT_EQ(store().selectedSlot(), 5);
  EXPECT_EQ(store().nameLabel()->getCaption(), "Sample Cat") << "another slot";
  // The selection is dropped as soon as the request is made; no server answer is fed in here.
  store().withdrawPet(5, 127);
  EXPECT_EQ(store().selectedSlot(), CDlgHomePet::kNoSelection);
  EXPECT_EQ(store().nameLabel()->getCaption(), "");
  // Both ask for row 0: the first request does not reserve the row, which stays free until the pet
  // dialog itself changes.
  EXPECT_EQ(requests(), (std::vector<Bytes>{withdraw(6, 0), withdraw(5, 0)}));
}

// A pet row stands for the pet dialog's rows here: the inventory's grid,
// classified as row kind 10 at list position 1.
class HomePetDropTest : public HomePetStoreTest {
 protected:
  void SetUp() override {
    HomePetStoreTest::SetUp();
    // This replaces the whole set of services, so it must follow the base SetUp, which leaves the
    // classifier empty, and must name the home again.
    SetHomeStorageServices(
        {.home = [this] { return &home_; },
         .classifyDropWidget =
             [](orvix::engine::Widget* widget, int32_t cell, uint8_t& kind, int32_t& slot) {
               // The cell is ignored for the inventory's grid: any of its cells stands for pet row
               // 1. Other widgets are left to the store's own lookup.
               if (widget != nullptr && widget == CDlgItem::Instance()->getCellGrid()) {
                 kind = kDropPetRow;
                 slot = 1;
                 return true;
               }
               return CDlgHomePet::locateCell(widget, cell, kind, slot);
             }});
  }
  int32_t drop(orvix::engine::Widget* source, uint8_t sourceCell, orvix::engine::Widget* target,
               uint8_t targetCell) {
    // Same packing as a drop from the inventory: home cell 4 onto cell 8 gives 0x00080004. The
    // source widget travels separately in data1Widget.
    orvix::engine::GUIEvent record =
        event(orvix::engine::kEventDrop, target, 0, (uint32_t{targetCell} << 16) | sourceCell);
    record.data1Widget = source;
    return store().ProcessMsg(&record);
  }
};

TEST_F(HomePetDropTest, DropsOntoAHomePetCellDepositOrMoveAndOthersAskNothing) {
  receiveHomeData();
  withKey();
  pets({0, 1});
  homePets({4});
  orvix::engine::Widget* row = CDlgItem::Instance()->getCellGrid();
  orvix::engine::GUI_cell* petList = store().petList();
  orvix::engine::GUI_cell* boxList = store().boxList();
  ASSERT_NE(petList, nullptr);
  ASSERT_NE(boxList, nullptr);
  struct Case {
    const char* name;
    orvix::engine::Widget* source;
    uint8_t sourceCell;
    orvix::engine::Widget* target;
    uint8_t targetCell;
    int32_t answer;
    Bytes sent;
  };
  // The answer depends on whether both ends are recognised, not on whether anything was sent: a
  // pet dropped on its own cell still answers 2, an unknown source or target 0. The deposit
  // carries pet 1 although source cell 0 was dragged, because the classifier's position counts.
  const Case cases[] = {
      {"a pet row onto a home pet cell", row, 0, petList, 3, 2, deposit(1, 3)},
      {"a home pet onto another cell", petList, 4, petList, 8, 2, move(4, 8)},
      {"a home pet onto its own cell", petList, 4, petList, 4, 2, {}},
      {"a pet row onto a feed cell", row, 0, boxList, 1, 2, {}},
      {"a feed cell onto a home pet cell", boxList, 1, petList, 2, 2, {}},
      {"a pet row onto home cell 12", row, 0, petList, 12, 2, {}},
      {"from nowhere known", store().nameLabel(), 0, petList, 3, 0, {}},
      {"onto nowhere known", row, 0, store().nameLabel(), 3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    EXPECT_EQ(drop(c.source, c.sourceCell, c.target, c.targetCell), c.answer);
    if (c.sent.empty())
      EXPECT_TRUE(requests().empty());
    else
      EXPECT_EQ(requests(), std::vector<Bytes>{c.sent});
    connection_.requests.clear();
  }
  // Repeats the drop onto cell 12 because the loop clears the log before each case, so the line
  // from its own run is already gone.
  drop(row, 0, petList, 12);
  EXPECT_EQ(errorLines("[CDlgHomePet::depositPet]: home pet slot 12"), 1u)
      << "the drop target's slot is tested as the home's";
}

TEST_F(HomePetStoreTest, ARightClickOnAKeptPetGivesItBackIntoTheFirstFreeRow) {
  receiveHomeData();
  withKey();
  pets({0});
  homePets({3});
  EXPECT_EQ(send(store(), orvix::engine::kEventRightClick, store().petList(), 3), 2);
  // Row 0 holds a pet, so slot 3's pet goes to row 1.
  EXPECT_EQ(requests(), std::vector<Bytes>{withdraw(3, 1)});
  connection_.requests.clear();
  // The feed cells and a double click are taken but ask nothing; a label is not a cell, so it
  // answers 0.
  EXPECT_EQ(send(store(), orvix::engine::kEventRightClick, store().boxList(), 3), 2);
  EXPECT_EQ(send(store(), orvix::engine::kEventDoubleClick, store().petList(), 3), 2);
  EXPECT_EQ(send(store(), orvix::engine::kEventRightClick, store().nameLabel(), 3), 0);
  EXPECT_TRUE(requests().empty());
  // Emptying the inventory removes the key. The click is still taken, but with neither a request
  // nor a hint.
  inventory().clearItems();
  EXPECT_EQ(send(store(), orvix::engine::kEventRightClick, store().petList(), 3), 2);
  EXPECT_TRUE(requests().empty()) << "no key";
  EXPECT_TRUE(hints.empty());
}

// Each round leaves one control out of the layout, and binding has to go on without it: its
// accessor gives null while the controls that are there still get their starting values. No home
// data is handed over, so binding does not depend on the home's record.
TEST_F(HomePetStoreTest, BindingClearsThePetsLinesAndSetsBothBars) {
  struct Case {
    const char* without;
  } cases[] = {{""},
               {"home_treasure_box.petexplabel"},
               {"home_treasure_box.progressbar.petexp"},
               {"home_treasure_box.progressbar.boxenergy"},
               {"home_treasure_box.cell.petlist"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.without);
    // The layout is read when the dialog is created, so the old one has to go before the new
    // layout can count.
    CDlgHomePet::destroy();
    writeLayout("home_treasure_box.xml", HomePetLayout(c.without));
    CDlgHomePet& dialog = store();
    if (dialog.expLabel() != nullptr) {
      EXPECT_EQ(dialog.expLabel()->getCaption(), "0/0");
    }
    if (orvix::engine::GUI_progressbar* bar = dialog.expBar()) {
      EXPECT_EQ(bar->getMin(), 0);
      EXPECT_EQ(bar->getMax(), CDlgHomePet::kExpBarMax);
      EXPECT_EQ(bar->getValue(), 0);
    }
    if (orvix::engine::GUI_progressbar* bar = dialog.energyBar()) {
      EXPECT_EQ(bar->getMin(), 0);
      EXPECT_EQ(bar->getMax(), CDlgHomePet::kEnergyBarMax);
      EXPECT_EQ(bar->getValue(), 0);
    }
    // Guards the null tests above: a control may be missing only in the round that leaves it out,
    // otherwise those checks would be skipped unnoticed.
    EXPECT_EQ(dialog.expLabel() == nullptr,
              std::string(c.without) == "home_treasure_box.petexplabel");
    EXPECT_EQ(dialog.petList() == nullptr,
              std::string(c.without) == "home_treasure_box.cell.petlist");
  }
  // With a home pet selected the lines stay.
  store().setSelectedSlot(2);
  // Values unlike the cleared ones, so that a wrongly performed clearing would show.
  store().faithLabel()->setCaption("95.0");
  store().expBar()->setRange(0, 40, 30);
  store().clearPetInfo();
  EXPECT_EQ(store().faithLabel()->getCaption(), "95.0");
  EXPECT_EQ(store().expBar()->getValue(), 30);
}

// The listeners heard, by their argument.
std::vector<uint32_t>& heard() {
  static std::vector<uint32_t> arguments;
  return arguments;
}
bool hear(const uint8_t*, uint32_t, uint32_t argument) {
  heard().push_back(argument);
  return false;
}

TEST_F(HomePetStoreTest, ClosingDropsTheFeedBoxsListenersAndHidesThePetPage) {
  receiveHomeData();
  orvix::kernel::EventDispatcher& registry = orvix::kernel::getScriptListenerRegistry();
  // Three feed listeners under two names and three ids, plus an unrelated one on 873. That id is
  // shared on purpose: dropping everything on 873 would lose "homeDoor" as well.
  registry.regNetMsgHandler(873, "firstfreshHomeFeedPet", &hear, 1);
  registry.regNetMsgHandler(903, "freshHomeFeedPet", &hear, 2);
  registry.regNetMsgHandler(935, "freshHomeFeedPet", &hear, 3);
  registry.regNetMsgHandler(873, "homeDoor", &hear, 4);
  store().Show(true, false);
  EXPECT_TRUE(CDlgHomePet::isShow());
  EXPECT_TRUE(CDlgPet::isShow()) << "the pet page comes with the store";
  const orvix::engine::GUI_window* window = store().getWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(send(store(), orvix::engine::kEventClick, window->getCloseButton().get()), 2);
  EXPECT_FALSE(CDlgHomePet::isShow());
  EXPECT_FALSE(CDlgPet::isShow());
  // Flushed before dispatching, so that the messages meet the settled list even if closing left
  // removals pending.
  registry.flushRemovals();
  heard().clear();
  for (uint16_t id : {873, 903, 935}) {
    // The id goes in low byte first: 873 is 0x0369, so the message is 0x69, 0x03.
    const uint8_t message[2] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    registry.onNetMsg(message, sizeof message);
  }
  // Only 873 still has a listener, the one with argument 4; 903 and 935 reach none.
  EXPECT_EQ(heard(), std::vector<uint32_t>{4}) << "only the other listener is left";
}

TEST_F(HomePetStoreTest, ShowingNeedsTheHomesRecord) {
  // A refused showing must not bring up the pet page alone either.
  store().Show(true, false);
  EXPECT_FALSE(CDlgHomePet::isShow());
  EXPECT_FALSE(CDlgPet::isShow());
  receiveHomeData();
  store().Show(true, false);
  EXPECT_TRUE(CDlgHomePet::isShow());
}

}  // namespace
}  // namespace client::dialogs::test
