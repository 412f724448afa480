// The recipe teacher on a real window under Xvfb: an offer of a learnable,
// a learnt, a learnable and a not yet learnable recipe draws the first row
// in the selection's yellow and the others in their states' grey, green
// and red. A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/social/teach_recipes.h"
#include "client/dialogs/social/teach_services.h"
#include "script/lua_manager.h"
// The screen fixture brings the X headers: after the game's.
#include "dialog_screen_looks.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace teach_screen {
namespace {

using client::dialogs::CDlgTeach;
using client::dialogs::CDlgTeachRecipes;
using orvix::test::Rgba;

constexpr const char* kFolder = "/teachscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellDark{40, 0, 40, 255};
// The list from (10, 30), 100 high; the rows' pitch is the font's.
constexpr int kListLeft = 10, kListTop = 30, kListWidth = 120, kListHeight = 100;

std::string TeachScreenLayout() {
  orvix::test::LayoutControl window{"window", "soce_teachrecipes", {0, 0, 300, 200}, {}, "",
                                    "default"};
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    window.children.push_back({type, id, rect});
  };
  add("listbox", "soce_teachrecipes.listbox.name", {kListLeft, kListTop, kListWidth, 100});
  add("label", "soce_teachrecipes.statictext.recipename", {150, 30, 140, 16});
  add("button", "soce_teachrecipes.button.study", {150, 150, 60, 20});
  return orvix::test::WriteAttributeLayout({window});
}

Rgba asRgba(const client::dialogs::TeachColour& c) { return {c[0], c[1], c[2], c[3]}; }

class TeachOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "teach screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellDark, kCellDark, kCellDark});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowAndCellStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    folder_.write("soce_teachrecipes.xml", TeachScreenLayout());
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    client::dialogs::TeachServices s;
    s.send = [](const uint8_t*, uint32_t) {};
    s.hasUser = [] { return false; };
    s.userName = [] { return std::string(); };
    s.discount = [] { return std::optional<float>(); };
    s.dialogReset = [] { return true; };
    s.endContact = [] {};
    s.showHint = [](const char*) {};
    s.text = [](const char*) { return std::string(); };
    s.recipe = [](uint16_t, uint16_t) {
      return std::optional<client::dialogs::TeachRecipeRecord>({"MMMMMMMM", 0, 0, ""});
    };
    s.recipeLearned = [](uint16_t, uint16_t id) { return id == 2; };
    s.canLearnRecipe = [](uint16_t id, uint16_t, bool) { return id != 4; };
    s.hasProfession = [](uint16_t) { return true; };
    s.expReached = [](uint16_t, uint32_t) { return true; };
    s.professionName = [](uint16_t) { return std::string(); };
    s.priceText = [](uint32_t) { return std::string(); };
    s.moneyEnough = [](uint32_t) { return true; };
    client::dialogs::SetTeachServices(std::move(s));
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgTeachRecipes::destroy();
    client::dialogs::SetTeachServices({});
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // The first and last line of the list holding pixels near the colour,
  // and how many there are.
  struct Band {
    int first = -1, last = -1, pixels = 0;
  };
  Band band(const Rgba& colour) {
    Band found;
    for (int y = kListTop; y < kListTop + kListHeight; ++y)
      for (int x = kListLeft; x < kListLeft + kListWidth - 4; ++x) {
        if (!dialog_screen::NearColour(pixelAt(x, y), colour, 24)) continue;
        if (found.first < 0) found.first = y;
        found.last = y;
        ++found.pixels;
      }
    return found;
  }

  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

TEST_F(TeachOnScreen, RowsInTheirStatesColoursWithTheFirstInTheSelectionsColour) {
  CDlgTeachRecipes& teacher = *CDlgTeachRecipes::Instance();
  teacher.setRecipeList({{1, 201, 10}, {2, 201, 10}, {3, 201, 10}, {4, 201, 10}});
  ASSERT_EQ(teacher.rows().size(), 4u);
  drawFrame("soce_teachrecipes");
  const struct {
    int row;
    client::dialogs::TeachColour colour;
  } rows[] = {{0, CDlgTeach::kFirstColour},
              {1, CDlgTeach::kLearntColour},
              {2, CDlgTeach::kLearnableColour},
              {3, CDlgTeach::kNotYetColour}};
  // Each row's colour shows in a band of its own, the bands in row order.
  int above = -1;
  for (const auto& expected : rows) {
    SCOPED_TRACE(expected.row);
    const Band drawn = band(asRgba(expected.colour));
    EXPECT_GT(drawn.pixels, 3) << "the row's colour is drawn";
    EXPECT_GT(drawn.first, above) << "below the row before";
    EXPECT_LT(drawn.last - drawn.first, 20) << "in one row only";
    above = drawn.last;
  }
}

}  // namespace
}  // namespace teach_screen
