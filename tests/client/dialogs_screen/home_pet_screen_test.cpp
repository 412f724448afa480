// The home's pet store beside the pet page on a real window under Xvfb:
// with the home's record and its chief key in the inventory, an XTest
// drag of the first pet row's icon onto a cell of the home's pet list
// asks to keep the pet there (866 with the pet, the home's slot and the
// key's inventory slot); a drag onto the feed box's list asks nothing.
// The drop is classified as the running client classifies it: the pet
// page knows its rows, the store its own two grids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/mob_db.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_view_services.h"
#include "client/dialogs/items/dlg_home_item.h"
#include "client/dialogs/items/dlg_home_pet.h"
#include "client/dialogs/items/home_storage_services.h"
#include "client/game/home/client_home.h"
#include "client/game/home/home_keys.h"
#include "client/game/messages/home_messages.h"
#include "item_use_screen_fixture.h"

namespace inventory_screen {
// (Its own namespace: the directory builds its files as one.)
namespace home_pet_screen {
namespace {

using client::dialogs::CDlgHomePet;
using client::dialogs::CDlgPet;

constexpr uint32_t kChiefKey = 3001;
constexpr uint8_t kKeySlot = 7, kHomeZone = 2;
constexpr uint16_t kHomeAddress = 0x0107;
constexpr int32_t kCatMob = 6;

// The pet page at the screen's left: six rows of a 32-pixel icon, 36
// apart. The store at its right: the home's ten pet cells, two rows of
// five 24-pixel cells, the feed box's ten under them.
constexpr int kRowLeft = 8, kRowTop = 8, kRowPitch = 36;
constexpr int kStoreLeft = 170, kStoreTop = 20, kStoreWidth = 140, kStoreHeight = 150;
constexpr int kGridLeft = 10, kPetGridTop = 10, kFeedGridTop = 70, kHomeCell = 24;

std::string PetPageLayout() {
  orvix::test::LayoutControl page{"window", "pet", {0, 0, 160, 240}, {}, "", "default"};
  for (int row = 0; row < client::dialogs::kPetListRows; ++row) {
    char number[4];
    std::snprintf(number, sizeof number, "%02d", row + 1);
    const int top = kRowTop + row * kRowPitch;
    page.children.push_back(
        {"window", std::string("petlist.win") + number, {kRowLeft, top, 140, 32}});
    orvix::test::LayoutControl icon{
        "cell",   std::string("pet.cell.petlist.icon") + number, {kRowLeft, top, 32, 32}, {}, "",
        "default"};
    icon.attributes = {{"cellwidth", "32"}, {"cellheight", "32"}};
    page.children.push_back(icon);
  }
  return orvix::test::WriteAttributeLayout({page});
}

std::string HomePetLayout() {
  orvix::test::LayoutControl store{
      "window", "home_treasure_box", {kStoreLeft, kStoreTop, kStoreWidth, kStoreHeight}, {}, "",
      "default"};
  for (const auto& [id, top] : {std::pair{"home_treasure_box.cell.petlist", kPetGridTop},
                                std::pair{"home_treasure_box.cell.boxlist", kFeedGridTop}}) {
    orvix::test::LayoutControl grid{"cell", id, {kGridLeft, top, 5 * kHomeCell, 2 * kHomeCell},
                                    {},     "", ""};
    grid.attributes = {{"cellwidth", std::to_string(kHomeCell)},
                       {"cellheight", std::to_string(kHomeCell)},
                       {"count", "10"}};
    store.children.push_back(grid);
  }
  return orvix::test::WriteAttributeLayout({store});
}

// The pet page's rows, then the store's grids.
bool ClassifyAsTheClient(orvix::engine::Widget* widget, int32_t cell, uint8_t& kind,
                         int32_t& slot) {
  CDlgPet* pets = CDlgPet::existing();
  if (pets != nullptr && pets->listRowOf(widget) >= 0)
    return pets->classifyDropWidget(widget, cell, kind, slot);
  return CDlgHomePet::locateCell(widget, cell, kind, slot);
}

class HomePetOnScreen : public ItemUseOnScreen {
 protected:
  void SetUp() override {
    ItemUseOnScreen::SetUp();
    if (HasFatalFailure()) return;
    CDlgEquip::Instance()->Show(false, false);
    CDlgItem::Instance()->Show(false, false);
    folder_.write("pet.xml", PetPageLayout());
    folder_.write("home_treasure_box.xml", HomePetLayout());
    // The cat wears the potion's red icon.
    folder_.write("mob.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n"
                  "<mobbase id=\"6\" name=\"Cat\" type=\"1\" icon=\"" +
                      std::to_string(kPotion - 1000) + "\"/>\n</root>\n");
    std::vector<cvdata::test::TestItem> types = ItemTable();
    cvdata::test::TestItem key = cvdata::test::ItemOfKind(kChiefKey, 0, 1);
    key.flags = cvgame::home::kChiefKeyFunction;
    types.push_back(key);
    folder_.write("item.bin", cvdata::test::itemBin(types));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    client::dialogs::PetViewServices services;
    services.playerLevel = [] { return 20; };
    services.pageUnlocked = [] { return true; };
    client::dialogs::SetPetViewServices(std::move(services));
    client::dialogs::SetHomeStorageServices(
        {.home = [this] { return &home_; }, .classifyDropWidget = &ClassifyAsTheClient});
    client::dialogs::FillHomeStorageNeighbours(true);
  }

  void TearDown() override {
    CDlgHomePet::destroy();
    CDlgPet::destroy();
    client::dialogs::FillHomeStorageNeighbours(false);
    client::dialogs::SetHomeStorageServices({});
    client::dialogs::SetPetViewServices({});
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    ItemUseOnScreen::TearDown();
  }

  // The home's record, the key in the inventory and the cat at index 0.
  void setTheScene() {
    cvgame::msg::HomeDataMessage data;
    data.record._nZone = kHomeZone;
    data.record._nAddress = kHomeAddress;
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(data, bytes);
    ASSERT_EQ(home_.onMessage(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    zephrin::Item keyRecord = record(kChiefKey, kKeySlot, 1);
    keyRecord.use[0] = static_cast<uint8_t>(kHomeAddress);
    keyRecord.use[1] = static_cast<uint8_t>(kHomeAddress >> 8);
    keyRecord.use[2] = kHomeZone;
    keyRecord.use[3] = 99;  // a live key: its lock is set
    *CDlgItem::Instance()->GetInvItem(kKeySlot) = keyRecord;
    client::characters::ClientPetData* cat = CDlgPet::Instance()->table().slot(0);
    ASSERT_NE(cat, nullptr);
    cat->init();
    cat->petData._cPos = 0;
    cat->petData._nMobID = kCatMob;
    cat->petData._cLevel = 5;
    cat->petData._wFaith = 950;
    cat->petData._nUID = 900;
    std::snprintf(cat->petData.name, sizeof cat->petData.name, "%s", "Sample Cat");
  }

  static int homeCellX(int cell) { return kStoreLeft + kGridLeft + cell % 5 * kHomeCell + 12; }
  static int homeCellY(int top, int cell) { return kStoreTop + top + cell / 5 * kHomeCell + 12; }

  std::vector<Bytes> sent() const {
    std::vector<Bytes> out;
    for (const auto& request : connection_.requests) out.push_back(request.bytes);
    return out;
  }

  cvgame::home::ClientHome home_{cvgame::home::HomeConfig{}};
};

TEST_F(HomePetOnScreen, DraggingTheFirstPetRowOntoAHomePetCellAsksToKeepThePetThere) {
  ASSERT_NO_FATAL_FAILURE(setTheScene());
  CDlgHomePet::Instance()->Show(true, false);
  ASSERT_TRUE(CDlgHomePet::Instance()->isShow());
  ASSERT_TRUE(CDlgPet::isShow()) << "the pet page comes with the store";
  drawFrame("pet");
  drawFrame("home_treasure_box");
  expectPixel(kRowLeft + 16, kRowTop + 16, kRed, "the cat's icon in row 1");
  struct Case {
    const char* name;
    int toX, toY;
    std::vector<Bytes> sent;
  };
  cvgame::msg::Bytes keep;
  cvgame::msg::encode(
      cvgame::msg::HomeDepositPetRequest{.petIndex = 0, .homeSlot = 3, .keySlot = kKeySlot}, keep);
  const Case cases[] = {
      {"onto the feed box's cell 1", homeCellX(1), homeCellY(kFeedGridTop, 1), {}},
      {"onto home pet cell 3",
       homeCellX(3),
       homeCellY(kPetGridTop, 3),
       {Bytes(keep.begin(), keep.end())}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection_.requests.clear();
    ASSERT_NO_FATAL_FAILURE(dragFromTo(kRowLeft + 16, kRowTop + 16, c.toX, c.toY));
    EXPECT_EQ(sent(), c.sent);
    drawFrame("pet");
    drawFrame("home_treasure_box");
  }
}

}  // namespace
}  // namespace home_pet_screen
}  // namespace inventory_screen
