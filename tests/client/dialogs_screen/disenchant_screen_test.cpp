// The disenchant window on a real window under Xvfb beside the inventory:
// a helmet chosen from the inventory shows its blue icon in the equipment
// cell, and the profession's best tool (the green ring's picture) in both
// tool cells; with the tool gone both tool cells show the bare cell. A
// failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/user_dialogs.h"
#include "client/data/recipe.h"
#include "client/dialogs/social/disenchant_dialog.h"
#include "inventory_screen_fixture.h"

namespace inventory_screen {
namespace {

using client::dialogs::CDlgDisenchant;

constexpr uint32_t kCarver = 1004;  // the ring's type made a tool of profession 3
constexpr uint16_t kCarving = 3;
// The profession sits in the upper 16 bits and the recipe id in the lower: (3 << 16) | 1 = 196609.
// Both halves must agree with the professionType and id that SetUp writes to
// ManufactureRecipe.bin.
constexpr uint32_t kRecipeKey = (uint32_t{kCarving} << 16) | 1;
constexpr int kLeft = 184, kTop = 8;
constexpr int kEquipX = 8, kEquipY = 8, kToolY = 56, kTool1X = 8, kTool2X = 48;

std::string DisenchantScreenLayout() {
  orvix::test::LayoutControl window{"window", "disenchant", {kLeft, kTop, 128, 100},
                                    {},       "",           "default"};
  // Takes places relative to the window; expectCell adds the window's kLeft and kTop to get back
  // to screen pixels.
  auto cell = [&](const char* id, int x, int y) {
    orvix::test::LayoutControl control{"cell", id, {x, y, 32, 32}, {}, "", ""};
    control.attributes = {{"cellwidth", "32"}, {"cellheight", "32"}};
    window.children.push_back(control);
  };
  cell("disenchant.cell.equip", kEquipX, kEquipY);
  cell("disenchant.cell.Tool1", kTool1X, kToolY);
  cell("disenchant.cell.Tool2", kTool2X, kToolY);
  return orvix::test::WriteAttributeLayout({window});
}

class Carving : public client::characters::UserDialogs {
 public:
  // Answers for profession 3 alone, with a zeroed record; other types get null.
  const client::characters::ProfessionRecord* profession(int32_t type) override {
    return type == kCarving ? &record : nullptr;
  }
  client::characters::ProfessionRecord record{};
};

class DisenchantOnScreen : public InventoryOnScreen {
 protected:
  void SetUp() override {
    InventoryOnScreen::SetUp();
    if (HasFatalFailure()) return;
    std::vector<cvdata::test::TestItem> table = ItemTable();
    // The edits go by item id, so an id absent from ItemTable() would change nothing and raise no
    // error here.
    for (cvdata::test::TestItem& item : table) {
      if (item.id == kHelmet) item.rare = 1;
      if (item.id == kCarver) {
        item.func[0] = 42;
        item.x[0] = kCarving;
        item.func[1] = CDlgDisenchant::kFirstToolFunction;
        item.x[1] = kCarving;
        item.y[1] = 2;
      }
    }
    folder_.write("item.bin", cvdata::test::itemBin(table));
    cvdata::ManufactureRecipeInfo recipe;
    recipe.id = 1;
    recipe.professionType = kCarving;
    recipe.materials[CDlgDisenchant::kLevelWidthSlot] = 255;
    recipe.time = 5;
    std::string recipes;
    ASSERT_TRUE(cvdata::EncodeRecipeRecord(recipe, recipes));
    folder_.write("ManufactureRecipe.bin", recipes);
    folder_.write("disenchant.xml", DisenchantScreenLayout());
    // Replaced by a fresh table only after item.bin is rewritten, so records read earlier do not
    // hide the edited helmet and tool.
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    // Registered as a plain pointer to a member, so TearDown has to clear it before the fixture is
    // destroyed.
    client::characters::setUserDialogs(&carving_);
    client::dialogs::DisenchantServices services;
    // Copies the bytes, as sent_ is read after the call has returned. The lambda holds this, which
    // is why TearDown replaces the services.
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      sent_.emplace_back(bytes, bytes + length);
    };
    services.userState = [] { return 2; };
    services.showBox = [this](const char* key) { boxes_.emplace_back(key); };
    client::dialogs::SetDisenchantServices(std::move(services));
  }
  // The dialog goes first, while its services and the user are still in place; the inventory
  // fixture beneath them is taken down last.
  void TearDown() override {
    CDlgDisenchant::destroy();
    client::dialogs::SetDisenchantServices({});
    client::characters::setUserDialogs(nullptr);
    InventoryOnScreen::TearDown();
  }
  void draw() {
    drawFrame("item");
    drawFrame("disenchant");
  }
  // Reads the middle of a 32-pixel cell. The second tool cell is read at x = 184 + 48 + 16 = 248,
  // y = 8 + 56 + 16 = 80.
  void expectCell(int x, int y, const Rgba& colour, const char* what) {
    expectPixel(kLeft + x + 16, kTop + y + 16, colour, what);
  }

  std::vector<std::vector<uint8_t>> sent_;
  std::vector<std::string> boxes_;
  Carving carving_;
};

TEST_F(DisenchantOnScreen, TheChosenEquipmentAndTheBestToolShowInTheirCells) {
  CDlgItem& items = *CDlgItem::Instance();
  zephrin::Item helmet = record(kHelmet, 1, 100);
  helmet.wCurrEndureMax = 100;
  *items.GetInvItem(1) = helmet;
  *items.GetInvItem(3) = record(kCarver, 3, 1);
  items.setPage(0);
  CDlgDisenchant& dialog = *CDlgDisenchant::Instance();
  // The recipe is set before the window is shown and the helmet chosen; a refused key ends the
  // test here.
  ASSERT_TRUE(dialog.setRecipe(kRecipeKey));
  dialog.Show(true, false);
  dialog.selectEquip(1);
  // An empty list means the choice of slot 1 raised no message box.
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(dialog.updateMaterialAndTool(CDlgDisenchant::kNone, CDlgDisenchant::kNone), 1);
  draw();
  expectCell(kEquipX, kEquipY, kBlue, "the helmet in the equipment cell");
  expectCell(kTool1X, kToolY, kGreen, "the tool in the first tool cell");
  expectCell(kTool2X, kToolY, kGreen, "the tool in the second tool cell");

  *items.GetInvItem(3) = zephrin::Item();
  // Slot 3 is named because it has just been emptied; the dialog has to drop the tool from both
  // cells on this call.
  dialog.updateMaterialAndTool(3, CDlgDisenchant::kNone);
  draw();
  expectCell(kEquipX, kEquipY, kBlue, "the helmet stays");
  expectCell(kTool1X, kToolY, kCellGrey, "the first tool cell bare");
  expectCell(kTool2X, kToolY, kCellGrey, "the second tool cell bare");
  // Choosing and refreshing alone must send nothing.
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
}  // namespace inventory_screen
