// Data tables over files the XML reader stops in or refuses: nothing of
// such a file reaches a table, and the table reads the file again once it
// is mended.
#include <gtest/gtest.h>

#include <string>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "data_folder.h"
#include "support/nested_xml.h"

namespace cvdata::test {
namespace {

// The text cut inside its last element: the reader has built everything
// before it when it stops.
std::string cutInLastElement(const std::string& whole) {
  return whole.substr(0, whole.rfind("/>"));
}

class BrokenTablesTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    StringRes::instance().clearStrings();
  }
  size_t errorsNaming(const std::string& file) const {
    size_t n = 0;
    for (const std::string& line : log_.errorMessages())
      if (line.find(file) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(BrokenTablesTest, ABrokenStringTableAnswersNoStringUntilItIsMended) {
  const std::string strings = dataXml({stringEntry("FIRST", "first"), stringEntry("LAST", "last")});
  write("stringres.xml", cutInLastElement(strings));
  StringRes table;
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(table.getString("FIRST"), "Can't find string: FIRST");
  EXPECT_TRUE(table.entries().empty());
  EXPECT_EQ(errorsNaming("[LoadXML]/data/config/stringres.xml: "), 1u);  // once, not per lookup
  EXPECT_EQ(count("stringres.xml Invalid"), 1u);

  write("stringres.xml", strings);
  EXPECT_STREQ(table.getString("FIRST"), "first");
  EXPECT_STREQ(table.getString("LAST"), "last");
}

TEST_F(BrokenTablesTest, ADeeplyNestedStringTableIsRefusedOnceWithoutReading) {
  std::string strings = dataXml({stringEntry("FIRST", "first")});
  strings.insert(strings.find("<root>") + 6, orvix::test::NestedXml(100000));
  write("stringres.xml", strings);
  StringRes table;
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(table.getString("FIRST"), "Can't find string: FIRST");
  EXPECT_EQ(log_.errorMessages(),
            std::vector<std::string>{
                "[XML]/data/config/stringres.xml nests deeper than 256 levels; not read.\r\n"});
}

TEST_F(BrokenTablesTest, ABrokenSecondItemLeavesTheItemTableEmptyAndReadAgain) {
  write("stringres.xml", dataXml({stringEntry("NAME_NULL", "(none)")}));
  const std::string items = dataXml({{"item", {{"id", "1"}}}, {"item", {{"id", "2"}}}});
  write("item.xml", cutInLastElement(items));
  ItemDBClient table;
  EXPECT_EQ(table.getItemInfo(1)->nID, 0u);
  EXPECT_EQ(table.getItemInfo(2)->nID, 0u);
  EXPECT_EQ(errorsNaming("[LoadXML]/data/config/item.xml: "), 1u);

  write("item.xml", items);
  EXPECT_EQ(table.getItemInfo(1)->nID, 1u);
  EXPECT_EQ(table.getItemInfo(2)->nID, 2u);
}

}  // namespace
}  // namespace cvdata::test
