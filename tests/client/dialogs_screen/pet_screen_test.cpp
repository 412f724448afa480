// The pet page on a real window under Xvfb: two pets draw their icons in
// their rows' cells and their names, levels and faith ("95.0") in the
// rows' texts, the first row in the highlighted look; an XTest click on
// the second row's icon moves the highlighted look there. A failed check
// keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/data/mob_db.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_view_services.h"
#include "client/dialogs/dialog_neighbours.h"
#include "script/lua_manager.h"
// The screen fixture brings the X headers: after the game's.
#include "dialog_screen_looks.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace pet_screen {
namespace {

using client::dialogs::CDlgPet;
using orvix::test::Rgba;

// The same folder name goes into the layout's textures, the icon table, the styles and the mount,
// so a picture is only found while all of them use this constant.
constexpr const char* kFolder = "/petscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellDark{40, 0, 40, 255};
const Rgba kRowPlain{40, 40, 90, 255};
const Rgba kRowLit{200, 160, 0, 255};
const Rgba kCatRed{220, 30, 30, 255};
const Rgba kWolfGreen{30, 200, 60, 255};
// Row r from (8, 8 + 36 r), 200 x 32: the icon at its left, then the name,
// level and faith texts; its bottom right corner shows the row's look.
constexpr int kRowLeft = 8, kRowTop = 8, kRowPitch = 36, kRowWidth = 200, kRowHeight = 32;
// The lefts are page coordinates, not offsets inside the row. The strips do not overlap: name x 46
// to 125, level 128 to 147, faith 150 to 193, so each text's pixels can be counted apart.
constexpr int kNameLeft = 46, kNameWidth = 80, kLevelLeft = 128, kFaithLeft = 150;
constexpr int kTextTop = 2, kTextHeight = 16, kShortWidth = 20, kFaithWidth = 44;

// Rows count from 0 here and from 01 in the control names: row 1 starts at y 8 + 36 = 44 and
// belongs to "petlist.win02".
int rowTop(int row) { return kRowTop + row * kRowPitch; }

std::string PetScreenLayout() {
  orvix::test::LayoutControl page{"window", "pet", {0, 0, 320, 240}, {}, "", "default"};
  for (int row = 0; row < client::dialogs::kPetListRows; ++row) {
    char number[4];
    std::snprintf(number, sizeof number, "%02d", row + 1);
    const int top = rowTop(row);
    orvix::test::LayoutControl window{
        "window", std::string("petlist.win") + number, {kRowLeft, top, kRowWidth, kRowHeight}};
    // The layout gives the lit picture to the second row, while the test expects the first row lit
    // once the page is shown. The highlight it sees therefore comes from the page and not from the
    // layout as written.
    window.innerXml = std::string("<image texture=\"") + kFolder + "/" +
                      (row == 1 ? "row_lit.png" : "row_plain.png") + "\" rect=\"0,0,8,8\"/>";
    page.children.push_back(window);
    orvix::test::LayoutControl icon{
        "cell",   std::string("pet.cell.petlist.icon") + number, {kRowLeft, top, 32, 32}, {}, "",
        "default"};
    icon.attributes = {{"cellwidth", "32"}, {"cellheight", "32"}};
    page.children.push_back(icon);
    const struct {
      const char* name;
      int left, width;
    } texts[] = {{"name", kNameLeft, kNameWidth},
                 {"lvl", kLevelLeft, kShortWidth},
                 {"faith", kFaithLeft, kFaithWidth}};
    // The texts and the icon are children of the page beside the row's window, which is why the
    // row's top is added to each of them.
    for (const auto& text : texts)
      page.children.push_back({"statictext",
                               std::string("pet.statictext.petlist.") + text.name + number,
                               {text.left, top + kTextTop, text.width, kTextHeight}});
  }
  return orvix::test::WriteAttributeLayout({page});
}

std::string IconTable() {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n") +
         "<icon id=\"31\" file=\"" + kFolder + "/red.png\" rect=\"0,0,32,32\"/>\n" +
         "<icon id=\"32\" file=\"" + kFolder + "/green.png\" rect=\"0,0,32,32\"/>\n</icons>\n";
}

// The icon attribute leads into IconTable(): mob 6 has icon 31, red.png, and mob 5 has icon 32,
// green.png. The ids in both tables must change together.
std::string MobTable() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n"
         "<mobbase id=\"6\" name=\"Cat\" type=\"1\" icon=\"31\"/>\n"
         "<mobbase id=\"5\" name=\"Wolf\" type=\"1\" icon=\"32\"/>\n</root>\n";
}

class PetOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "pet screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellDark, kCellDark, kCellDark});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowAndCellStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function. Without this check the code
    // below would go on to use device_.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    folder_.write("pet.xml", PetScreenLayout());
    // The picture sizes match the rects that name them: 8 for the row looks in the layout, 32 for
    // the icons in the icon table.
    folder_.write("row_plain.png", dialog_screen::SolidIconPng(kRowPlain, 8));
    folder_.write("row_lit.png", dialog_screen::SolidIconPng(kRowLit, 8));
    folder_.write("red.png", dialog_screen::SolidIconPng(kCatRed, 32));
    folder_.write("green.png", dialog_screen::SolidIconPng(kWolfGreen, 32));
    folder_.write("icon.xml", IconTable());
    folder_.write("mob.xml", MobTable());
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    // The mob table is shared by the whole process, so a fresh one is assigned here and again in
    // TearDown to keep one test's mobs out of the next.
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    client::dialogs::PetViewServices services;
    services.playerLevel = [] { return 20; };
    services.pageUnlocked = [] { return true; };
    // The services are in place before the test body first asks for the page.
    client::dialogs::SetPetViewServices(std::move(services));
  }

  void TearDown() override {
    // The picture is saved first, while the window and its last frame still exist.
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    // The page goes before its services are emptied, so it cannot call a callback that is no
    // longer set.
    CDlgPet::destroy();
    client::dialogs::SetPetViewServices({});
    client::dialogs::Neighbours().clear();
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    // The folders were given the raw device pointer, so they are released before the base class
    // tears down.
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // Fills a slot of the page's own table directly, with no message involved. The test does this
  // before Show().
  void occupy(int32_t index, int32_t mob, uint8_t level, uint16_t faith, const char* name) {
    client::characters::ClientPetData* record = CDlgPet::Instance()->table().slot(index);
    ASSERT_NE(record, nullptr);
    record->init();
    record->petData._cPos = static_cast<uint8_t>(index);
    record->petData._nMobID = mob;
    record->petData._cLevel = level;
    // Faith is kept in tenths: 950 reads "95.0" in the row.
    record->petData._wFaith = faith;
    std::snprintf(record->petData.name, sizeof record->petData.name, "%s", name);
  }

  // Pixels of a rectangle far from the colour under them (letters).
  int ink(int left, int top, int width, int height, const Rgba& under) {
    int found = 0;
    // The far edges are left out: the first row's name strip covers x 46 to 125 and y 10 to 25.
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x)
        found += !dialog_screen::NearColour(pixelAt(x, y), under, 32);
    return found;
  }
  void expectRowLook(int row, const Rgba& look, const char* what) {
    // For row 0 this is (204, 36), right of the faith text and below all the texts, so no letter
    // can cover the sampled pixel.
    expectPixel(kRowLeft + kRowWidth - 4, rowTop(row) + kRowHeight - 4, look, what);
  }
  void expectIcon(int row, const Rgba& colour, const char* what) {
    expectPixel(kRowLeft + 16, rowTop(row) + 16, colour, what);
  }

  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

TEST_F(PetOnScreen, TwoPetsDrawTheirRowsAndAClickMovesTheHighlight) {
  // The mob ids run against the slot order, so icons placed by mob id would come out swapped.
  occupy(0, 6, 5, 950, "Sample Cat");
  occupy(1, 5, 14, 500, "Rex");
  CDlgPet& page = *CDlgPet::Instance();
  page.Show(true, false);
  ASSERT_EQ(page.table().selected(), 0);
  EXPECT_EQ(page.rowFaith(0)->getCaption(), "95.0");
  EXPECT_EQ(page.rowName(1)->getCaption(), "Rex");
  drawFrame("pet");
  expectIcon(0, kCatRed, "the cat's icon in row 1");
  expectIcon(1, kWolfGreen, "the wolf's icon in row 2");
  expectRowLook(0, kRowLit, "row 1 highlighted");
  expectRowLook(1, kRowPlain, "row 2 plain");
  // Each row is measured against its own look. Against the other row's colour the bare background
  // would count as letters too.
  const struct {
    int row;
    const Rgba* under;
  } drawnRows[] = {{0, &kRowLit}, {1, &kRowPlain}};
  for (const auto& r : drawnRows) {
    SCOPED_TRACE(r.row);
    const int top = rowTop(r.row) + kTextTop;
    EXPECT_GT(ink(kNameLeft, top, kNameWidth, kTextHeight, *r.under), 8) << "the name";
    // The level has one or two digits, hence the lower limit.
    EXPECT_GT(ink(kLevelLeft, top, kShortWidth, kTextHeight, *r.under), 3) << "the level";
    EXPECT_GT(ink(kFaithLeft, top, kFaithWidth, kTextHeight, *r.under), 8) << "the faith";
  }
  // Exactly 0 also shows that the third row has the plain look, since another background would
  // count as ink.
  EXPECT_EQ(ink(kNameLeft, rowTop(2) + kTextTop, kNameWidth, kTextHeight, kRowPlain), 0)
      << "the third row has no pet";

  ASSERT_NO_FATAL_FAILURE(clickAndDeliver(kRowLeft + 16, rowTop(1) + 16));
  // The selection is checked before the redraw, which tells a lost click from a wrong picture.
  EXPECT_EQ(page.table().selected(), 1);
  // The pointer rests over no cell: a pointer moved off the window would
  // leave the icon's hover picture standing over it.
  ASSERT_NO_FATAL_FAILURE(movePointerTo(300, 230));
  // The pointer's move has to reach the page before the next frame is drawn, or the hover picture
  // would still be in it.
  deliverEvents();
  drawFrame("pet");
  // Both rows are checked, because the old highlight must go as well as the new one appear.
  expectRowLook(0, kRowPlain, "row 1 plain after the click");
  expectRowLook(1, kRowLit, "row 2 highlighted after the click");
  expectIcon(1, kWolfGreen, "the wolf's icon stays");
}

}  // namespace
}  // namespace pet_screen
