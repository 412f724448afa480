// The friends window on a real window under Xvfb: three friends in the
// scripts' online and offline colours with the selected row in its select
// colour, the buttons drawn enabled (yellow) or disabled (magenta) for an
// online and an offline selection, and an XTest wheel over the favour
// column scrolling all five columns to one position. A failed check keeps
// the drawn frame's picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/friends/friend_list_fixture.h"
#include "client/dialogs/social/friends_dialog.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "script/lua_manager.h"
// The screen fixture brings the X headers: after the game's.
#include "dialog_screen_looks.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace friends_screen {
namespace {

using client::dialogs::CDlgSoce_Friend;
using client::dialogs::friends_test::FriendValues;
using orvix::test::Rgba;
using orvix::test::StylePart;

// Serves both as the mount folder and as the path prefix of the style image, so the styles find
// blocks.png only while the two agree.
constexpr const char* kFolder = "/friendscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kButtonYellow{255, 255, 0, 255};
const Rgba kDisabledMagenta{255, 0, 255, 255};
// The scripts' row colours.
const Rgba kOnline{0, 255, 0, 255};
const Rgba kOffline{255, 0, 0, 255};
const Rgba kSelectOnline{0, 255, 255, 255};
const Rgba kSelectOffline{255, 255, 255, 255};

// The five columns from x = 10, their rows 16 high with one pixel between,
// 100 high (five rows shown); the buttons under them.
constexpr int kListTop = 30, kListHeight = 100, kPitch = 17;
// A control's layout name with its horizontal extent in window pixels; the vertical extent is
// shared by the whole row of lists or buttons.
struct Box {
  const char* name;
  int left, width;
};
// The lists stand edge to edge: 10 + 40 = 50, 50 + 90 = 140, and so on up to x = 320, which leaves
// the scroll bar at 340 clear of them. The tests pick entries by index (1 is the name, 4 the
// favour), so the order matters.
constexpr Box kColumns[] = {{"friend.listbox.sex", 10, 40},
                            {"friend.listbox.name", 50, 90},
                            {"friend.listbox.job", 140, 70},
                            {"friend.listbox.lvl", 210, 40},
                            {"friend.listbox.favortoother", 250, 70}};
constexpr int kButtonTop = 150, kButtonWidth = 50, kButtonHeight = 20;
// The order matters here too: with an offline friend selected, the first two are expected enabled
// and the last three disabled.
constexpr Box kButtons[] = {{"friend.button.addfri", 10, kButtonWidth},
                            {"friend.button.delfri", 70, kButtonWidth},
                            {"friend.button.sendfri", 130, kButtonWidth},
                            {"friend.button.summon", 190, kButtonWidth},
                            {"friend.button.teleport", 250, kButtonWidth}};

std::string FriendsScreenLayout() {
  orvix::test::LayoutControl window{"window", "soce_friend", {0, 0, 380, 190}, {}, "", "default"};
  for (const Box& column : kColumns)
    window.children.push_back(
        {"listbox", column.name, {column.left, kListTop, column.width, kListHeight}});
  for (const Box& button : kButtons)
    window.children.push_back({"button",
                               button.name,
                               {button.left, kButtonTop, button.width, kButtonHeight},
                               {},
                               "",
                               "default"});
  window.children.push_back({"scrollbar", "soce_friend_scrollbar_scr1", {340, kListTop, 12, 100}});
  return orvix::test::WriteAttributeLayout({window});
}

// These four colours repeat kOnline, kOffline, kSelectOnline and kSelectOffline. Change both
// places together, since the drawn pixels are compared with the constants.
constexpr const char* kColourScript =
    "Sociality = {SocFriendColor = {colorOnline = {0, 255, 0, 255}, "
    "colorOffline = {255, 0, 0, 255}, colorSelectOnline = {0, 255, 255, 255}, "
    "colorSelectOffline = {255, 255, 255, 255}}}";

class FriendsOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "friends screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    // The order of the blocks fixes the style rectangles below: a block is 16 pixels wide, so x =
    // 36 falls in the third one (yellow) and x = 52 in the fourth (magenta).
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kButtonYellow, kDisabledMagenta});
  }
  // The window, yellow buttons that turn magenta when disabled, and a
  // scroll bar.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    const std::string image = std::string(kFolder) + "/blocks.png";
    std::vector<orvix::test::StyleGroupPlan> groups = dialog_screen::WindowAndCellStyles(kFolder);
    groups.push_back({"button",
                      {{"default",
                        "normal",
                        image,
                        {StylePart("enable", "36,4,4,4"), StylePart("mouseon", "36,4,4,4"),
                         StylePart("mousedown", "36,4,4,4"), StylePart("disable", "52,4,4,4")}}}});
    groups.push_back({"scrollbar",
                      {{"default",
                        "normal",
                        image,
                        {StylePart("verallow", "16,0,12,8"), StylePart("verbody", "20,4,4,4"),
                         StylePart("vercursor", "36,2,4,8")}}}});
    return groups;
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // An ASSERT that fails inside the base set-up returns from that function alone, so the failure
    // has to be checked here before the device is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    folder_.write("soce_friend.xml", FriendsScreenLayout());
    // The sex and job cells take their text from these strings; without ink in a cell the row
    // colour could not be read there.
    folder_.write("stringres.xml",
                  "<root><string id=\"STRING_SEX_MALE_SIGN\" str=\"MM\"/>"
                  "<string id=\"STRING_SEX_FEMALE_SIGN\" str=\"WW\"/>"
                  "<string id=\"STRING_JOB_0\" str=\"MMMM\"/></root>");
    // The layout and the strings are written before this, and the dialog is first asked for after
    // it, when the folders are mounted and the colour table exists in Lua.
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    ASSERT_TRUE(LuaManager::getInstance()->DoString(kColourScript));
    ASSERT_NE(CDlgSoce_Friend::Instance(), nullptr);
    CDlgSoce_Friend::Instance()->Show(true, false);
  }

  void TearDown() override {
    // The picture is saved first, while the dialog and the device still exist.
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgSoce_Friend::destroy();
    LuaManager::getInstance()->DoString("Sociality = nil");
    // Released by hand because it was given the device's pointer, and a member would otherwise
    // outlive the base tear-down.
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  CDlgSoce_Friend& dialog() { return *CDlgSoce_Friend::Instance(); }
  // Sends the friends through the dialog's own message handler. Name, level and favour are
  // overwritten in a copy, so a test chooses just the id and the online flag while the text
  // columns still have something to draw.
  void hold(const std::vector<FriendValues>& friends) {
    std::vector<FriendValues> named = friends;
    for (FriendValues& values : named) {
      values.name = "MMMMMM";
      values.level = 88;
      values.toOther = 888;
    }
    cvgame::msg::Bytes bytes = client::dialogs::friends_test::listMessage(named);
    // Entries are 245 bytes long after 3 leading bytes, so for the second friend this sets byte 3
    // + 245 + 36 = 284.
    for (size_t i = 0; i < named.size(); ++i) bytes[3 + 245 * i + 36] = 1;
    ASSERT_EQ(dialog().list().handle(109, bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
  }
  // Pixels of a column's row near the colour.
  int rowColour(const Box& column, int row, const Rgba& colour) {
    int found = 0;
    // Row 2, for example, covers y = 64 to 79; the pixel line between rows is left out, as are the
    // column's last 4 pixels.
    for (int y = kListTop + row * kPitch; y < kListTop + row * kPitch + 16; ++y)
      for (int x = column.left; x < column.left + column.width - 4; ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, 60);
    return found;
  }
  void expectButton(const Box& button, bool enabled) {
    // For the first button this reads the pixel at (35, 153), 3 below its top edge.
    expectPixel(button.left + button.width / 2, kButtonTop + 3,
                enabled ? kButtonYellow : kDisabledMagenta, button.name);
  }

  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

TEST_F(FriendsOnScreen, RowsInTheirColoursAndTheSelectedRowInItsSelectColour) {
  // The offline friend comes first in the message but is expected in row 2: the list puts the
  // online ones above.
  hold({{5, "", false}, {9, "", true}, {2, "", true}});
  dialog().selectIndex(1);
  drawFrame("soce_friend");
  for (const Box& column : kColumns) {
    EXPECT_GT(rowColour(column, 0, kOnline), 3) << column.name << " row 0 online";
    EXPECT_EQ(rowColour(column, 0, kOffline), 0) << column.name;
    EXPECT_GT(rowColour(column, 1, kSelectOnline), 3) << column.name << " row 1 selected";
    // No plain green may remain, so the select colour replaces the online colour instead of being
    // drawn along with it.
    EXPECT_EQ(rowColour(column, 1, kOnline), 0) << column.name;
    EXPECT_GT(rowColour(column, 2, kOffline), 3) << column.name << " row 2 offline";
  }
  for (const Box& button : kButtons) expectButton(button, true);

  dialog().selectIndex(2);
  drawFrame("soce_friend");
  EXPECT_GT(rowColour(kColumns[1], 2, kSelectOffline), 3) << "the offline row selected";
  EXPECT_GT(rowColour(kColumns[1], 1, kOnline), 3) << "row 1 back in the online colour";
  expectButton(kButtons[0], true);
  expectButton(kButtons[1], true);
  // The last three buttons need an online friend; the selection of row 2 switches them off.
  for (int i = 2; i < 5; ++i) expectButton(kButtons[i], false);
}

TEST_F(FriendsOnScreen, AWheelOverTheFavourColumnScrollsAllFiveColumns) {
  std::vector<FriendValues> twelve;
  // Ids 1 to 3 are online and fill rows 0 to 2, so after scrolling by three the top row turns from
  // green to red. Twelve friends against five shown rows leave room for that position.
  for (int32_t id = 1; id <= 12; ++id) twelve.push_back({id, "", id <= 3});
  hold(twelve);
  drawFrame("soce_friend");
  for (const Box& column : kColumns)
    EXPECT_GT(rowColour(column, 0, kOnline), 3) << column.name << " before the wheel";
  const Box& favour = kColumns[4];
  // The pointer lands at (270, 70), inside the favour column's third shown row.
  ASSERT_NO_FATAL_FAILURE(movePointerTo(favour.left + 20, kListTop + 40));
  screen_.wheel(-3);
  // The wheel travels through the X server, so its arrival is awaited first; a timeout here is
  // thereby told apart from a list that does not scroll.
  ASSERT_TRUE(pumpUntil([] { return orvix::engine::GUIManager::instance().hasEvents(); }))
      << "the wheel never arrived";
  // Events are delivered anew on each pass, as the wheel steps need not arrive together.
  ASSERT_TRUE(pumpUntil([this] {
    deliverEvents();
    return dialog().column(CDlgSoce_Friend::kFavour)->getFirstVisible() == 3;
  })) << "the favour column never reached row 3";
  screen_.parkPointerOff(where_);
  for (int32_t i = 0; i < CDlgSoce_Friend::kColumns; ++i)
    EXPECT_EQ(dialog().column(static_cast<CDlgSoce_Friend::Column>(i))->getFirstVisible(), 3) << i;
  // The shared scroll bar has to follow as well, though the wheel turned over a list.
  EXPECT_EQ(dialog().scrollList()->getPosition(), 3);
  drawFrame("soce_friend");
  for (const Box& column : kColumns) {
    EXPECT_GT(rowColour(column, 0, kOffline), 3) << column.name << " after the wheel";
    EXPECT_EQ(rowColour(column, 0, kOnline), 0) << column.name;
  }
}

}  // namespace
}  // namespace friends_screen
