/*
 * Writes a layout for the manufacture window and runs the window against services that record
 * instead of talking to a server. SetUp puts the layout file, the level script and the service
 * table in place, but leaves opening the window to the test, which does it through setProfession.
 * From there a test reaches the dialog with window(), drives it with click() and reads what
 * happened from the recording member. Derived fixtures change the layout by overriding without(),
 * which SetUp consults before the file is written. TearDown destroys the window first, while the
 * script table and the inventory base it may use are still there.
 */
#pragma once
// The headless manufacture window: "manufacture.xml" (optionally without
// some controls) beside the inventory of InventoryTest, behind the
// recording manufacture services of ManufactureFixture with its text and
// colour answers. Nothing is left behind.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/social/crafting/manufacture_dialog.h"
#include "manufacture_fixture.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {

inline std::string ManufactureLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "manufacture", {40, 40, 420, 420}, {}, "", "default"};
  // Each control goes through this one filter, so an id in the set drops exactly that control and
  // leaves the rest at their places.
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("cell", "manufacture.cell.profession", {10, 30, 36, 36});
  add("label", "manufacture.label.professionname", {50, 30, 100, 16});
  add("statictext", "manufacture.statictext.professionlevel", {160, 30, 40, 16});
  add("progressbar", "manufacture.progressbar.exp", {210, 30, 150, 16});
  for (int i = 0; i < CDlgManufacture::kRarities; ++i)
    add("checkbox", "manufacture.checkbox.reciperare" + std::to_string(i),
        {10 + i * 30, 70, 24, 16});
  for (int i = 0; i < CDlgManufacture::kClasses; ++i)
    add("checkbox", "manufacture.checkbox.recipeclasses" + std::to_string(i),
        {10 + i * 30, 90, 24, 16});
  add("listbox", "manufacture.listbox.recipe", {10, 110, 180, 200});
  add("cell", "manufacture.cell.product", {200, 110, 36, 36});
  add("editlog", "manufacture.editlog.productname", {240, 110, 160, 36});
  add("edit", "manufacture.edit.productcount", {200, 150, 60, 18});
  // Rows are 38 apart and 36 high: row 0 starts at y 180, row 1 at 218, with 2 left between them.
  for (int i = 0; i < CDlgManufacture::kMaterials; ++i) {
    add("cell", "manufacture.cell.material" + std::to_string(i), {200, 180 + i * 38, 36, 36});
    add("editlog", "manufacture.editlog.materialname" + std::to_string(i),
        {240, 180 + i * 38, 160, 36});
  }
  add("button", "manufacture.button.make", {10, 390, 60, 22});
  add("button", "manufacture.button.makeall", {80, 390, 60, 22});
  return orvix::test::WriteAttributeLayout({window});
}

class ManufactureWindowTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("manufacture.xml", ManufactureLayout(without()));
    // The level is the experience itself, so a recipe of exp 2 rates level 2 and a profession with
    // exp 40 shows level 40.
    runScript("PROFESSION = { exp2Level = function(id, exp) return exp end }");
    // Works on a copy of the installed table, so the services not replaced below keep their
    // recording versions.
    ManufactureServices s = InstalledManufactureServices();
    // Texts come back as their own keys, which lets tests compare boxes by key; the list key alone
    // yields a format, giving rows such as "recipe 2 (2)".
    s.text = [](const char* key) {
      return std::string(key) == "MANUFACTURE_RECIPE_LIST" ? std::string("%s (%d)")
                                                           : std::string(key);
    };
    // Recipes of exp 1 are red, others green.
    s.recipeColour = [](uint32_t, uint32_t recipeExp) {
      return recipeExp == 1 ? 0xFFC80000u : 0xFF59A000u;
    };
    s.hideStall = [this] { ++stallHides; };
    SetManufactureServices(std::move(s));
    // Drops what the set-up logged, so line counts in a test start from zero.
    log_.clear();
  }
  void TearDown() override {
    CDlgManufacture::destroy();
    runScript("PROFESSION = nil");
    InventoryTest::TearDown();
  }
  virtual std::set<std::string> without() const { return {}; }

  CDlgManufacture& window() { return *CDlgManufacture::Instance(); }
  // Clicks a control of the window (a list row for the list).
  int32_t click(orvix::engine::Widget* widget, uint32_t data1 = 0) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = orvix::utils::AutoRef<orvix::engine::Widget>(widget);
    event.data1 = data1;
    return window().ProcessMsg(&event);
  }

  // As a member it exists before SetUp runs and outlives TearDown, so the window is gone before
  // the recorder is.
  manufacture_test::ManufactureFixture work;
  int32_t stallHides = 0;
};

}  // namespace client::dialogs::test
