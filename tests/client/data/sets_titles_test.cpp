// Item sets, titles and item-info colours of the item table.
#include <gtest/gtest.h>

#include <utility>

#include "client/data/item_db.h"
#include "data_folder.h"

namespace cvdata::test {
namespace {

using SetsTitlesTest = DataFolderTest;

// Generated files for item sets, titles and colours are loaded through one item table and checked
// by lookup. The three kinds follow different rules for gaps: a numbered list in a set ends at the
// first absent number after it has begun, a title without a name ends the whole file, and a colour
// without an id belongs to the id before it. They also differ in retrying, as a missing set file
// is tried again and a missing title file is not. Files must therefore be in place before the
// lookup that loads them, except where a test is about that very order.
TEST_F(SetsTitlesTest, ItemSetsStopAtTheFirstAbsentFunctionItemAndEffect) {
  write("ItemSet.xml", dataXml({{"itemset",
                                 {{"id", "70001"},
                                  {"name", "Wolf"},
                                  {"func2", "2"},
                                  {"valuex2", "20"},
                                  {"func3", "3"},
                                  {"valuey3", "-30"},
                                  {"func5", "5"},
                                  {"item1", "11"},
                                  {"item2", "12"},
                                  {"item4", "14"},
                                  {"embed_effect1", "glow"}}},
                                {"itemset", {{"id", "6"}}}}));
  ItemDBClient table;
  // Set ids are kept in 16 bits, so 70001 is stored under 4465.
  const ItemSetClient* set = table.getItemSet(70001 & 0xFFFF);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->name, "Wolf");
  // Functions are numbered from 2 in the file, so func2 and its values land in slot 0 and func3 in
  // slot 1.
  EXPECT_EQ(set->functionId[0], 2u);
  EXPECT_EQ(set->valueX[0], 20);
  EXPECT_EQ(set->functionId[1], 3u);
  EXPECT_EQ(set->valueY[1], -30);
  EXPECT_EQ(set->functionId[2], 0u);
  EXPECT_EQ(set->functionId[3], 0u);  // 5 without 4 is not read
  EXPECT_EQ(set->items[0], 11u);
  EXPECT_EQ(set->items[1], 12u);
  // item3 is absent, which ends the list before item4 is read.
  EXPECT_EQ(set->items[3], 0u);
  EXPECT_EQ(set->embedEffects[0], "glow");
  EXPECT_EQ(table.getItemSet(6)->name, "");  // after a named set: empty
  EXPECT_EQ(table.getItemSet(7), nullptr);
}

TEST_F(SetsTitlesTest, MissingSetFileIsTriedAgainTitlesOnce) {
  // Both lookups below run before any file exists, which is what sets the retrying table apart
  // from the one that reads once.
  ItemDBClient table;
  EXPECT_EQ(table.getItemSet(1), nullptr);
  EXPECT_EQ(table.getTitleInfo(1), nullptr);
  write("ItemSet.xml", dataXml({{"itemset", {{"id", "1"}}}}));
  write("title.xml", dataXml({{"title", {{"id", "1"}, {"str", "t"}}}}));
  // The same table object picks up the new file, and a set holding nothing but an id is still a
  // record.
  EXPECT_NE(table.getItemSet(1), nullptr);
  EXPECT_EQ(table.getTitleInfo(1), nullptr);  // read once only
  EXPECT_EQ(count("[ItemDBClient::loadItemSet]no root set. \n"), 1u);
  EXPECT_EQ(count("[loadTitleInfo::loadItemInfo]no root itme. \n"), 1u);
}

TEST_F(SetsTitlesTest, TitlesByTheirLowEightBitsAndTheFirstMissingNameStops) {
  write("title.xml", dataXml({{"title",
                               {{"id", "300"},
                                {"str", "Knight"},
                                {"info", "brave"},
                                {"icon", "9"},
                                {"func2", "7"},
                                {"valuey2", "4"},
                                {"condition2", "3"},
                                {"conditionvalue2", "50"},
                                {"conditionvalue1", "60"},
                                {"time", "-5"}}},
                              {"title", {{"id", "2"}, {"str", "Squire"}}},
                              {"title", {{"id", "3"}}},
                              {"title", {{"id", "4"}, {"str", "never"}}}}));
  ItemDBClient table;
  // The record is byte-packed: its fields are compared by value (+).
  const zephrin::TitleInfoClient* title = table.getTitleInfo(300);
  ASSERT_NE(title, nullptr);
  // Titles are keyed by 8 bits: 300 - 256 = 44, so both numbers give the same record.
  EXPECT_EQ(title, table.getTitleInfo(44));
  EXPECT_EQ(+title->id, 44u);
  EXPECT_EQ(title->name, "Knight");
  EXPECT_EQ(title->description, "brave");
  EXPECT_EQ(title->icon, 9u);
  // Unlike the functions of a set, a title's functions keep their own places: func1 is absent,
  // slot 0 stays zero and func2 fills slot 1.
  EXPECT_EQ(+title->func[0], 0u);
  EXPECT_EQ(+title->func[1], 7u);
  EXPECT_EQ(+title->valueX[1], 0u);  // second function without its x value
  EXPECT_EQ(+title->valueY[1], 4u);
  EXPECT_EQ(+title->condition[1], 3u);
  EXPECT_EQ(+title->conditionValue[1], 50u);
  EXPECT_EQ(+title->conditionValue[0], 0u);  // read only with its kind
  EXPECT_EQ(+title->_nTime, -5);
  // Title 3 has no name and stops the load, so only 44 and 2 are kept and the well-formed title 4
  // is not reached.
  EXPECT_EQ(table.titles().size(), 2u);
  EXPECT_STREQ(table.getTitleName(300), "Knight");
  // An unknown title gives a null name and not an empty text, so callers have to test the pointer.
  EXPECT_EQ(table.getTitleName(4), nullptr);
  // The call through the interface must give the same name as the one on the class.
  zephrin::IItemDB& db = table;
  EXPECT_STREQ(db.getTitleName(44), "Knight");
}

TEST_F(SetsTitlesTest, ColoursByIdWithTheDefault) {
  // Colours are read as hexadecimal with or without the 0x prefix, so "31" means 0x31. The first
  // element has no id and no predecessor and goes to id 0.
  write("itemInfoColor.xml", dataXml({{"itemInfoColor", {{"color", "ffcc00ff"}}},
                                      {"itemInfoColor", {{"id", "12"}, {"color", "0x00ff00ff"}}},
                                      {"itemInfoColor", {{"color", "11223344"}}},
                                      {"itemInfoColor", {{"id", "13"}, {"color", "zz"}}},
                                      {"itemInfoColor", {{"id", "31"}, {"color", "31"}}},
                                      {"itemInfoColor", {{"id", "32"}, {"color", "32"}}},
                                      {"itemInfoColor", {{"id", "4000"}, {"color", "4000"}}}}));
  ItemDBClient table;
  table.getItemInfo(1);  // colours load with the items
  EXPECT_EQ(table.getItemInfoColor(0), 0xFFCC00FFu);
  // The third element replaces the 0x00FF00FF that id 12 received just before.
  EXPECT_EQ(table.getItemInfoColor(12), 0x11223344u);  // no id: the previous id again
  // The text "zz" is no hexadecimal number, so id 13 gets the default colour as if it were not
  // listed.
  EXPECT_EQ(table.getItemInfoColor(13), ItemDBClient::kDefaultColour);
  // The default is written out here, so a change of the constant itself would be noticed.
  EXPECT_EQ(table.getItemInfoColor(99), 0xC0C0C0FFu);
  // Keys on both sides of the small ones, and one far above.
  const std::pair<uint32_t, uint32_t> keys[] = {{30, ItemDBClient::kDefaultColour},
                                                {31, 0x31},
                                                {32, 0x32},
                                                {33, ItemDBClient::kDefaultColour},
                                                {4000, 0x4000}};
  for (const auto& [id, colour] : keys) EXPECT_EQ(table.getItemInfoColor(id), colour) << id;
}

}  // namespace
}  // namespace cvdata::test
