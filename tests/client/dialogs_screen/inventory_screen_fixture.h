#pragma once
// The inventory on a real window under Xvfb: its layout in the GUI folder,
// the item, icon and string tables (inventory_screen_tables.h) and the
// icons' pictures in the data folder, and the test font. A headless game
// object whose connection records the requests carries the user's money
// and reads the test's milliseconds tick.
// Pixels are read back from the drawn frame; a failed check keeps the
// frame's picture beside the test log. Everything goes at the end: the dialog, the tables,
// the game object, the text outputs and the neighbour table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/text_outputs.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game_fakes.h"
#include "dialog_screen_looks.h"
#include "inventory_screen_tables.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "zephrin/formula_manager.h"

namespace inventory_screen {

using client::dialogs::CDlgItem;

class InventoryOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "inventory screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kSelectYellow, kLockMagenta});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowAndCellStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    folder_.write("item.xml", InventoryScreenLayout());
    for (const IconPlan& icon : kIcons) folder_.write(icon.file, SolidIcon(icon.colour));
    folder_.write("icon.xml", IconTable());
    folder_.write("item.bin", cvdata::test::itemBin(ItemTable()));
    folder_.write("stringres.xml", StringTable());
    // The dialog reads its layout from the engine's GUI folder, the tables
    // from the data folder.
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::TextOutputs& outputs = cvdata::GetTextOutputs();
    outputs.gameHint = [this](uint32_t, const char*, const char* text) { hints_.push_back(text); };
    outputs.chatSystemLine = [this](const char*, const char* text) { hints_.push_back(text); };
    cvgame::world::GameServices services;
    services.view = &view_;
    services.points = &points_;
    services.formulas = &formulas_;
    services.connection = &connection_;
    services.tickMs = [this] { return tickMs_; };
    adjustServices(services);
    game_ = std::make_unique<cvgame::world::CGame>(services);
    CDlgItem* items = CDlgItem::Instance();
    ASSERT_NE(items, nullptr);
    items->Show(true, false);
  }

  // A derived fixture's own services of the game (its dialog port, ...).
  virtual void adjustServices(cvgame::world::GameServices&) {}

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgItem::destroy();
    game_.reset();
    client::dialogs::Neighbours().clear();
    cvdata::GetTextOutputs() = cvdata::TextOutputs{};
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  static zephrin::Item record(uint32_t id, uint8_t slot, uint16_t countOrEndurance) {
    zephrin::Item item;
    item.nID = id;
    item.cSlot = slot;
    item.wCountOrEndure = countOrEndurance;
    item.nUID = 100 + slot;
    return item;
  }
  // The whole message through a handler of the inventory.
  using Handler = int32_t (CDlgItem::*)(const uint8_t*, uint32_t);
  static int32_t send(Handler handler, const Bytes& message) {
    return (CDlgItem::Instance()->*handler)(message.data(), static_cast<uint32_t>(message.size()));
  }
  // Page 0 as the server lists it: five potions, a helmet, a broken sword
  // and a ring in slots 0 to 3.
  static int32_t sendList() {
    return send(&CDlgItem::OnA2CInventory,
                Encoded(cvgame::msg::ItemInventory{
                    cvgame::msg::InventoryList::of({record(kPotion, 0, 5), record(kHelmet, 1, 100),
                                                    record(kSword, 2, 0), record(kRing, 3, 1)})}));
  }

  void drawScreen() { drawFrame("item"); }

  // The top left corner of a cell of the page on the screen.
  static int cellX(int cell) { return kGridLeft + cell % kColumns * kCell; }
  static int cellY(int cell) { return kGridTop + cell / kColumns * kCell; }

  static bool near(const Rgba& got, const Rgba& want, int tolerance) {
    return dialog_screen::NearColour(got, want, tolerance);
  }
  // Pixels of a rectangle near a colour.
  int count(int left, int top, int width, int height, const Rgba& colour, int tolerance = 24) {
    int found = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) found += near(pixelAt(x, y), colour, tolerance);
    return found;
  }
  // Pixels of a rectangle far from the colour under them (letters).
  int ink(int left, int top, int width, int height, const Rgba& under) {
    return width * height - count(left, top, width, height, under, 96);
  }
  // Pixels of a rectangle clearly red: red light well above the others,
  // as the glyphs of red text are over a white or grey picture.
  int redInk(int left, int top, int width, int height) {
    int found = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) {
        const Rgba got = pixelAt(x, y);
        found += got[0] - std::max(got[1], got[2]) > 80;
      }
    return found;
  }

  // The cell's middle, below its top label and above its bottom label.
  void expectIcon(int cell, const Rgba& colour, const char* what) {
    expectPixel(cellX(cell) + kCell / 2, cellY(cell) + kCell / 2, colour, what);
  }
  // The top label's strip (rows 2 to 11 of the cell) and the bottom one's
  // (the last ten rows), each split into its left and right halves.
  int topRightInk(int cell, const Rgba& under) {
    return ink(cellX(cell) + kCell / 2, cellY(cell) + 2, kCell / 2 - 2, 10, under);
  }
  int topLeftInk(int cell, const Rgba& under) {
    return ink(cellX(cell) + 2, cellY(cell) + 2, kCell / 2 - 2, 10, under);
  }
  int bottomRightInk(int cell, const Rgba& under) {
    return ink(cellX(cell) + kCell / 2, cellY(cell) + kCell - 10, kCell / 2 - 2, 10, under);
  }
  int bottomRightRed(int cell) {
    return redInk(cellX(cell) + kCell / 2, cellY(cell) + kCell - 10, kCell / 2 - 2, 10);
  }
  int moneyInk() { return ink(kMoneyLeft, kMoneyTop, kMoneyWidth, kMoneyHeight, kWindowNavy); }

  std::vector<std::string> hints_;
  cvgame::world::test::Recorder recorder_;
  cvgame::world::test::RecordingConnection connection_{recorder_};
  std::unique_ptr<cvgame::world::CGame> game_;
  // The game's milliseconds tick.
  uint32_t tickMs_ = 100000;

 private:
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
  cvgame::world::test::RecordingViewPort view_{recorder_};
  cvgame::world::GamePoints points_;
  zephrin::FormulaManager formulas_;
};

}  // namespace inventory_screen
