// The emote book and the action grid on a real window under Xvfb. With
// seventeen emotes owned the book's second page draws the seventeenth
// emote's icon in its first cell and its name under it, the other cells
// empty, the page label in other words than the first page's, the
// previous-page button enabled and the next-page button disabled. The
// action grid draws the icon of each "actionicon.xml" entry in its cell in
// file order. A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/social/emote_dialog.h"
#include "client/dialogs/social/emote_services.h"
#include "client/dialogs/social/face_dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "script/lua_manager.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"
// The screen fixture brings the X headers: after the game's.
#include "dialog_screen_looks.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace emote_screen {
namespace {

using client::dialogs::CDlgEmote;
using client::dialogs::CDlgFace;
using client::dialogs::kEmoteCells;
using orvix::test::Rgba;

constexpr const char* kFolder = "/emotescreen";
// Any two of the colours in this group differ by at least 127 in some channel, even navy and blue,
// so the tolerance of 24 used below cannot take one for another.
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kButtonYellow{255, 255, 0, 255};
const Rgba kDisabledMagenta{255, 0, 255, 255};
// The icons: the seventeenth emote's, then the grid's three entries'.
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kCyan{0, 255, 255, 255};
// One more than the sixteen cells of a page, so the second page holds a single emote.
constexpr int kOwned = 17;
// Must equal _nIcon in kEmoteScript, which gives this icon to each emote it knows. It matches
// kOwned by value only; the two are independent.
constexpr int kEmoteIcon = 17;
// Used in both actionicon.xml and icon.xml, so an entry finds its picture by the same id.
constexpr int kFaceIcons[3] = {501, 502, 503};

// The book on the screen's left: four rows of four cells, each name under
// its cell, the page controls at the bottom.
constexpr int kCell = 28, kPitchX = 48, kPitchY = 44, kCellsLeft = 6, kCellsTop = 24;
// A name starts one pixel under its cell and ends at 28 + 1 + 12 = 41, inside the row pitch of 44;
// its width of 44 likewise stays inside the column pitch of 48. Names therefore never run into a
// neighbouring cell.
constexpr int kNameHeight = 12, kNameWidth = 44;
constexpr int kPageLeft = 60, kPageTop = 206, kPageWidth = 80, kPageHeight = 16;
constexpr int kPrevLeft = 6, kNextLeft = 160, kButtonTop = 206, kButton = 16;
// The grid on the right: three cells of 28 with 4 between.
constexpr int kFaceLeft = 210, kFaceTop = 4, kGridAt = 4, kGridPitch = 32;

// Cells run left to right, then down: cell 5 is column 1, row 1, at x = 6 + 48 = 54 and y = 24 +
// 44 = 68.
int cellX(int i) { return kCellsLeft + (i % 4) * kPitchX; }
int cellY(int i) { return kCellsTop + (i / 4) * kPitchY; }

// The cell size is fixed at kCell whatever the rectangle, so a rectangle wider than one cell
// describes a grid, as GridLayout uses it.
orvix::test::LayoutControl Cell(const std::string& id, std::array<int32_t, 4> rect) {
  orvix::test::LayoutControl cell{"cell", id, rect};
  cell.attributes = {{"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}};
  return cell;
}

std::string BookLayout() {
  // With the window at 0,0 the children's places are also screen pixels, so the tests pass cellX
  // and cellY straight to the pixel readers.
  orvix::test::LayoutControl window{"window", "emote", {0, 0, 204, 236}, {}, "", "default"};
  for (int i = 0; i < kEmoteCells; ++i) {
    const std::string n = std::to_string(i);
    window.children.push_back(Cell("emote.cell." + n, {cellX(i), cellY(i), kCell, kCell}));
    window.children.push_back({"editlog",
                               "emote.editlog." + n + ".name",
                               {cellX(i), cellY(i) + kCell + 1, kNameWidth, kNameHeight}});
  }
  window.children.push_back({"button",
                             "emote.button.prevpage",
                             {kPrevLeft, kButtonTop, kButton, kButton},
                             {},
                             "",
                             "default"});
  window.children.push_back({"button",
                             "emote.button.nextpage",
                             {kNextLeft, kButtonTop, kButton, kButton},
                             {},
                             "",
                             "default"});
  window.children.push_back(
      {"label", "emote.label.page", {kPageLeft, kPageTop, kPageWidth, kPageHeight}});
  window.children.push_back({"label", "emote.label.prevpage", {24, kPageTop, 30, 16}});
  window.children.push_back({"label", "emote.label.nextpage", {178, kPageTop, 20, 16}});
  // The three boxes end at y = 18, above the first row of cells at 24, and so stay out of the
  // pixels the test counts.
  for (int tab = 0; tab < 3; ++tab)
    window.children.push_back(
        {"checkbox", "emote.checkbox." + std::to_string(tab), {6 + tab * 20, 2, 16, 16}});
  return orvix::test::WriteAttributeLayout({window});
}

std::string GridLayout() {
  // Starts at x = 210, clear of the book's right edge at 204.
  orvix::test::LayoutControl window{"window", "face", {kFaceLeft, kFaceTop, 104, 36},
                                    {},       "",     "default"};
  // Three cells of 28 with two gaps of 4 take 92 of the 96 pixels; a fourth would need 124, so the
  // grid has one row of three.
  orvix::test::LayoutControl grid = Cell("face.cell.action", {kGridAt, kGridAt, 96, kCell});
  // The gap of 4 added to the cell's 28 gives the kGridPitch of 32 by which the test finds each
  // cell.
  grid.attributes.push_back({"colspace", "4"});
  window.children.push_back(grid);
  return orvix::test::WriteAttributeLayout({window});
}

// Two faces around an action, each with its icon.
std::string ActionIconFile() {
  std::string text = "<root>";
  // The second entry, for example, has icon 502, action 2, type 1 and prompts f1 and g1; the types
  // run 0, 1, 0.
  for (int i = 0; i < 3; ++i)
    text += "<actionicon icon=\"" + std::to_string(kFaceIcons[i]) + "\" action=\"" +
            std::to_string(i + 1) + "\" type=\"" + std::to_string(i % 2) + "\" sound=\"0\"" +
            " prompt=\"f" + std::to_string(i) + "\" prompt2=\"g" + std::to_string(i) + "\"/>";
  return text + "</root>";
}

// Every emote below 200 has the icon 17 and the name "e<id>".
constexpr const char* kEmoteScript =
    "Emote = {} "
    "function Emote.readEmoteInfo(id) "
    "  if id >= 200 then return nil end "
    "  return {_nIcon = 17, _sName = 'e' .. id, _sDesc = 'd' .. id} end "
    "function Emote.checkLearnCondition(who, id, hint) return true end "
    "function Emote.refreshEmoteList() end "
    "function Emote.doEmote(who, id) end";

// Writes layouts, icons and scripts to temporary folders, mounts them, and replaces the dialog
// services with fixed answers. Tests then show a dialog, draw a frame and count pixels by colour.
class EmotesOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "emote screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    // The blocks lie 16 pixels apart, and the style rectangles at x = 4, 20, 36 and 52 pick navy,
    // grey, yellow and magenta in this order. Reordering the colours changes what each style
    // draws.
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kButtonYellow, kDisabledMagenta});
  }
  // The window and cells, and buttons yellow when enabled and magenta
  // when not.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    std::vector<orvix::test::StyleGroupPlan> groups = dialog_screen::WindowAndCellStyles(kFolder);
    // The shared button style draws every state from the yellow block. Here the disabled state
    // takes the magenta one, so a button's colour tells whether it is enabled.
    groups.push_back({"button",
                      {{"default",
                        "normal",
                        std::string(kFolder) + "/blocks.png",
                        {StylePart("enable", "36,4,4,4"), StylePart("mouseon", "36,4,4,4"),
                         StylePart("mousedown", "36,4,4,4"), StylePart("disable", "52,4,4,4")}}}});
    return groups;
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before device_ is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    folder_.write("emote.xml", BookLayout());
    folder_.write("face.xml", GridLayout());
    std::string icons = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n";
    const std::pair<int, Rgba> pictures[] = {{kEmoteIcon, kRed},
                                             {kFaceIcons[0], kGreen},
                                             {kFaceIcons[1], kBlue},
                                             {kFaceIcons[2], kCyan}};
    for (const auto& [id, colour] : pictures) {
      const std::string file = "icon" + std::to_string(id) + ".png";
      // Solid pictures leave the same colour in the middle of a cell however the 32-pixel square
      // is fitted to its 28 pixels.
      folder_.write(file, dialog_screen::SolidIconPng(colour, 32));
      // The path goes through the mount point, not the disk: "/emotescreen/icon17.png".
      icons += "<icon id=\"" + std::to_string(id) + "\" file=\"" + kFolder + "/" + file +
               "\" rect=\"0,0,32,32\"/>\n";
    }
    folder_.write("icon.xml", icons + "</icons>\n");
    folder_.write("stringres.xml", "<root/>");
    config_.write("actionicon.xml", ActionIconFile());
    // The configuration folder first: the client's folders then point the
    // data tables at the test's own.
    configMount_ = std::make_unique<orvix::test::DataConfigMount>(config_.root());
    ASSERT_TRUE(configMount_->mounted());
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    // The state belongs to LuaManager, not to the fixture, so the Emote table put in it outlasts
    // the test unless TearDown removes it.
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(lua_, nullptr);
    // On failure the script's error message is on top of the Lua stack and is printed with the
    // assertion.
    ASSERT_EQ(luaL_dostring(lua_, kEmoteScript), 0) << lua_tostring(lua_, -1);
    client::dialogs::EmoteServices services;
    services.send = [](const uint8_t*, uint32_t) {};
    services.showHint = [](const char*) {};
    // The format is ignored, so the empty string table does not matter. Page one reads "page one"
    // and page two "page two", which gives the label test two different texts to compare.
    services.formatText = [](const char*, const std::string& words) { return "page " + words; };
    services.numberInWords = [](int32_t value) {
      return std::string(value == 1 ? "one" : value == 2 ? "two" : "many");
    };
    // An empty object is enough, as the script's functions ignore their who argument.
    services.userScriptObject = [](lua_State*) { return luabind::object(); };
    client::dialogs::SetEmoteServices(services);
  }

  void TearDown() override {
    // Runs first, while the drawn frame and the device still exist.
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    // Both dialogs are destroyed before their services, the script table and the folders they were
    // built on.
    CDlgEmote::destroy();
    CDlgFace::destroy();
    client::dialogs::SetEmoteServices({});
    // lua_ is still null when SetUp stopped early, and TearDown runs even then.
    if (lua_ != nullptr) luaL_dostring(lua_, "Emote = nil");
    // folders_ noted the data folder in force after configMount_ was made and puts that one back,
    // so it has to go before the configuration mount does.
    folders_.reset();
    configMount_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // Covers left to left + width - 1 and top to top + height - 1, in screen pixels of the last
  // drawn frame. Alpha is not compared.
  int count(int left, int top, int width, int height, const Rgba& colour) {
    int found = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, 24) ? 1 : 0;
    return found;
  }
  // Pixels far from the window's ground.
  int ink(int left, int top, int width, int height) {
    // Anything that is not navy counts, a grey cell body too, so the rectangle must lie on bare
    // window ground for the result to mean letters.
    return width * height - count(left, top, width, height, kWindowNavy);
  }
  // Row by row from the top left, so two readings of the same rectangle can be compared index by
  // index.
  std::vector<Rgba> pixels(int left, int top, int width, int height) {
    std::vector<Rgba> read;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) read.push_back(pixelAt(x, y));
    return read;
  }
  // The icon's middle (clear of the cell's frame) of cell i.
  int iconPixels(int left, int top, const Rgba& colour) {
    // Leaves out 8 pixels on each side, which makes a square of 12 by 12.
    return count(left + 8, top + 8, kCell - 16, kCell - 16, colour);
  }
  // 12 * 12 = 144, the count when the icon fills the whole middle.
  static constexpr int kIconArea = (kCell - 16) * (kCell - 16);

  // The owned set of emotes 1..n, the list built with the scripts' texts.
  void own(CDlgEmote& book, int n) {
    // Emote id goes to bit (id - 1) % 8 of byte (id - 1) / 8: id 8 is the top bit of byte 0, id 17
    // the lowest bit of byte 2. Owning 17 gives the bytes 255, 255, 1. n must not exceed
    // kEmoteBitBytes * 8, as nothing checks the index.
    std::array<uint8_t, client::dialogs::kEmoteBitBytes> bits{};
    for (int id = 1; id <= n; ++id)
      bits[static_cast<size_t>(id - 1) / 8] |= static_cast<uint8_t>(1u << ((id - 1) % 8));
    // The bits have to be set before the rebuild, which makes the list from them.
    book.setOwnedBits(bits);
    book.rebuildOwnedList(true);
  }

  // Declared before configMount_, so the folder is deleted after the mount on it is gone, even if
  // TearDown did not reset it.
  orvix::test::TempDir config_;
  std::unique_ptr<orvix::test::DataConfigMount> configMount_;
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
  lua_State* lua_ = nullptr;
};

// Draws the first page as a reference, then the second. The cells filled red on the first page are
// what makes the empty cells of the second meaningful: an icon or name left behind would show.
TEST_F(EmotesOnScreen, TheBooksSecondPageShowsTheSeventeenthEmoteAloneWithItsLabel) {
  CDlgEmote* book = CDlgEmote::Instance();
  ASSERT_NE(book, nullptr);
  own(*book, kOwned);
  book->Show(true, false);
  // Seventeen emotes at sixteen to a page need two pages.
  ASSERT_EQ(book->pageCount(), 2);
  drawFrame("emote");
  // Read now because drawing the second page replaces these pixels.
  const std::vector<Rgba> firstLabel = pixels(kPageLeft, kPageTop, kPageWidth, kPageHeight);
  EXPECT_GT(ink(kPageLeft, kPageTop, kPageWidth, kPageHeight), 5) << "the first page's label";
  for (int i = 0; i < kEmoteCells; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(iconPixels(cellX(i), cellY(i), kRed), kIconArea) << "every cell of the first page";
  }

  // Pages count from 0, so 1 is the second.
  book->showPage(1);
  ASSERT_EQ(book->page(), 1);
  drawFrame("emote");
  EXPECT_EQ(iconPixels(cellX(0), cellY(0), kRed), kIconArea) << "the seventeenth emote's icon";
  EXPECT_GT(ink(cellX(0), cellY(0) + kCell + 1, kNameWidth, kNameHeight), 5) << "its name under it";
  for (int i = 1; i < kEmoteCells; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(iconPixels(cellX(i), cellY(i), kRed), 0) << "an empty cell";
    // Half of the 144 pixels is enough to show the cell itself is still drawn, which a count of no
    // red alone would not prove.
    EXPECT_GT(iconPixels(cellX(i), cellY(i), kCellGrey), kIconArea / 2) << "the cell's body";
    // Exactly 0, since the name's place is bare navy once the text is gone.
    EXPECT_EQ(ink(cellX(i), cellY(i) + kCell + 1, kNameWidth, kNameHeight), 0) << "no name";
  }
  EXPECT_GT(ink(kPageLeft, kPageTop, kPageWidth, kPageHeight), 5) << "the second page's label";
  const std::vector<Rgba> secondLabel = pixels(kPageLeft, kPageTop, kPageWidth, kPageHeight);
  // Both labels begin with "page ", so only the last word's letters differ and a small number of
  // changed pixels is expected.
  int changed = 0;
  for (size_t i = 0; i < firstLabel.size(); ++i)
    changed += dialog_screen::NearColour(firstLabel[i], secondLabel[i], 24) ? 0 : 1;
  EXPECT_GE(changed, 3) << "the label redrawn with the page's words";
  // The inset of 2 pixels on each side keeps the button's border out and leaves 12 * 12 = 144
  // pixels, all of which must have the state's colour.
  const int buttonArea = (kButton - 4) * (kButton - 4);
  EXPECT_EQ(count(kPrevLeft + 2, kButtonTop + 2, kButton - 4, kButton - 4, kButtonYellow),
            buttonArea)
      << "previous enabled";
  EXPECT_EQ(count(kNextLeft + 2, kButtonTop + 2, kButton - 4, kButton - 4, kDisabledMagenta),
            buttonArea)
      << "next disabled";
}

// Each entry has its own colour, so a swapped order shows as a wrong colour in a cell.
TEST_F(EmotesOnScreen, TheGridDrawsEachEntrysIconInItsCellInFileOrder) {
  CDlgFace* grid = CDlgFace::Instance();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->entries().size(), 3u);
  grid->Show(true, false);
  drawFrame("face");
  // In the order of kFaceIcons, which is also the order of the entries in actionicon.xml.
  const Rgba colours[] = {kGreen, kBlue, kCyan};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The second cell starts at x = 210 + 4 + 32 = 246, y = 4 + 4 = 8.
    const int left = kFaceLeft + kGridAt + i * kGridPitch, top = kFaceTop + kGridAt;
    EXPECT_EQ(iconPixels(left, top, colours[i]), kIconArea) << "the entry's icon";
    for (int other = 0; other < 3; ++other)
      if (other != i) EXPECT_EQ(iconPixels(left, top, colours[other]), 0) << "no other icon";
  }
}

}  // namespace
}  // namespace emote_screen
