// The action bars on a real window, from the sample set's bar layouts:
// bar 1's eight entries with their icons, key labels, a stack's count, the
// lock over a refused entry, a sweep started at 1 s of 2 s over half its
// cell and the repeated skill's cell drawn with the highlight shader. XTest
// clicks use an emote, open bar 3 and fold it up. The server's list puts
// its entries into the cells; XTest drags move an entry to another cell and
// off the bar, each change told to the server. A failed check keeps the
// screen's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "action_bar_screen_styles.h"
#include "client/game/messages/action_bar_messages.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/recording_action_bar_world.h"
#include "orvix/engine/gui/gui_services.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"

namespace speed_bar_screen {

using client::hud::ActionBarInfo;
using client::hud::ActionBarTable;
using client::hud::CDlgSpeedBar;
using namespace orvix::engine;
using orvix::test::Rgba;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kSelectYellow{255, 255, 0, 255};
const Rgba kLockMagenta{255, 0, 255, 255};
const Rgba kButtonOlive{128, 128, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kPink{255, 128, 128, 255};
const Rgba kBlack{0, 0, 0, 255};
// Green under the sweep's shade (a quarter of the icon's light).
const Rgba kShadedGreen{0, 64, 0, 255};

// Bar 1 of the sample's layout: the frame at (8, 204), its grid at (2, 2),
// cells of 24 pixels; bar 3 stands at (288, 6).
constexpr int kGridLeft = 10, kGridTop = 206, kCell = 24;
constexpr int kBar3Left = 290, kBar3Top = 8;

// The highlight shader of the repeated skill: the picture plus the item's
// white vertex colour, signed (red becomes pink).
std::string HighlightShaderText() {
  using namespace orvix::glrender::interface_shader_parts;
  return InterfaceShaderPass(
      "gui_teambutton", "POSITION, COLOR0, UV0",
      std::string(kSolid) + kBlend + "\t\t\tztest = FALSE\n" + kStencilAndMasks,
      "\t\t\t\tcolorop = (ADDS, TEXTURE, DIFFUSE, NONE, 1)\n"
      "\t\t\t\talphaop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n");
}

uint32_t noFrameTime() { return 0; }

bool near(const Rgba& got, const Rgba& want, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  return true;
}

// Icons 1 to 4 are the middles of the blocks of the icon picture.
class ScreenWorld : public client::hud::test::RecordingActionBarWorld {
 public:
  void iconPicture(uint32_t icon, std::string& texture, int32_t rect[4]) override {
    if (icon < 1 || icon > 4) {
      texture.clear();
      return;
    }
    texture = "/barscreen/icons.png";
    rect[0] = 16 * static_cast<int32_t>(icon - 1) + 3;
    rect[1] = 3;
    rect[2] = rect[3] = 6;
  }
  // Skill 11 cools down under id 7.
  int32_t skillCooldownId(int32_t, uint16_t id, uint8_t) override { return id == 11 ? 7 : 0; }
};

class BarsOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "action bars screen test"; }
  const char* mountFolder() const override { return "/barscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage(
        {kWindowNavy, kCellGrey, kSelectYellow, kLockMagenta, kButtonOlive});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return ActionBarScreenStyles("/barscreen/blocks.png", "36,4,4,4");
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    int errorLine = 0;
    ASSERT_NE(device_->LoadShader(HighlightShaderText().c_str(), &errorLine), nullptr) << errorLine;
    for (const char* file : CDlgSpeedBar::kLayouts) {
      std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/" + file);
      ASSERT_TRUE(in) << file;
      std::stringstream text;
      text << in.rdbuf();
      folder_.write(file, text.str());
    }
    folder_.write("icons.png", orvix::test::SolidBlocksImage({kRed, kGreen, kBlue, kWhite}));
    // The family reads its layouts from the engine's GUI folder.
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    SetGuiFrameIntervalSource(&noFrameTime);
    fillTable();
    client::hud::SetActionBarWorld(&world_);
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("speed_bars.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "speed_bars.png").c_str());
    CDlgMgr::instance().destroyAll();
    client::hud::SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
    ActionBarInfo::setHighlightRefresher(nullptr);
    SetGuiFrameIntervalSource(nullptr);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // Page 1: skills (red, green cooling down), a stack of five (blue), a
  // skill without its record (refused), an emote (blue), the repeated
  // skill (red), two more skills. Page 3: emotes.
  void fillTable() {
    struct Entry {
      uint8_t type;
      uint16_t id;
      uint32_t icon;
    };
    const Entry page1[8] = {{1, 10, 1}, {1, 11, 2}, {3, 0, 3},  {1, 13, 2},
                            {25, 3, 4}, {1, 15, 1}, {1, 16, 2}, {1, 17, 3}};
    ActionBarTable& table = ActionBarTable::instance();
    table.clear();
    for (int32_t cell = 0; cell < 8; ++cell) {
      ActionBarInfo& entry = table.at(cell);
      entry._cPos = static_cast<uint8_t>(cell);
      entry._cType = page1[cell].type;
      entry._wSkillId = page1[cell].id;
      entry._cSkillLvl = 1;
      if (page1[cell].type == 1) {
        if (page1[cell].id != 13) world_.addSkill(page1[cell].id, 1);
        world_.skillIndex[page1[cell].id] = cell;
        world_.skillIcons[page1[cell].id] = page1[cell].icon;
      }
    }
    ActionBarInfo& stack = table.at(2);
    stack.setItemId(900);
    stack._nItemUID = 55;
    world_.addItem(900, 0x10000);
    world_.inventory = {{900, 55, false}};
    world_.itemIcons[900] = 3;
    world_.itemCounts[900] = 5;
    world_.emoteIconValue = 3;
    world_.cooldowns[7] = {2000, 1000};
    world_.autoSkill = 15;
    for (int32_t position = 16; position < 24; ++position) {
      ActionBarInfo& emote = table.at(position);
      emote._cPos = static_cast<uint8_t>(position);
      emote._cType = 25;
      emote._wSkillId = static_cast<uint16_t>(position);
    }
  }

  void drawScreen() {
    drawFrame("speedbar.window");
    host_->pumpUntil([] { return true; });
  }

  static int cellX(int cell) { return kGridLeft + cell * kCell; }

  // Pixels of a square of the screen near a colour.
  int count(int left, int top, int width, int height, const Rgba& colour, int tolerance = 24) {
    int found = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) found += near(pixelAt(x, y), colour, tolerance);
    return found;
  }
  // Pixels of a square far from a colour (letters over an icon).
  int ink(int left, int top, int width, int height, const Rgba& under) {
    return width * height - count(left, top, width, height, under, 96);
  }

  void clickAt(int x, int y) { clickAndDeliver(x, y); }

  // An XTest drag with the left button from one point of the window to
  // another, in steps, past the cells' drag delay; the events handed to
  // the dialogs and the pointer parked off the window after.
  void dragFromTo(int fromX, int fromY, int toX, int toY) {
    ASSERT_NO_FATAL_FAILURE(movePointerTo(fromX, fromY));
    screen_.button(true);
    ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() != nullptr; }))
        << "the press never arrived";
    deliverEvents();
    clock_.advance(GUI_cell_data::kDragDelay + 1);
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
      ASSERT_NO_FATAL_FAILURE(movePointerTo(fromX + (toX - fromX) * step / kSteps,
                                            fromY + (toY - fromY) * step / kSteps));
      deliverEvents();
    }
    screen_.button(false);
    ASSERT_TRUE(pumpUntil([] {
      return GUIManager::instance().getCapture() == nullptr && GUIManager::instance().hasEvents();
    })) << "the release never arrived";
    deliverEvents();
    screen_.parkPointerOff(where_);
  }

  ScreenWorld world_;
};

TEST_F(BarsOnScreen, TheMainBarShowsItsEightEntries) {
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  main->Show(true, false);
  CDlgSpeedBar::updateAll();
  drawScreen();
  const int middle = kGridTop + kCell / 2;
  // Each icon in its cell (the middles, below the key labels).
  const struct {
    int cell;
    Rgba colour;
    const char* what;
  } icons[] = {{0, kRed, "skill 10's red icon"},
               {2, kBlue, "the stack's blue icon"},
               {4, kBlue, "the emote's blue icon"},
               {6, kGreen, "skill 16's green icon"},
               {7, kBlue, "skill 17's blue icon"}};
  for (const auto& icon : icons)
    expectPixel(cellX(icon.cell) + kCell / 2, middle + 4, icon.colour, icon.what);
  // The key labels "F1" to "F8" in the top left of every cell.
  const Rgba under[8] = {kRed, kGreen, kBlue, kGreen, kBlue, kPink, kGreen, kBlue};
  for (int cell = 0; cell < 8; ++cell)
    EXPECT_GT(ink(cellX(cell) + 1, kGridTop + 1, 14, 9, under[cell]), 4)
        << "the key label of cell " << cell;
  // The stack's count in its bottom right; none on a skill.
  EXPECT_GT(ink(cellX(2) + 12, kGridTop + 13, 11, 10, kBlue), 4) << "the count 5";
  EXPECT_EQ(ink(cellX(7) + 12, kGridTop + 13, 11, 10, kBlue), 0) << "a skill has no count";
  // The refused skill (no record) under the lock.
  EXPECT_EQ(ActionBarTable::instance().at(3)._nInvalid, 1u);
  EXPECT_GT(count(cellX(3) + 2, kGridTop + 12, 20, 10, kLockMagenta), 100) << "the lock";
  EXPECT_EQ(count(cellX(0) + 2, kGridTop + 12, 20, 10, kLockMagenta), 0) << "no lock on skill 10";
  // The sweep at 1 s of 2 s: about half of the green cell shaded.
  const int shaded = count(cellX(1), kGridTop + 10, kCell, 14, kShadedGreen);
  const int lit = count(cellX(1), kGridTop + 10, kCell, 14, kGreen);
  ASSERT_GT(shaded + lit, 200);
  EXPECT_NEAR(static_cast<double>(shaded) / (shaded + lit), 0.5, 0.12)
      << shaded << " shaded, " << lit << " lit";
  // The repeated skill's red icon drawn through the highlight shader.
  expectPixel(cellX(5) + kCell / 2, middle + 4, kPink, "the repeated skill's highlight");
  EXPECT_EQ(count(cellX(5) + 2, kGridTop + 12, 20, 10, kRed), 0);
}

TEST_F(BarsOnScreen, ClicksUseAnEmoteAndOpenAndFoldBarThree) {
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  main->Show(true, false);
  CDlgSpeedBar::updateAll();
  drawScreen();
  world_.acts.clear();
  clickAt(cellX(4) + kCell / 2, kGridTop + kCell / 2);
  EXPECT_EQ(world_.acts, (std::vector<std::string>{"emote 3"}));

  // The main bar's open-next button (at 236, 14 of its frame) opens bar 3.
  clickAt(8 + 236 + 6, 204 + 14 + 6);
  CDlgSpeedBar* third = CDlgSpeedBar::bar(3);
  ASSERT_NE(third, nullptr);
  ASSERT_TRUE(third->isOpen());
  drawScreen();
  EXPECT_GT(count(kBar3Left + 2, kBar3Top + 4 * kCell + 8, 20, 12, kBlue), 150) << "bar 3's emotes";

  // Its page button (at 2, 196 of its frame) folds it up.
  clickAt(288 + 14, 6 + 196 + 6);
  EXPECT_EQ(third->layoutIndex(), 3);
  drawScreen();
  EXPECT_EQ(count(kBar3Left + 2, kBar3Top + 4 * kCell + 8, 20, 12, kBlue), 0)
      << "no cells in the folded bar";
  // The folded frame, 38 pixels high, with the page button on top.
  EXPECT_GT(count(288 + 4, 6 + 4, 20, 8, kButtonOlive), 60) << "the page button on top";
  EXPECT_EQ(count(288 + 4, 6 + 32, 20, 4, kBlack), 0) << "the folded frame's foot";
  EXPECT_EQ(count(288 + 4, 6 + 44, 20, 100, kBlack), 2000) << "nothing below the folded frame";
}

// The server's list (240) of a skill at position 0 and the stack of five
// at 2: both drawn in their cells. A drag of cell 0 onto the empty cell 3
// moves the skill there (242 for position 0, then 241 for 3); a drag of
// the stack onto the empty desktop empties its cell (242 for position 2).
TEST_F(BarsOnScreen, DragsMoveAnEntryToAnotherCellAndOffTheBar) {
  cvgame::msg::SpeedBarList list;
  zephrin::SpeedBarInfo skill;
  skill._cPos = 0;
  skill._cType = 1;
  skill._wSkillId = 10;
  skill._cSkillLvl = 1;
  zephrin::SpeedBarInfo stack;
  stack._cPos = 2;
  stack._cType = 3;
  stack.setItemId(900);
  stack._nItemUID = 55;
  list.entries = {skill, stack};
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(list, bytes);
  CDlgSpeedBar* main = CDlgSpeedBar::Instance();
  main->Show(true, false);
  ASSERT_EQ(CDlgSpeedBar::onSpeedBarList(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
  drawScreen();
  const int middle = kGridTop + kCell / 2 + 4;
  expectPixel(cellX(0) + kCell / 2, middle, kRed, "skill 10 from the list");
  expectPixel(cellX(2) + kCell / 2, middle, kBlue, "the listed stack");
  EXPECT_GT(ink(cellX(2) + 12, kGridTop + 13, 11, 10, kBlue), 4) << "the count 5";
  EXPECT_EQ(count(cellX(3), kGridTop, kCell, kCell, kRed), 0) << "cell 3 starts empty";

  world_.sent.clear();
  ASSERT_NO_FATAL_FAILURE(
      dragFromTo(cellX(0) + kCell / 2, middle, cellX(3) + kCell / 2, kGridTop + kCell / 2));
  ASSERT_EQ(world_.sent.size(), 2u);
  EXPECT_EQ(world_.sent[0], (std::vector<uint8_t>{242, 0, 0})) << "the source position emptied";
  EXPECT_EQ(world_.sent[1][0], 241);
  EXPECT_EQ(world_.sent[1][2], 3) << "the skill set at position 3";
  main->cellGrid()->setSelect(-1);
  drawScreen();
  EXPECT_EQ(count(cellX(0) + 2, kGridTop + 10, 20, 12, kRed), 0) << "cell 0 emptied";
  expectPixel(cellX(3) + kCell / 2, middle, kRed, "skill 10 in cell 3");

  world_.sent.clear();
  ASSERT_NO_FATAL_FAILURE(dragFromTo(cellX(2) + kCell / 2, middle, 400, 400));
  ASSERT_EQ(world_.sent.size(), 1u);
  EXPECT_EQ(world_.sent[0], (std::vector<uint8_t>{242, 0, 2})) << "the stack's position emptied";
  main->cellGrid()->setSelect(-1);
  drawScreen();
  EXPECT_EQ(count(cellX(2) + 2, kGridTop + 10, 20, 12, kBlue), 0) << "the stack's cell emptied";
  EXPECT_EQ(ActionBarTable::instance().at(2)._cType, 0);
}

}  // namespace speed_bar_screen
