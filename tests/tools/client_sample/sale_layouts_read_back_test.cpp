// The sample's consignment sale and stall windows against the dialogs that
// bind them: Sale.xml, SalePacket.xml, stall.xml and stall_buy.xml serve
// every control their dialog binds (and the sale list's seller boxes,
// which it names and leaves alone), as the kind it binds it as, each in
// the window itself, each window whole on the road's 640 x 480 screen;
// the sale list's rows hold their controls one row under the other, the
// two stall windows stand left of the inventory, and the grids hold the
// places the dialogs fill; the texts the four windows ask the string
// table for are served.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "sample_tree.h"
#include "served_layout.h"

namespace orvix::sample {
namespace {

std::string indexed(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

BoundLayout saleList() {
  BoundLayout list{"Sale.xml", "sale", {}};
  auto& b = list.bound;
  for (int row = 0; row < 7; ++row) {
    b[indexed("sale.button.buy%d", row)] = "button";
    b[indexed("sale.cell.item%d", row)] = "cell";
    b[indexed("sale.label.itemname%d", row)] = "label";
    b[indexed("sale.label.price%d", row)] = "label";
    b[indexed("sale.label.date%d", row)] = "label";
    b[indexed("sale.button.contact%d", row)] = "button";
    b[indexed("sale.statictext.green%d", row)] = "statictext";
    b[indexed("sale.edit.sellername%d", row)] = "edit";
  }
  for (int category = 0; category < 8; ++category)
    b[indexed("sale.checkbox.type%d", category)] = "checkbox";
  for (const char* sort :
       {"sale.checkbox.namesort", "sale.checkbox.pricesort", "sale.checkbox.timesort"})
    b[sort] = "checkbox";
  for (const char* edit : {"sale.edit.search", "sale.edit.page"}) b[edit] = "edit";
  for (const char* button : {"sale.button.search", "sale.button.prevpage", "sale.button.nextpage",
                             "sale.button.refresh", "sale.button.clear"})
    b[button] = "button";
  b["sale.label.page"] = "label";
  return list;
}

BoundLayout salePacket() {
  return {"SalePacket.xml", "salepacket", {{"salepacket.cell.item", "cell"}}};
}

BoundLayout ownStall() {
  return {"stall.xml",
          "stall",
          {{"stall.cell.item", "cell"},
           {"stall.cell.pet", "cell"},
           {"stall.button.start", "button"},
           {"stall.button.cancel", "button"},
           {"stall.button.adrenew", "button"},
           {"stall.edit.stallnametext", "edit"},
           {"stall.edit.stalladtext", "edit"}}};
}

BoundLayout otherStall() {
  return {"stall_buy.xml",
          "stallbuy",
          {{"stallbuy.cell.item", "cell"},
           {"stallbuy.cell.pet", "cell"},
           {"stallbuy.edit.moneynum", "edit"},
           {"stallbuy.button.buy", "button"},
           {"stallbuy.statictext.title", "statictext"},
           {"stallbuy.editlog.ad", "editlog"}}};
}

TEST(ClientSampleSaleLayouts, TheFourWindowsServeTheControlsTheyBindOnTheSmallScreen) {
  expectLayoutsServed({{saleList(), 75}, {salePacket(), 1}, {ownStall(), 7}, {otherStall(), 6}});
}

// The sale list's rows one under the other, none of a row's controls over
// another's, nor over the boxes above and the buttons below.
TEST(ClientSampleSaleLayouts, TheSaleListsRowsStandApart) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const BoundLayout list = saleList();
  const auto controls = servedControls(tree, list.file);
  ASSERT_NO_FATAL_FAILURE(expectServed(controls, list));
  for (auto a = list.bound.begin(); a != list.bound.end(); ++a)
    for (auto b = std::next(a); b != list.bound.end(); ++b)
      EXPECT_FALSE(overlap(controls.at(a->first).rect, controls.at(b->first).rect))
          << a->first << " and " << b->first;
  for (int row = 1; row < 7; ++row)
    EXPECT_GT(controls.at(indexed("sale.cell.item%d", row)).rect[1],
              controls.at(indexed("sale.cell.item%d", row - 1)).rect[1])
        << row;
}

// A grid's places: its count attribute and the cells its rectangle holds
// (the set serves the layouts under lower-case names).
struct Grid {
  const char* file;
  const char* id;
  int places;
};

TEST(ClientSampleSaleLayouts,
     TheGridsHoldThePlacesTheDialogsFillAndTheStallsLeaveTheInventoryFree) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  for (const Grid& grid :
       {Grid{"salepacket.xml", "salepacket.cell.item", 8}, Grid{"stall.xml", "stall.cell.item", 20},
        Grid{"stall.xml", "stall.cell.pet", 5}, Grid{"stall_buy.xml", "stallbuy.cell.item", 20},
        Grid{"stall_buy.xml", "stallbuy.cell.pet", 5}}) {
    SCOPED_TRACE(grid.id);
    TiXmlDocument document;
    document.Parse(tree.served(std::string("/data/gui/") + grid.file).c_str());
    const TiXmlElement* root = document.FirstChildElement("window");
    ASSERT_NE(root, nullptr);
    const TiXmlElement* cell = root->FirstChildElement("cell");
    while (cell != nullptr && std::string(cell->Attribute("id")) != grid.id)
      cell = cell->NextSiblingElement("cell");
    ASSERT_NE(cell, nullptr);
    int count = 0, width = 0, height = 0;
    cell->QueryIntAttribute("count", &count);
    cell->QueryIntAttribute("cellwidth", &width);
    cell->QueryIntAttribute("cellheight", &height);
    EXPECT_EQ(count, grid.places);
    const std::vector<int> rect = servedControls(tree, grid.file).at(grid.id).rect;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    EXPECT_EQ((rect[2] / width) * (rect[3] / height), grid.places);
  }
  const std::vector<int> inventory = servedControls(tree, "item.xml").at("item").rect;
  for (const auto& [file, window] : {std::pair<const char*, const char*>{"stall.xml", "stall"},
                                     {"stall_buy.xml", "stallbuy"},
                                     {"SalePacket.xml", "salepacket"}})
    EXPECT_FALSE(overlap(servedControls(tree, file).at(window).rect, inventory)) << file;
}

// The keys the four windows give the string table.
TEST(ClientSampleSaleLayouts, TheStringTableServesTheTextsTheSaleAndStallWindowsAskFor) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  TiXmlDocument document;
  document.Parse(tree.served("/data/config/stringres.xml").c_str());
  ASSERT_FALSE(document.Error());
  std::map<std::string, std::string> texts;
  for (const TiXmlElement* s = document.RootElement()->FirstChildElement("string"); s != nullptr;
       s = s->NextSiblingElement("string"))
    if (s->Attribute("id") != nullptr && s->Attribute("str") != nullptr)
      texts[s->Attribute("id")] = s->Attribute("str");
  // Each key with the conversions its text takes, in order.
  struct Key {
    const char* id;
    const char* conversions;
  } keys[] = {{"STRING_SALE_INPUT", ""},
              {"STRING_STALL_PRICE", ""},
              {"STRING_STALL_PRICE_OVER", ""},
              {"STRING_STALL_TITLE_SIZE_ERROR", ""},
              {"STRING_STALL_AD_SIZE_ERROR", ""},
              {"STRING_STALL_NEED_GOOD", ""},
              {"STALL_PET_UNSHOW", ""},
              {"STALL_LANSQUENET_UNSHOW", ""},
              {"STRING_STALL_ADRENEW", ""},
              {"STRING_STALL_STATE_CANNOT_CHANGE", ""},
              {"STRING_STALL_SALEOUT_ITEM", "ssss"},
              {"STRING_STALL_SALEOUT_PET", "ssss"},
              {"STALL_OTHERVIEW", "s"},
              {"STRING_STALL_BUY_TITLE", ""},
              {"STRING_STALL_BUY_NOT_SELECT", ""},
              {"STRING_STALL_BUY_GOLD_NOT_ENOUGH", ""},
              {"STRING_STALL_BUY_PETFULL", ""},
              {"STRING_STALL_BUY_INVFULL", ""},
              {"STRING_STALL_BUY_CHECK", "ss"},
              {"STRING_STALL_BUY_CHECK_STACK", "sds"},
              {"STRING_STALL_BUY_ITEM", "ssss"},
              {"STRING_STALL_BUY_PET", "ssss"},
              {"STRING_STALL_ALREADY_SALE", ""},
              {"UNKOWN_PLAYER", ""},
              {"STRING_STAR0", ""}};
  for (const Key& key : keys) {
    ASSERT_EQ(texts.count(key.id), 1u) << key.id;
    const std::string& text = texts.at(key.id);
    EXPECT_FALSE(text.empty()) << key.id;
    std::string conversions;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
      conversions += at + 1 < text.size() ? text[at + 1] : '?';
    EXPECT_EQ(conversions, key.conversions) << key.id << ": " << text;
  }
}

}  // namespace
}  // namespace orvix::sample
