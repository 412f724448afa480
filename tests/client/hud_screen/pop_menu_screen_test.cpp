// The player pop-up menu on a real window: its eleven entries of 80 x 20,
// one a row in the layout, each in a flat colour of its own. Opened for a
// player at (100, 8) with some entries unavailable (the scripts'
// sociality checks refuse them), the column through the entries shows the
// colours of the available ones in the layout's order, each row 20 high
// straight under the one before, none of a hidden entry, and the window
// ends under the last row. A failed check keeps the screen's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/hud/hints/player_pop_menu.h"
#include "screen_colour_match.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "script/lua_manager.h"
#include "support/layout_writer.h"

namespace pop_menu_screen {

using client::hud::DlgPlayerPopMenu;
using namespace orvix::engine;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

constexpr int kEntries = DlgPlayerPopMenu::kEntries;
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kRowColours[kEntries] = {{255, 0, 0, 255},     {0, 255, 0, 255},   {255, 255, 0, 255},
                                    {255, 0, 255, 255},   {0, 255, 255, 255}, {255, 128, 0, 255},
                                    {128, 0, 255, 255},   {0, 128, 0, 255},   {255, 255, 255, 255},
                                    {128, 128, 128, 255}, {128, 0, 0, 255}};

// The menu at (100, 8); its rows from y 4 of the window, the entries from
// x 6: on the screen the column 146, row r from 12 + 20 r.
constexpr int kMenuX = 100, kMenuY = 8, kRowHeight = 20, kFirstRow = kMenuY + 4;
constexpr int kColumn = kMenuX + 6 + 40;

// A 64 x 64 picture of sixteen cells of 16, cell k at (16 (k % 4),
// 16 (k / 4)), each a solid 12 x 12 block; the 4 x 4 part in a block's
// middle reads its colour alone.
std::vector<uint8_t> CellsImage(const std::vector<Rgba>& colours) {
  std::vector<uint8_t> rows(64 * 64 * 4, 0);
  for (size_t k = 0; k < colours.size() && k < 16; ++k)
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        for (int c = 0; c < 4; ++c)
          rows[((16 * (k / 4) + y) * 64 + 16 * (k % 4) + x) * 4 + c] =
              static_cast<uint8_t>(colours[k][c]);
  return orvix::test::WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

std::string CellPart(size_t k) {
  return std::to_string(16 * (k % 4) + 4) + "," + std::to_string(16 * (k / 4) + 4) + ",4,4";
}

std::string MenuLayout() {
  LayoutControl window{"window", "PlayerPopMenu", {0, 0, 90, 230}, {}, "", "default"};
  for (int which = 0; which < kEntries; ++which)
    window.children.push_back({"button",
                               DlgPlayerPopMenu::kEntryNames[which],
                               {6, 4 + which * kRowHeight, 80, kRowHeight},
                               {},
                               "",
                               "row" + std::to_string(which)});
  return orvix::test::WriteAttributeLayout({window});
}

class PopMenuOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "player pop-up menu screen test"; }
  const char* mountFolder() const override { return "/popmenuscreen"; }
  std::vector<uint8_t> styleImage() const override {
    std::vector<Rgba> colours{kWindowNavy};
    colours.insert(colours.end(), std::begin(kRowColours), std::end(kRowColours));
    return CellsImage(colours);
  }
  // Entry k's style: its three parts in every state from cell k + 1.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    const char* image = "/popmenuscreen/blocks.png";
    orvix::test::StyleGroupPlan buttons{"button", {}};
    for (size_t which = 0; which < kEntries; ++which) {
      std::vector<orvix::test::StyleChildPlan> three;
      for (const char* state : {"enable", "on", "down", "disable"})
        for (const char* side : {"left", "center", "right"})
          three.push_back(orvix::test::StylePart(std::string(side) + state, CellPart(which + 1)));
      buttons.styles.push_back({"row" + std::to_string(which), "partition_three", image, three});
    }
    return {
        {"window",
         {{"default", "partition_nine", image, orvix::test::NineSameParts(CellPart(0).c_str())}}},
        buttons};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    // The scripts' world of the sociality checks is the text pages' one.
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    folder_.write("PlayerPopMenu.xml", MenuLayout());
    folder_.write("team_head_icon.xml",
                  orvix::test::WriteAttributeLayout({LayoutControl{
                      "window", "team_head_icon", {200, 20, 60, 30}, {}, "", "default"}}));
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("pop_menu.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "pop_menu.png").c_str());
    LuaManager::getInstance()->DoString("Sociality = nil\n");
    CDlgMgr::instance().destroyAll();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  static std::string answer(bool available) { return available ? "true" : "false"; }
};

TEST_F(PopMenuOnScreen, TheShownRowsStandOneUnderTheOtherWithoutGaps) {
  struct Case {
    bool student, guild, family;
  };
  for (const Case& c :
       {Case{false, false, true}, Case{true, true, false}, Case{false, true, false}}) {
    SCOPED_TRACE("student " + answer(c.student) + ", guild " + answer(c.guild) + ", family " +
                 answer(c.family));
    ASSERT_TRUE(LuaManager::getInstance()->DoString(
        ("Sociality = { checkAddStudent = function() return " + answer(c.student) +
         " end, checkAddGuildMember = function() return " + answer(c.guild) +
         " end, CheckFamilyAddMember = function() return " + answer(c.family) + " end }\n")
            .c_str()));
    DlgPlayerPopMenu* menu = DlgPlayerPopMenu::Instance();
    menu->show(kMenuX, kMenuY, orvix::kernel::bxMPID{60, 2}, 1, 0);
    ASSERT_TRUE(DlgPlayerPopMenu::isShow());
    std::vector<int> shown;
    for (int which = 0; which < kEntries; ++which) {
      const bool hidden = (which == DlgPlayerPopMenu::kAddStudent && !c.student) ||
                          (which == DlgPlayerPopMenu::kAddToGuild && !c.guild) ||
                          (which == DlgPlayerPopMenu::kAddToFamily && !c.family);
      if (!hidden) shown.push_back(which);
    }
    drawFrame("PlayerPopMenu");
    host_->pumpUntil([] { return true; });
    EXPECT_TRUE(NearColour(pixelAt(kColumn, kFirstRow - 2), kWindowNavy))
        << "the window above the rows";
    for (size_t row = 0; row < shown.size(); ++row) {
      const Rgba& colour = kRowColours[shown[row]];
      const int top = kFirstRow + static_cast<int>(row) * kRowHeight;
      for (int y : {top, top + kRowHeight / 2, top + kRowHeight - 1})
        EXPECT_TRUE(NearColour(pixelAt(kColumn, y), colour))
            << DlgPlayerPopMenu::kEntryNames[shown[row]] << " at row " << y;
    }
    // Nothing of the menu under its last row.
    const int bottom = kFirstRow + static_cast<int>(shown.size()) * kRowHeight;
    for (int y = bottom + 1; y < std::min(bottom + 2 * kRowHeight, orvix::test::kScreenHeight); ++y)
      EXPECT_TRUE(NearColour(pixelAt(kColumn, y), {0, 0, 0, 255})) << "under the menu at row " << y;
  }
}

}  // namespace pop_menu_screen
