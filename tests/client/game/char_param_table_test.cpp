// The job parameter table read from real files in a mounted data folder:
// the key ranges, the fixed-point shift of the base columns, later rows
// replacing earlier ones, the binary form preferred, a second load reading
// nothing, cut and oversized files and rows missing attributes.
#include "client/game/core/char_param_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "char_param_writer.h"
#include "client/data/data_folder.h"
#include "zephrin/formula_manager.h"

namespace cvgame::test {
namespace {

// The data folder of the data tables' tests, mounted at "/data/config".
class CharParamTableTest : public cvdata::test::DataFolderTest {
 protected:
  // Calls within one test share the manager and the state, which is what lets a test see how a
  // second load behaves after the first.
  bool load() { return loadCharParamTable(*manager_, state_); }
  // Both are replaced together. A state still marked filled would make the next load return
  // without reading and leave the new manager empty.
  void restart() {
    manager_ = std::make_unique<zephrin::FormulaManager>();
    state_ = {};
  }
  // The salt of the stored row of key (column 1 is 10 + salt), or -1 when
  // the key holds nothing of its own.
  int32_t saltOf(int32_t key) {
    // A key of 1 or more with no row of its own is answered with key 0's row, so getting that same
    // pointer back counts as holding nothing. Keys of 0 and below are taken as they come.
    const zephrin::CharFormulaParam* row = manager_->getCharParam(key);
    if (row == nullptr || (key >= 1 && row == manager_->getCharParam(0))) return -1;
    // JOB_ID is not among the values, so column c sits at values[c - 1] and column 1 at values[0].
    return row->values[0] - 10;
  }
  size_t countPrefix(const std::string& prefix) const {
    size_t n = 0;
    // A search from position 0 can match at the start alone, so a prefix in the middle of a
    // message is not counted.
    for (const std::string& message : log_.messages()) n += message.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::unique_ptr<zephrin::FormulaManager> manager_ = std::make_unique<zephrin::FormulaManager>();
  CharParamLoadState state_;
};

// The first three rows get the keys 5, 0 and -3; the last three have JOB_IDs without a key. Each
// row has its own salt, so a value read back tells which row it came from.
const std::vector<CharParamColumns> kKeyRows = {
    charParamColumns(300000005, 1), charParamColumns(250000000, 2), charParamColumns(100000003, 3),
    charParamColumns(100000000, 4), charParamColumns(200000000, 5), charParamColumns(1, 6)};

TEST(CharParamKeyTest, KeyRangesOfTheJobId) {
  struct Case {
    int32_t job;
    std::optional<int32_t> key;
  };
  // Above 300000000 the key is the job less 300000000. Jobs from 200000001 to 300000000 share key
  // 0, and those from 100000001 to 199999999 get 100000000 less the job, so 100000003 gives -3.
  // The round numbers 100000000 and 200000000 themselves have no key, nor do jobs of 1 and below.
  const Case cases[] = {{300000005, 5},         {300000001, 1},
                        {300000000, 0},         {250000000, 0},
                        {200000001, 0},         {200000000, std::nullopt},
                        {199999999, -99999999}, {100000003, -3},
                        {100000001, -1},        {100000000, std::nullopt},
                        {1, std::nullopt},      {0, std::nullopt},
                        {-5, std::nullopt},     {INT32_MAX, INT32_MAX - 300000000}};
  for (const Case& c : cases) EXPECT_EQ(charParamKey(c.job), c.key) << c.job;
}

TEST(CharParamKeyTest, BaseColumnsShiftRightByEightBits) {
  CharParamColumns columns = charParamColumns(300000001);
  // The shift keeps the sign and rounds down: -1 stays -1 where a division by 256 would give 0,
  // 384 becomes 1 and 255 becomes 0. The same 384 and -1 in the two columns that are not base
  // columns must come through unchanged.
  columns[6] = -1;    // HP_BASE
  columns[12] = 384;  // MP_BASE
  columns[72] = 255;  // HIT_BACK_BASE
  columns[7] = 384;   // HP_STR_FACTOR: not a base column
  columns[5] = -1;    // POINT_PER_LVL
  int32_t raw[kCharParamColumns];
  std::copy(columns.begin(), columns.end(), raw);
  const zephrin::CharFormulaParam row = charParamRow(raw);
  EXPECT_EQ(row.values[5], -1);
  EXPECT_EQ(row.values[11], 1);
  EXPECT_EQ(row.values[71], 0);
  EXPECT_EQ(row.values[6], 384);
  EXPECT_EQ(row.values[4], -1);
  // The total catches a column wrongly added to the base set, which the few values above would not
  // show.
  int bases = 0;
  for (int c = 0; c < kCharParamColumns; ++c) bases += isCharParamBaseColumn(c) ? 1 : 0;
  EXPECT_EQ(bases, 12);
  EXPECT_EQ(charParamColumnName(0), "JOB_ID");
  EXPECT_EQ(charParamColumnName(47), "SPEED_LVL_FACTOR");
  EXPECT_EQ(charParamColumnName(77), "HIT_BACK_LVL_FACTOR");
}

TEST_F(CharParamTableTest, BothFormsStoreTheKeyedRows) {
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "charparam.bin" : "charparam.xml");
    restart();
    // The binary form wins when both are present, so the file of the first pass has to go or the
    // second pass would read it again instead of the XML.
    remove("charparam.bin");
    remove("charparam.xml");
    write(binary ? "charparam.bin" : "charparam.xml",
          binary ? charParamBin(kKeyRows) : charParamXml(kKeyRows));
    log_.clear();
    EXPECT_TRUE(load());
    EXPECT_TRUE(state_.filled);
    EXPECT_EQ(saltOf(5), 1);
    EXPECT_EQ(saltOf(0), 2);
    EXPECT_EQ(saltOf(-3), 3);
    // The skipped JOB_IDs left no key of their own.
    EXPECT_EQ(manager_->getCharParam(-1), nullptr);
    EXPECT_EQ(manager_->getCharParam(1), manager_->getCharParam(0));
    EXPECT_EQ(manager_->getCharParam(100000000), manager_->getCharParam(0));
    // The two forms log different lines, which shows which one was read. The binary's line also
    // names charparam.xml, so the text after "LoadConfig" is what tells them apart.
    EXPECT_EQ(countPrefix(binary ? "LoadConfig charparam.xml(use time:" : "LoadConfig("), 1u);
  }
}

TEST_F(CharParamTableTest, ALaterRowReplacesAndBinaryIsPreferred) {
  // Both records have key 2, with salts 1 and 7; the one later in the file is kept.
  write("charparam.bin",
        charParamBin({charParamColumns(300000002, 1), charParamColumns(300000002, 7)}));
  write("charparam.xml",
        charParamXml({charParamColumns(300000002, 9), charParamColumns(300000003, 9)}));
  EXPECT_TRUE(load());
  EXPECT_EQ(saltOf(2), 7);
  EXPECT_EQ(saltOf(3), -1);  // only in the XML
  EXPECT_EQ(countPrefix("LoadConfig("), 0u);

  // A second call reads nothing, even with other files in place.
  remove("charparam.bin");
  // Salt 9 would show up if this file were read. The filled state stops the load before it touches
  // a file or logs a line.
  write("charparam.xml", charParamXml({charParamColumns(300000002, 9)}));
  log_.clear();
  EXPECT_TRUE(load());
  EXPECT_EQ(saltOf(2), 7);
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(CharParamTableTest, APartialRecordStopsWithTheOverflowLine) {
  std::string bytes = charParamBin({charParamColumns(300000001, 1), charParamColumns(300000002, 2),
                                    charParamColumns(300000003, 3)});
  // That is 724 bytes: two whole records of 312 and 100 bytes of the third. The failed read ends
  // the load without undoing the rows already stored, and the load still succeeds.
  bytes.resize(2 * kCharParamRecordBytes + 100);
  write("charparam.bin", bytes);
  EXPECT_TRUE(load());
  EXPECT_EQ(saltOf(1), 1);
  EXPECT_EQ(saltOf(2), 2);
  EXPECT_EQ(saltOf(3), -1);
  EXPECT_EQ(count("[StreamBuffer::Read] read 312 bytes, overflow.\r\n"), 1u);
}

TEST_F(CharParamTableTest, ALongBinaryIsStoredWholeAcrossItsReads) {
  std::vector<CharParamColumns> rows;
  // Keys run from 1 to 700 and each salt is its key less 1, so a row that was lost, repeated or
  // moved shows as a wrong salt.
  for (int32_t i = 0; i < 700; ++i) rows.push_back(charParamColumns(300000001 + i, i));
  std::string bytes = charParamBin(rows);
  bytes.resize(bytes.size() + 100, '\x7f');
  write("charparam.bin", bytes);
  EXPECT_TRUE(load());
  // The keys include both ends of the file and the neighbours of 256 and 512, where a slip between
  // blocks of that many records would show.
  for (const int32_t key : {1, 255, 256, 257, 512, 513, 700})
    EXPECT_EQ(saltOf(key), key - 1) << key;
  EXPECT_EQ(saltOf(701), -1);
  EXPECT_EQ(count("[StreamBuffer::Read] read 312 bytes, overflow.\r\n"), 1u);
}

TEST_F(CharParamTableTest, XmlColumnsInAnyOrderOrAmongOthersReadTheSame) {
  const CharParamColumns columns = charParamColumns(300000011, 11);
  struct Case {
    const char* layout;
    std::vector<int> order;  // column numbers; -1 an attribute of no column
    const char* missing;     // the column the Info line names, or null
  };
  std::vector<int> fileOrder(kCharParamColumns);
  for (int c = 0; c < kCharParamColumns; ++c) fileOrder[static_cast<size_t>(c)] = c;
  const std::vector<int> reversed(fileOrder.rbegin(), fileOrder.rend());
  std::vector<int> strangerFirst = fileOrder;
  strangerFirst.insert(strangerFirst.begin(), -1);
  std::vector<int> strangerInside = fileOrder;
  strangerInside.insert(strangerInside.begin() + 40, -1);
  // With JOB_ID last, the row's key is not known until its other columns have been read.
  std::vector<int> jobLast(fileOrder.begin() + 1, fileOrder.end());
  jobLast.push_back(0);
  std::vector<int> reversedWithoutMp = reversed;
  // This erases by value, not by position: it drops column number 12 wherever it stands and leaves
  // 77 columns.
  std::erase(reversedWithoutMp, 12);
  const Case cases[] = {{"file order", fileOrder, nullptr},
                        {"reversed", reversed, nullptr},
                        {"a stranger first", strangerFirst, nullptr},
                        {"a stranger inside", strangerInside, nullptr},
                        {"JOB_ID last", jobLast, nullptr},
                        {"reversed without MP_BASE", reversedWithoutMp, "MP_BASE"}};
  int32_t raw[kCharParamColumns];
  std::copy(columns.begin(), columns.end(), raw);
  // The expected row comes from the same conversion the direct test checks, so the cases compare
  // how the attributes are matched to columns and not the shift itself.
  zephrin::CharFormulaParam expected = charParamRow(raw);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    restart();
    std::string xml = "<row";
    for (const int column : c.order)
      xml += column < 0 ? std::string(" STRANGER=\"5\"")
                        : " " + std::string(charParamColumnName(column)) + "=\"" +
                              std::to_string(columns[static_cast<size_t>(column)]) + "\"";
    write("charparam.xml", xml + "/>\n");
    log_.clear();
    EXPECT_TRUE(load());
    const zephrin::CharFormulaParam* stored = manager_->getCharParam(11);
    // No row has key 0 in this test, so a non-null answer is the row's own and not the fallback.
    ASSERT_NE(stored, nullptr);
    expected.values[11] = c.missing != nullptr ? 0 : columns[12] >> 8;
    EXPECT_TRUE(std::equal(std::begin(stored->values), std::end(stored->values),
                           std::begin(expected.values)));
    EXPECT_EQ(countPrefix("[loadCharParamTable]row 1 has no "), c.missing != nullptr ? 1u : 0u);
    if (c.missing != nullptr)
      EXPECT_EQ(count(std::string("[loadCharParamTable]row 1 has no ") + c.missing +
                      ", its missing columns are 0\r\n"),
                1u);
  }
}

TEST_F(CharParamTableTest, ShortBinariesStoreTheirWholeRecordsOnly) {
  // The salts equal the keys of the first two records. The third has JOB_ID 1, which gives no key,
  // so it is read but not stored.
  const std::string three = charParamBin(
      {charParamColumns(300000001, 1), charParamColumns(300000002, 2), charParamColumns(1, 3)});
  struct Case {
    size_t bytes;
    std::vector<int32_t> stored;  // the keys stored, in order
    size_t overflows;
  };
  // An overflow line appears when bytes are left over after the last whole record: 316 bytes are
  // one record and 4 over, giving one line, while 0, 312 and 936 bytes end evenly and give none.
  const Case cases[] = {
      {0, {}, 0},
      {1, {}, 1},
      {kCharParamRecordBytes - 1, {}, 1},
      {kCharParamRecordBytes, {1}, 0},
      {kCharParamRecordBytes + 4, {1}, 1},
      // The last whole record's JOB_ID has no key: fewer rows than records.
      {3 * kCharParamRecordBytes, {1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    restart();
    write("charparam.bin", three.substr(0, c.bytes));
    log_.clear();
    EXPECT_TRUE(load());
    // The result and the filled mark differ: a binary that stores no row still loads with success
    // but leaves the state unfilled.
    EXPECT_EQ(state_.filled, !c.stored.empty());
    for (const int32_t key : {1, 2}) {
      const bool expected = std::find(c.stored.begin(), c.stored.end(), key) != c.stored.end();
      EXPECT_EQ(saltOf(key), expected ? key : -1) << key;
    }
    EXPECT_EQ(count("[StreamBuffer::Read] read 312 bytes, overflow.\r\n"), c.overflows);
    EXPECT_EQ(countPrefix("LoadConfig charparam.xml(use time:"), 1u);
  }
}

TEST_F(CharParamTableTest, ABadRowInTheXml) {
  const std::string good = charParamXml({charParamColumns(300000001, 1)});
  std::string lettered = charParamXml({charParamColumns(300000002, 2)});
  // The offset 9 skips the name, the equals sign and the opening quote. The value of MP_BASE here
  // is 12 * 10 + 2 = 122, so replacing three characters covers it exactly.
  lettered.replace(lettered.find("MP_BASE=\"") + 9, 3, "1x2");
  std::string twice = charParamXml({charParamColumns(300000003, 3)});
  // The first "/>" closes the row, so the second HP_BASE lands inside the same element, which XML
  // does not allow.
  twice.insert(twice.find("/>"), " HP_BASE=\"5\"");
  struct Case {
    const char* name;
    std::string text;
    int32_t salt2;  // the salt of key 2, or -1 for none
    bool stored;    // whether any row is stored
  };
  // Each text begins with a good row, which shows whether rows are stored as they are met or only
  // once the whole text has parsed. Joining two written texts also puts a second XML declaration
  // in the middle, and the first case shows that the load accepts it.
  const Case cases[] = {
      // A value that is not wholly a number keeps its leading digits.
      {"letters in a value", good + lettered, 2, true},
      // A text that does not parse loads no row, not even those before.
      {"a row cut off", good + "<row JOB_ID=\"300000002\" STR_GROW", -1, false},
      {"an attribute twice", good + twice, -1, false},
      {"an unclosed element", good + "<row JOB_ID=\"300000002\">", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    write("charparam.xml", c.text);
    log_.clear();
    EXPECT_TRUE(load());
    EXPECT_EQ(state_.filled, c.stored);
    EXPECT_EQ(saltOf(1), c.stored ? 1 : -1);
    EXPECT_EQ(saltOf(2), c.salt2);
    // "1x2" is read as 1, and the base shift then turns it into 0.
    if (c.salt2 >= 0) EXPECT_EQ(manager_->getCharParam(2)->values[11], 1 >> 8);
    EXPECT_EQ(countPrefix("LoadConfig("), 1u);
  }
}

TEST_F(CharParamTableTest, NoFileFailsWithTheTablesOwnName) {
  // With neither form in the folder the load returns false, unlike a file that is present but
  // holds no usable row.
  EXPECT_FALSE(load());
  EXPECT_FALSE(state_.filled);
  EXPECT_EQ(count("[loadCharParamTable]Create failed, open charparam.xml failed\n"), 1u);
  EXPECT_EQ(countPrefix("[ItemDBClient::loadItemInfo]"), 0u);
}

TEST_F(CharParamTableTest, AnOversizedBinaryIsRefusedAndTheXmlRead) {
  // One byte past the limit is enough. The refusal is logged and the load goes on to the XML
  // instead of failing.
  std::string big(kMaxCharParamFileBytes + 1, '\0');
  write("charparam.bin", big);
  write("charparam.xml", charParamXml({charParamColumns(300000004, 4)}));
  EXPECT_TRUE(load());
  EXPECT_EQ(saltOf(4), 4);
  EXPECT_EQ(countPrefix("[loadCharParamTable]/data/config/charparam.bin holds"), 1u);
  EXPECT_EQ(countPrefix("LoadConfig("), 1u);
}

TEST_F(CharParamTableTest, XmlWithoutRowsOrMalformedLoadsNothingButSucceeds) {
  for (const char* text :
       {"<?xml version=\"1.0\"?>\n<root><other/></root>\n", "<row JOB_ID=\"3", ""}) {
    SCOPED_TRACE(text);
    state_ = {};
    write("charparam.xml", text);
    log_.clear();
    EXPECT_TRUE(load());
    EXPECT_FALSE(state_.filled);
    EXPECT_EQ(countPrefix("LoadConfig("), 1u);
  }
  // Not filled: the next call reads again.
  write("charparam.xml", charParamXml({charParamColumns(300000006, 6)}));
  // A load that stored nothing does not block later ones, so a file put right afterwards is still
  // picked up.
  EXPECT_TRUE(load());
  EXPECT_EQ(saltOf(6), 6);
}

TEST_F(CharParamTableTest, AMissingAttributeIsZeroWithOneLinePerRow) {
  CharParamColumns row = charParamColumns(300000007, 7);
  // The first two rows lack column 12 and the third has nothing but its JOB_ID, so it is stored
  // under key 9 with 77 zeros.
  write("charparam.xml",
        charParamXml({row, charParamColumns(300000008, 8)}, 12) + "<row JOB_ID=\"300000009\"/>\n");
  EXPECT_TRUE(load());
  const zephrin::CharFormulaParam* stored = manager_->getCharParam(7);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->values[11], 0);        // MP_BASE, left out
  EXPECT_EQ(stored->values[12], 130 + 7);  // MP_STR_FACTOR
  const zephrin::CharFormulaParam* bare = manager_->getCharParam(9);
  ASSERT_NE(bare, nullptr);
  for (int v : bare->values) EXPECT_EQ(v, 0);
  EXPECT_EQ(count("[loadCharParamTable]row 1 has no MP_BASE, its missing columns are 0\r\n"), 1u);
  EXPECT_EQ(count("[loadCharParamTable]row 2 has no MP_BASE, its missing columns are 0\r\n"), 1u);
  // Rows are numbered from 1. This one lacks 77 attributes, yet it gets a single line that names
  // one of them.
  EXPECT_EQ(count("[loadCharParamTable]row 3 has no STR_GROW_RATE, its missing columns are 0\r\n"),
            1u);
}

}  // namespace
}  // namespace cvgame::test
