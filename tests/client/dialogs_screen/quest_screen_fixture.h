#pragma once
// The quest dialog and the quest log's description on a real window under
// Xvfb: the item table of three reward items (potions that stack, a sword
// and a ring), an icon table naming one solid 32 x 32 picture per item and
// one for the reward pet, the test font, the scripts' task table, and the
// read-outs the tests share (a control's or a cell slot's screen
// rectangle, the laid-out pieces of a rich text, pixels near a colour).
// Each test writes its layout, its strings and its task definitions (a
// script text over kTaskTable) itself. A failed check keeps the drawn
// frame's picture; everything goes at the end: the tables, the
// transform's state and the scripts' tables.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/hud/common/mission_text.h"
#include "dialog_screen_looks.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "script/lua_manager.h"
#include "support/layout_writer.h"

namespace quest_screen {

using orvix::test::Rgba;
using ScreenRect = std::array<int32_t, 4>;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kButtonYellow{255, 255, 0, 255};
const Rgba kCoverMagenta{255, 0, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
// The colours of a requirement line: not met, met.
const Rgba kUnmet{0xe4, 0xa3, 0x73, 255};
const Rgba kMet{0xff, 0xf5, 0x80, 255};

// The reward items and the pet, and the icons' colours.
constexpr uint32_t kPotion = 1001;  // stacks, 20 to a stack: red
constexpr uint32_t kSword = 1003;   // a weapon the user cannot use: white
constexpr uint32_t kRing = 1004;    // neither stacks nor wears: green
constexpr uint32_t kPet = 900;      // the reward pet: blue
constexpr int32_t kPetIcon = 9;
constexpr int kCell = 32;

// The scripts' task table over the definitions in questScreenTasks, each
// added by questScreenTask: widget 1 its condition, widget 2 its
// completion; every execution passes the scripts' check.
inline constexpr const char* kTaskTable = R"lua(
questScreenTasks = {}
function questScreenTask(task)
  task.getCompleteConWidget = function(self) return self._widgets[1] end
  task.getCompleteExeWidget = function(self) return self._widgets[2] end
  task.findWidgetByID = function(self, id) return self._widgets[id] end
  questScreenTasks[task._nID] = task
end
Task = {findByID = function(id) return questScreenTasks[id] end,
        findWidgetByID = function(taskId, id)
          local t = questScreenTasks[taskId]
          return t and t._widgets[id]
        end,
        checkBeforeSend = function(task, widget) return true end}
)lua";

// A cell grid of 32-pixel slots at the rectangle.
inline orvix::test::LayoutControl RewardCell(const char* id, std::array<int32_t, 4> rect) {
  orvix::test::LayoutControl cell{"cell", id, rect, {}, "", ""};
  cell.attributes = {{"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}};
  return cell;
}

class QuestScreenTest : public orvix::test::ScreenGuiTest {
 protected:
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kButtonYellow, kCoverMagenta});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowCellAndButtonStyles(mountFolder());
  }

  // The tables, the layout, the strings and the task definitions.
  void startQuestScreen(const char* layoutFile, const std::string& layout,
                        const std::string& strings, const char* tasks) {
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    const std::string folder = mountFolder();
    const struct {
      const char* file;
      Rgba colour;
      int32_t icon;
    } icons[] = {{"red.png", kRed, 1},
                 {"white.png", kWhite, 3},
                 {"green.png", kGreen, 4},
                 {"blue.png", kBlue, kPetIcon}};
    std::string iconXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n";
    for (const auto& icon : icons) {
      folder_.write(icon.file, dialog_screen::SolidIconPng(icon.colour, kCell));
      iconXml += "<icon id=\"" + std::to_string(icon.icon) + "\" file=\"" + folder + "/" +
                 icon.file + "\" rect=\"0,0,32,32\"/>\n";
    }
    folder_.write("icon.xml", iconXml + "</icons>\n");
    auto type = [](uint32_t id, uint32_t bits, uint16_t count) {
      cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, bits, count);
      item.icon = static_cast<uint16_t>(id - 1000);
      return item;
    };
    folder_.write("item.bin", cvdata::test::itemBin({type(kPotion, 0x1000, 20),
                                                     type(kSword, 0x200, 100), type(kRing, 0, 1)}));
    folder_.write(layoutFile, layout);
    folder_.write("stringres.xml", strings);
    folders_ = std::make_unique<dialog_screen::ClientFolders>(folder_.root(), mountFolder(),
                                                              device_.get());
    ASSERT_TRUE(folders_->mounted());
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    lua_ = LuaManager::getInstance()->getCurrentState();
    for (const char* chunk : {kTaskTable, tasks})
      ASSERT_EQ(luaL_dostring(lua_, chunk), 0) << lua_tostring(lua_, -1);
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    if (lua_ != nullptr)
      luaL_dostring(lua_, "Task = nil questScreenTasks = nil questScreenTask = nil");
    client::hud::CStringTransform::instance().reset();
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  static ScreenRect screenRect(orvix::engine::Widget* widget) {
    ScreenRect rect{};
    if (widget != nullptr) widget->getScreenRect(rect.data());
    return rect;
  }
  static ScreenRect slotRect(orvix::engine::Widget* grid, int32_t slot) {
    auto* cell = dynamic_cast<orvix::engine::GUI_cell*>(grid);
    return screenRect(cell != nullptr ? cell->getItemAt(slot) : nullptr);
  }
  // The screen rectangles of a rich text's laid-out pieces whose text
  // holds the words (every piece for empty words).
  static std::vector<ScreenRect> pieces(orvix::engine::Widget* text, const std::u16string& words) {
    std::vector<ScreenRect> out;
    auto* log = dynamic_cast<orvix::engine::GUI_editlog*>(text);
    if (log == nullptr) return out;
    for (const orvix::engine::LogLine& line : log->lines())
      for (const orvix::engine::LogRow& row : line.rows)
        for (const orvix::engine::LogPiece& piece : row.pieces)
          if (piece.label->getCaptionW().find(words) != std::u16string::npos)
            out.push_back(screenRect(piece.label.get()));
    return out;
  }
  // The lowest screen row of a rich text's pieces.
  static int32_t textBottom(orvix::engine::Widget* text) {
    int32_t bottom = -1;
    for (const ScreenRect& rect : pieces(text, u"")) bottom = std::max(bottom, rect[1] + rect[3]);
    return bottom;
  }

  // Pixels of a rectangle near a colour, and far from the colour under
  // them (letters).
  int near(const ScreenRect& rect, const Rgba& colour, int tolerance) {
    int found = 0;
    for (int y = rect[1]; y < rect[1] + rect[3]; ++y)
      for (int x = rect[0]; x < rect[0] + rect[2]; ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, tolerance);
    return found;
  }
  int ink(const ScreenRect& rect, const Rgba& under) {
    return rect[2] * rect[3] - near(rect, under, 96);
  }
  // A point of a slot's icon left of its middle, clear of its labels.
  static int iconX(const ScreenRect& slot) { return slot[0] + 8; }
  static int iconY(const ScreenRect& slot) { return slot[1] + slot[3] / 2; }
  // A slot's middle, and the ink of its count at the bottom right (the
  // last ten rows of its right half) over its icon.
  Rgba slotMiddle(const ScreenRect& slot) {
    return pixelAt(slot[0] + slot[2] / 2, slot[1] + slot[3] / 2);
  }
  int countInk(const ScreenRect& slot, const Rgba& icon) {
    return ink({slot[0] + slot[2] / 2, slot[1] + slot[3] - 10, slot[2] / 2 - 2, 10}, icon);
  }

  lua_State* lua_ = nullptr;

 private:
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

}  // namespace quest_screen
