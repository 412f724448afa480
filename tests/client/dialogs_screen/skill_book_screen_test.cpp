// The skill book on a real window under Xvfb: a skill learned at level 2
// of three (red icon), a race skill not learned (green icon) and a passive
// skill of one level (blue icon). The icons show in their cells, the
// levelled skill reads "Lv2" in its corner, the skill not learned is
// darkened by its shade, the page label reads "1/1"; an XTest click on the
// levelled skill's down button draws "Lv1" in its place. A failed check
// keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/skill_book.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "dialog_screen_looks.h"
#include "orvix/engine/gui/gui_cell.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/cannot_run.h"
#include "support/layout_writer.h"

namespace skill_book_screen {
namespace {

using client::dialogs::CDlgSkill;
using orvix::test::Rgba;

constexpr const char* kFolder = "/skillscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kButtonYellow{255, 255, 0, 255};
const Rgba kLockMagenta{255, 0, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

// The skills, each with the icon of its id.
constexpr uint16_t kLevelled = 1;   // learned at 2 of 3 levels: red
constexpr uint16_t kRaceSkill = 2;  // not learned: green
constexpr uint16_t kPassive = 3;    // passive, one level: blue

// Two columns of six rows: a 28-pixel cell, the name right of it and the
// level buttons under the name; the page controls at the bottom.
constexpr int kCell = 28, kRowPitch = 30, kTop = 20, kColumnWidth = 156;
constexpr int kWindowWidth = 316, kWindowHeight = 236;
constexpr int kPageLeft = 130, kPageTop = 212, kPageWidth = 40, kPageHeight = 16;

int rowX(int row) { return 4 + row / 6 * kColumnWidth; }
int rowY(int row) { return kTop + row % 6 * kRowPitch; }

std::string SkillBookScreenLayout() {
  orvix::test::LayoutControl window{"window", "skill", {0, 0, kWindowWidth, kWindowHeight},
                                    {},       "",      "default"};
  for (int row = 0; row < client::dialogs::kSkillRowsPerPage; ++row) {
    const std::string n = std::to_string(row);
    const int x = rowX(row), y = rowY(row);
    orvix::test::LayoutControl cell{"cell", "skill.cell." + n, {x, y, kCell, kCell}};
    cell.attributes = {{"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}};
    window.children.push_back(cell);
    window.children.push_back({"editlog", "skill.editlog." + n + ".name", {x + 32, y, 80, 14}});
    window.children.push_back(
        {"button", "skill.button." + n + ".up", {x + 32, y + 16, 16, 12}, {}, "", "default"});
    window.children.push_back(
        {"button", "skill.button." + n + ".down", {x + 52, y + 16, 16, 12}, {}, "", "default"});
  }
  window.children.push_back(
      {"button", "skill.button.prevpage", {90, kPageTop, 16, 16}, {}, "", "default"});
  window.children.push_back(
      {"button", "skill.button.nextpage", {200, kPageTop, 16, 16}, {}, "", "default"});
  window.children.push_back(
      {"label", "skill.label.page", {kPageLeft, kPageTop, kPageWidth, kPageHeight}});
  window.children.push_back({"label", "skill.label.prepage", {40, kPageTop, 40, 16}});
  window.children.push_back({"label", "skill.label.nextpage", {230, kPageTop, 40, 16}});
  for (int tab = 0; tab < 3; ++tab)
    window.children.push_back(
        {"checkbox", "skill.checkbox." + std::to_string(tab), {4 + tab * 20, 2, 16, 16}});
  return orvix::test::WriteAttributeLayout({window});
}

// The icon of a learned skill on the book's cells is the one its record
// names, as the shell's world answers.
class BookWorld : public client::hud::ActionBarWorld {
 public:
  uint32_t skillIcon(uint16_t id, uint8_t level) override {
    CDlgSkill* book = CDlgSkill::existing();
    return book != nullptr ? static_cast<uint32_t>(book->GetSkillInfoClient(id, level)->_nIcon) : 0;
  }
};

class SkillBookOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "skill book screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kButtonYellow, kLockMagenta});
  }
  // The window and the cells, and yellow buttons.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowCellAndButtonStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    folder_.write("skill.xml", SkillBookScreenLayout());
    const Rgba colours[] = {kRed, kGreen, kBlue};
    std::string icons = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n";
    for (int id = 1; id <= 3; ++id) {
      const std::string file = "icon" + std::to_string(id) + ".png";
      folder_.write(file, dialog_screen::SolidIconPng(colours[id - 1], 32));
      icons += "<icon id=\"" + std::to_string(id) + "\" file=\"" + kFolder + "/" + file +
               "\" rect=\"0,0,32,32\"/>\n";
    }
    folder_.write("icon.xml", icons + "</icons>\n");
    folder_.write("stringres.xml", "<root/>");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    client::hud::SetActionBarWorld(&world_);
    CDlgSkill* book = CDlgSkill::Instance();
    ASSERT_NE(book, nullptr);
    if (book->learned().getSkill(0) == nullptr)
      ORVIX_TEST_CANNOT_RUN("the learned skills' entries are not built");
    fill(*book);
    book->Show(true, false);
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgSkill::destroy();
    client::hud::SetActionBarWorld(nullptr);
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  static void store(CDlgSkill& book, uint16_t id, uint8_t level, uint16_t property) {
    client::dialogs::SkillInfoClient record;
    record._wID = id;
    record._cLevel = level;
    std::snprintf(record.name, sizeof record.name, "Skill %d", id);
    record._wProperty = property;
    record._nIcon = id;
    book.tables().storeSkill(record);
  }
  static void learn(CDlgSkill& book, int32_t slot, uint16_t id, uint8_t level, uint8_t top) {
    client::hud::ActionBarInfo* entry = book.learned().getSkill(slot);
    entry->_cType = client::hud::kBarSkill;
    entry->_wSkillId = id;
    entry->_cSkillLvl = level;
    entry->_cSkillMaxLvl = top;
    entry->_cFrom = client::dialogs::kFromSkillBook;
    entry->_nRefPos = slot;
  }
  // Row 0 the levelled skill, row 1 the passive one (the learned skills
  // first), row 2 the race skill not learned.
  static void fill(CDlgSkill& book) {
    for (uint8_t level = 1; level <= 3; ++level) store(book, kLevelled, level, 0);
    store(book, kRaceSkill, 1, 0);
    store(book, kPassive, 1, 0x0001);
    learn(book, 0, kLevelled, 2, 3);
    learn(book, 1, kPassive, 1, 1);
    book.learned().setCount(2);
    book.rebuildSkillList();
    book.addToPageList(kRaceSkill);
  }

  void drawBook() { drawFrame("skill"); }

  static bool near(const Rgba& got, const Rgba& want, int tolerance) {
    return dialog_screen::NearColour(got, want, tolerance);
  }
  // Pixels of a rectangle far from the colour under them (letters).
  int ink(int left, int top, int width, int height, const Rgba& under) {
    int found = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) found += !near(pixelAt(x, y), under, 96);
    return found;
  }
  // The cell's lower middle, below its corner text.
  Rgba iconPixel(int row) { return pixelAt(rowX(row) + kCell / 2, rowY(row) + kCell - 6); }
  // The corner text's strip (rows 2 to 11 of the cell) as a row of 0/1
  // marks, one per pixel: ink or not.
  std::string cornerInk(int row, const Rgba& under) {
    std::string marks;
    for (int y = rowY(row) + 2; y < rowY(row) + 12; ++y)
      for (int x = rowX(row) + 2; x < rowX(row) + kCell - 2; ++x)
        marks += near(pixelAt(x, y), under, 96) ? '0' : '1';
    return marks;
  }
  static int inkOf(const std::string& marks) {
    return static_cast<int>(std::count(marks.begin(), marks.end(), '1'));
  }

  BookWorld world_;
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

TEST_F(SkillBookOnScreen, TheIconsLevelTextShadeAndPageLabelAreDrawn) {
  drawBook();
  EXPECT_TRUE(near(iconPixel(0), kRed, 8)) << "the levelled skill's red icon";
  EXPECT_TRUE(near(iconPixel(1), kBlue, 8)) << "the passive skill's blue icon";
  // The race skill's green under the shade: clearly darker, still green.
  const Rgba shaded = iconPixel(2);
  EXPECT_GT(shaded[1], 40) << "the green shows through";
  EXPECT_LT(shaded[1], 160) << "the shade darkens the icon";
  EXPECT_LT(shaded[0], 30);
  EXPECT_LT(shaded[2], 30);
  EXPECT_TRUE(near(iconPixel(3), kCellGrey, 8)) << "row 3 shows no skill";

  EXPECT_GT(inkOf(cornerInk(0, kRed)), 4) << "\"Lv2\" on the levelled skill";
  EXPECT_EQ(inkOf(cornerInk(1, kBlue)), 0) << "a skill of one level shows no level";
  EXPECT_GT(ink(kPageLeft, kPageTop, kPageWidth, kPageHeight, kWindowNavy), 4)
      << "the page label \"1/1\"";
  EXPECT_EQ(CDlgSkill::Instance()->findCtrl("skill.label.page")->getCaption(), "1/1");
}

TEST_F(SkillBookOnScreen, AClickOnTheDownButtonDrawsLevelOne) {
  drawBook();
  const std::string before = cornerInk(0, kRed);
  ASSERT_GT(inkOf(before), 4);
  ASSERT_NO_FATAL_FAILURE(clickAndDeliver(rowX(0) + 52 + 8, rowY(0) + 16 + 6));
  CDlgSkill* book = CDlgSkill::Instance();
  EXPECT_EQ(book->learned().getSkill(0)->_cSkillLvl, 1);
  drawBook();
  const std::string after = cornerInk(0, kRed);
  EXPECT_GT(inkOf(after), 4) << "\"Lv1\" drawn";
  EXPECT_NE(after, before) << "another text than \"Lv2\"";
  orvix::engine::GUI_cell_data* item = book->getCell(0)->getItemAt(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getLabelRT()->getCaption(), "Lv1");
  EXPECT_TRUE(near(iconPixel(0), kRed, 8)) << "the icon stays";
}

}  // namespace
}  // namespace skill_book_screen
