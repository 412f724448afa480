// The sample's mailbox and item mall windows against the dialogs that bind
// them: mail_inbox.xml, mail_receive.xml, mail_send.xml, ListboxNameWnd.xml
// and item_mall.xml serve every control their dialog binds, as the kind it
// binds it as, each in the window itself, each window whole on the road's
// 640 x 480 screen, no two controls of a window over each other; and the
// grids, with their gaps, hold the places the dialogs fill (the other
// controls may stand in the gaps, never on a place).
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "sample_tree.h"
#include "served_layout.h"

namespace orvix::sample {
namespace {

// Builds the table of ids the inbox binds, each mapped to the control kind it must be served as.
// The tests look controls up by these ids, so a changed id or kind here has to go together with
// the dialog and the XML. The table holds 36 entries: 6 single controls and 6 rows of 5.
BoundLayout inbox() {
  BoundLayout layout{"mail_inbox.xml", "mail_inbox", {}};
  auto& b = layout.bound;
  for (const char* button : {"mail.inbox.button.leftpage", "mail.inbox.button.rightpage"})
    b[button] = "button";
  b["mail.inbox.label.page"] = "label";
  b["mail.inbox.cell.left"] = "cell";
  b["mail.inbox.checkbox.0"] = b["mail.inbox.checkbox.1"] = "checkbox";
  // The row number is appended straight to the id, so row 0 gives mail.inbox.label.name0 up to
  // mail.inbox.editlog.moneyneed0. The six rows match the 1 x 6 grid expected of
  // mail.inbox.cell.left further down.
  for (int row = 0; row < 6; ++row) {
    const std::string n = std::to_string(row);
    for (const char* label : {"name", "title", "time", "moneyneed"})
      b[std::string("mail.inbox.label.") + label + n] = "label";
    b["mail.inbox.editlog.moneyneed" + n] = "editlog";
  }
  return layout;
}

BoundLayout reading() {
  BoundLayout layout{"mail_receive.xml", "mail_receive", {}};
  auto& b = layout.bound;
  b["mail.receive.label.name"] = b["mail.receive.label.title"] = "label";
  b["mail.receive.editlog.content"] = "editlog";
  for (const char* button : {"trans", "revert", "back", "close"})
    b[std::string("mail.receive.button.") + button] = "button";
  b["mail.receive.cell.item"] = b["mail.receive.cell.money"] = "cell";
  return layout;
}

// The kind comes from this table and not from the word inside the id: mail.send.editlog.content is
// bound as an edit, and the two money labels as editlogs.
BoundLayout writing() {
  BoundLayout layout{"mail_send.xml", "mail_send", {}};
  auto& b = layout.bound;
  for (const char* checkbox : {"0", "1", "sendmoney", "paymoney"})
    b[std::string("mail.send.checkbox.") + checkbox] = "checkbox";
  for (const char* button : {"send", "cancel", "down"})
    b[std::string("mail.send.button.") + button] = "button";
  for (const char* edit : {"mail.send.edit.name", "mail.send.edit.title", "mail.send.edit.money",
                           "mail.send.editlog.content"})
    b[edit] = "edit";
  b["mail.send.cell.item"] = "cell";
  b["mail.send.label.need.money"] = b["mail.send.label.have.money"] = "editlog";
  b["mail.send.label.text1"] = "label";
  return layout;
}

BoundLayout friendList() {
  return {"ListboxNameWnd.xml", "ListboxNameWnd", {{"equip.listboxNameWnd.title", "listbox"}}};
}

// Adds up to 120 entries: 18 single controls, 10 slots with 9 labels each, and 12 category
// checkboxes.
BoundLayout mall() {
  BoundLayout layout{"item_mall.xml", "mall", {}};
  auto& b = layout.bound;
  for (const char* button :
       {"preview.rotateleft", "preview.rotateright", "preview.revert", "cart.recharge",
        "cart.clear", "cart.buy", "itemlist.pageup", "itemlist.pagedown", "itemlist.exit"})
    b[std::string("mall.button.") + button] = "button";
  b["mall.cell.itemlist.item"] = b["mall.cell.cart.container"] = "cell";
  b["mall.label.itemlist.page"] = "label";
  b["mall.window.preview"] = "window";
  for (const char* cost : {"needPrice", "needBonus", "remainPrice", "remainBonus", "addBonus"})
    b[std::string("mall.cost.") + cost] = "label";
  // Ten slots match the 2 x 5 grid expected of mall.cell.itemlist.item. Slots count from 0, so the
  // last ids end in 9.
  for (int slot = 0; slot < 10; ++slot) {
    const std::string n = std::to_string(slot);
    b["mall.label.itemlist.name" + n] = "label";
    // Every one of these texts exists under two ids per slot, for example
    // mall.label.itemlist.price0 and mall.label.price0, and both must be served.
    for (const char* text : {"price", "Nowprice", "bonus", "Givebonus"}) {
      b[std::string("mall.label.itemlist.") + text + n] = "label";
      b[std::string("mall.label.") + text + n] = "label";
    }
  }
  for (int category = 0; category < 12; ++category)
    b["mall.checkbox.itemlist.type" + std::to_string(category)] = "checkbox";
  return layout;
}

TEST(ClientSampleMailMallLayouts, TheFiveWindowsServeTheControlsTheyBindOnTheSmallScreen) {
  // The number beside each layout equals the size of its table, so adding or removing a bound id
  // means changing the number here too.
  expectLayoutsServed(
      {{inbox(), 36}, {reading(), 9}, {writing(), 15}, {friendList(), 1}, {mall(), 120}});
}

// A grid as the set serves it (under its lower-case name): its rectangle,
// its cells' size, the gaps between them and its count attribute.
struct ServedGrid {
  std::vector<int> rect;
  int width = 0, height = 0, colGap = 0, rowGap = 0, count = 0;
};

// TinyXML leaves the value untouched when the attribute is missing or is not a number, so both
// cases read as 0.
int intAttribute(const TiXmlElement& element, const char* name) {
  int value = 0;
  element.QueryIntAttribute(name, &value);
  return value;
}

// Takes the rectangle from servedControls and the cell attributes from the XML itself. Only cells
// directly under the root window are searched. When none has the id, the result keeps an empty
// rect and zero sizes, which callers must check before indexing or dividing.
ServedGrid servedGrid(const test::SampleTree& tree, const std::string& file,
                      const std::string& id) {
  ServedGrid grid;
  TiXmlDocument document;
  document.Parse(tree.served("/data/gui/" + file).c_str());
  const TiXmlElement* root = document.FirstChildElement("window");
  const TiXmlElement* cell = root != nullptr ? root->FirstChildElement("cell") : nullptr;
  while (cell != nullptr && id != cell->Attribute("id")) cell = cell->NextSiblingElement("cell");
  if (cell == nullptr) return grid;
  grid.rect = servedControls(tree, file).at(id).rect;
  grid.width = intAttribute(*cell, "cellwidth");
  grid.height = intAttribute(*cell, "cellheight");
  grid.colGap = intAttribute(*cell, "colspace");
  grid.rowGap = intAttribute(*cell, "rowspace");
  grid.count = intAttribute(*cell, "count");
  return grid;
}

// The rectangles a control covers: a grid's places (the other controls may
// stand in its gaps), any other control's rectangle.
std::vector<std::vector<int>> covered(const test::SampleTree& tree, const BoundLayout& layout,
                                      const std::string& id, const std::vector<int>& rect) {
  // Anything but a cell counts as one solid rectangle. The at() call requires an id from the
  // layout's own table.
  if (layout.bound.at(id) != "cell") return {rect};
  const ServedGrid grid = servedGrid(tree, layout.file, id);
  std::vector<std::vector<int>> places;
  // A grid that was not found has count 0, so the loop ends before it touches the empty rect.
  for (int place = 0; place < grid.count && grid.width > 0 && grid.height > 0; ++place) {
    // N columns take N widths and N - 1 gaps, so adding one gap makes the division come out even:
    // cells of 32 with a gap of 4 in a width of 68 give (68 + 4) / 36 = 2 columns. Place 3 then
    // stands at column 1, row 1.
    const int columns = (grid.rect[2] + grid.colGap) / (grid.width + grid.colGap);
    // With no whole column, the modulo and division by columns below would divide by zero.
    if (columns <= 0) break;
    places.push_back({grid.rect[0] + (place % columns) * (grid.width + grid.colGap),
                      grid.rect[1] + (place / columns) * (grid.height + grid.rowGap), grid.width,
                      grid.height});
  }
  return places;
}

TEST(ClientSampleMailMallLayouts, NoTwoControlsOfAWindowStandOverEachOther) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  // The friend list is left out because it binds a single control, which has nothing to overlap.
  for (const BoundLayout& layout : {inbox(), reading(), writing(), mall()}) {
    SCOPED_TRACE(layout.file);
    const auto controls = servedControls(tree, layout.file);
    ASSERT_NO_FATAL_FAILURE(expectServed(controls, layout));
    std::map<std::string, std::vector<std::vector<int>>> areas;
    // Only bound controls are compared, so an unbound one in the XML may lie beneath them without
    // failing the test.
    for (const auto& [id, kind] : layout.bound)
      areas[id] = covered(tree, layout, id, controls.at(id).rect);
    // The inner loop starts one past the outer one, so a pair is compared once and a control never
    // with itself. Places of the same grid are therefore not compared with each other.
    for (auto a = areas.begin(); a != areas.end(); ++a)
      for (auto b = std::next(a); b != areas.end(); ++b)
        for (const std::vector<int>& one : a->second)
          for (const std::vector<int>& other : b->second)
            EXPECT_FALSE(overlap(one, other)) << a->first << " and " << b->first;
  }
}

TEST(ClientSampleMailMallLayouts, TheGridsHoldThePlacesTheDialogsFill) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  struct Expected {
    const char* file;
    const char* id;
    int columns;
    int rows;
  };
  // These six grids are all the controls bound as cells in the inbox, reader, writer and mall.
  for (const Expected& expected : {Expected{"mail_inbox.xml", "mail.inbox.cell.left", 1, 6},
                                   Expected{"mail_receive.xml", "mail.receive.cell.item", 6, 2},
                                   Expected{"mail_receive.xml", "mail.receive.cell.money", 1, 1},
                                   Expected{"mail_send.xml", "mail.send.cell.item", 6, 2},
                                   Expected{"item_mall.xml", "mall.cell.itemlist.item", 2, 5},
                                   Expected{"item_mall.xml", "mall.cell.cart.container", 4, 2}}) {
    SCOPED_TRACE(expected.id);
    const ServedGrid grid = servedGrid(tree, expected.file, expected.id);
    // These asserts guard the lines below: a missing grid has no rect to index, and a zero size
    // could make the divisions fail.
    ASSERT_EQ(grid.rect.size(), 4u);
    ASSERT_GT(grid.width, 0);
    ASSERT_GT(grid.height, 0);
    EXPECT_EQ(grid.count, expected.columns * expected.rows);
    // Integer division tolerates spare room smaller than another cell and its gap: with cells of
    // 32 and a gap of 4, widths from 68 to 103 all count as 2 columns.
    EXPECT_EQ((grid.rect[2] + grid.colGap) / (grid.width + grid.colGap), expected.columns);
    // The overlap test lays places out by count alone, so this is the check that the rows fit the
    // grid's height.
    EXPECT_EQ((grid.rect[3] + grid.rowGap) / (grid.height + grid.rowGap), expected.rows);
  }
}

}  // namespace
}  // namespace orvix::sample
