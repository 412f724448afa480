// The pet skill panel on a real window under Xvfb: a pet with a skill
// learned at level 3 (red icon) and one at level 2 (green icon). The red
// icon stands in the left grid's first slot and the green one in the right
// grid's; the first entry's level reads "3/3" with only its lower button,
// and an XTest click on that button draws "2/3" with both buttons. A
// failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_skill_dialog.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "dialog_screen_looks.h"
#include "orvix/engine/gui/gui_cell.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace pet_skill_screen {
namespace {

using client::dialogs::CDlgPetSkill;
using orvix::test::Rgba;

constexpr const char* kFolder = "/petskillscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kButtonYellow{255, 255, 0, 255};
const Rgba kLockMagenta{255, 0, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

// The skills, each with the icon of its id.
constexpr uint16_t kClaw = 1;  // learned at 3: red
constexpr uint16_t kHowl = 2;  // learned at 2: green

// Two columns of five rows: a 28-pixel cell, the name right of it, the
// level under the name and its two buttons beside the level.
constexpr int kCell = 28, kRowPitch = 34, kTop = 20, kColumnWidth = 150;
constexpr int kWindowWidth = 304, kWindowHeight = 200;
constexpr int kLevelWidth = 36, kButton = 14;

int columnX(int column) { return 4 + column * kColumnWidth; }
int rowY(int row) { return kTop + row * kRowPitch; }
int levelX(int entry) { return columnX(entry % 2) + kCell + 4; }
int levelY(int entry) { return rowY(entry / 2) + 16; }
int lowerX(int entry) { return levelX(entry) + kLevelWidth + 2; }
int raiseX(int entry) { return lowerX(entry) + kButton + 2; }

std::string PetSkillScreenLayout() {
  orvix::test::LayoutControl window{"window", "petskill", {0, 0, kWindowWidth, kWindowHeight},
                                    {},       "",         "default"};
  for (int column = 0; column < 2; ++column) {
    orvix::test::LayoutControl cell{"cell",
                                    column == 0 ? "petskill.cell.left" : "petskill.cell.right",
                                    {columnX(column), kTop, kCell, kRowPitch * 5}};
    cell.attributes = {{"cellwidth", std::to_string(kCell)},
                       {"cellheight", std::to_string(kCell)},
                       {"count", "5"},
                       {"rowspace", std::to_string(kRowPitch - kCell)}};
    window.children.push_back(cell);
  }
  for (int e = 0; e < CDlgPetSkill::kEntries; ++e) {
    const std::string n = std::to_string(e);
    window.children.push_back(
        {"label", "petskill.label." + n + ".name", {levelX(e), rowY(e / 2), 100, 14}});
    window.children.push_back(
        {"label", "petskill.label." + n + ".level", {levelX(e), levelY(e), kLevelWidth, 14}});
    window.children.push_back({"button",
                               "petskill.button." + n + ".left",
                               {lowerX(e), levelY(e), kButton, kButton},
                               {},
                               "",
                               "default"});
    window.children.push_back({"button",
                               "petskill.button." + n + ".right",
                               {raiseX(e), levelY(e), kButton, kButton},
                               {},
                               "",
                               "default"});
  }
  return orvix::test::WriteAttributeLayout({window});
}

// The icon of a skill is the one of its id, as the shell's world answers
// from the skill book's record.
class IconWorld : public client::hud::ActionBarWorld {
 public:
  uint32_t skillIcon(uint16_t id, uint8_t) override { return id; }
};

class PetSkillOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "pet skill screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kButtonYellow, kLockMagenta});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowCellAndButtonStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    folder_.write("petskill.xml", PetSkillScreenLayout());
    const Rgba colours[] = {kRed, kGreen};
    std::string icons = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n";
    for (int id = 1; id <= 2; ++id) {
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
    pet_._nMobID = 500;
    pet_.learnedSkillId[0] = kClaw;
    pet_.learnedSkillLevel[0] = 3;
    pet_.learnedSkillId[1] = kHowl;
    pet_.learnedSkillLevel[1] = 2;
    client::dialogs::SetPetSkillServices(
        {.skill = [](uint16_t id, uint8_t) -> std::optional<client::dialogs::PetSkillRecord> {
           if (id != kClaw && id != kHowl) return std::nullopt;
           return client::dialogs::PetSkillRecord{id == kClaw ? "Claw" : "Howl", false};
         },
         .pet = [this](int32_t index) -> const zephrin::PetData* {
           return index == 0 ? &pet_ : nullptr;
         }});
    CDlgPetSkill* panel = CDlgPetSkill::Instance();
    ASSERT_NE(panel, nullptr);
    panel->setPet(0);
    panel->Show(true, false);
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgPetSkill::destroy();
    client::dialogs::SetPetSkillServices({});
    client::hud::SetActionBarWorld(nullptr);
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  void drawPanel() { drawFrame("petskill"); }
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
  // The middle of a grid's slot.
  Rgba slotPixel(int column, int row) {
    return pixelAt(columnX(column) + kCell / 2, rowY(row) + kCell / 2);
  }
  Rgba buttonPixel(int x, int entry) { return pixelAt(x + kButton / 2, levelY(entry) + 3); }
  // The level label's strip as a row of 0/1 marks, one per pixel.
  std::string levelInk(int entry) {
    std::string marks;
    for (int y = levelY(entry); y < levelY(entry) + 14; ++y)
      for (int x = levelX(entry); x < levelX(entry) + kLevelWidth; ++x)
        marks += near(pixelAt(x, y), kWindowNavy, 96) ? '0' : '1';
    return marks;
  }

  IconWorld world_;
  zephrin::PetData pet_{};
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

TEST_F(PetSkillOnScreen, TheTwoIconsStandInTheirGridsAndTheLevelWithItsButtons) {
  drawPanel();
  EXPECT_TRUE(near(slotPixel(0, 0), kRed, 8)) << "entry 0 in the left grid";
  EXPECT_TRUE(near(slotPixel(1, 0), kGreen, 8)) << "entry 1 in the right grid";
  EXPECT_TRUE(near(slotPixel(0, 1), kCellGrey, 8)) << "entry 2 is empty";
  EXPECT_GT(ink(levelX(0), levelY(0), kLevelWidth, 14, kWindowNavy), 4) << "\"3/3\"";
  EXPECT_TRUE(near(buttonPixel(lowerX(0), 0), kButtonYellow, 8)) << "the lower button";
  EXPECT_FALSE(near(buttonPixel(raiseX(0), 0), kButtonYellow, 8)) << "no raise at the top";
}

TEST_F(PetSkillOnScreen, AClickOnTheLowerButtonDrawsTwoOfThreeWithBothButtons) {
  drawPanel();
  const std::string before = levelInk(0);
  ASSERT_NO_FATAL_FAILURE(clickAndDeliver(lowerX(0) + kButton / 2, levelY(0) + kButton / 2));
  CDlgPetSkill* panel = CDlgPetSkill::Instance();
  EXPECT_EQ(panel->entry(0)._cSkillLvl, 2);
  EXPECT_EQ(panel->levelLabel(0)->getCaption(), "2/3");
  drawPanel();
  const std::string after = levelInk(0);
  EXPECT_NE(after, before) << "another text than \"3/3\"";
  EXPECT_TRUE(near(buttonPixel(lowerX(0), 0), kButtonYellow, 8)) << "the lower button";
  EXPECT_TRUE(near(buttonPixel(raiseX(0), 0), kButtonYellow, 8)) << "the raise button";
  EXPECT_TRUE(near(slotPixel(0, 0), kRed, 8)) << "the icon stays";
}

}  // namespace
}  // namespace pet_skill_screen
