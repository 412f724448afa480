// The skill table over generated skillbase.bin and skillbase.xml files:
// every field of both forms, the binary form first, cut and refused files
// with their lines, and the default record for what the table lacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/data/skill_table.h"
#include "data_folder.h"

namespace cvdata::test {
namespace {

// One binary record: the skill's id, level, name and description, and the
// 86-byte block of the fields from the type to the icon.
struct BinSkill {
  // Skill records are built byte by byte or as XML, written to the data folder and read back
  // through the shared skill table. A lookup loads an empty table, trying the binary file first
  // and the XML only when there is no binary one, and then answers by id and level. Whatever is
  // not found gives the default record, never a null pointer. The table is a singleton, so every
  // test, and every case within the last one, starts by replacing it with an empty one.
  uint16_t id = 0;
  uint8_t level = 0;
  std::string name;
  // Offsets used with this block count from its own start, not from the start of the record,
  // because the name before it varies in length. Bytes that no test sets stay zero.
  uint8_t block[SkillTable::kFixedBlockBytes] = {};
  std::string desc;
};

// The low byte goes first: 0x1234 is written as 34 12.
void putU16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Name and description each follow a 16-bit length, so a record has no fixed size. With both texts
// empty it takes 2 + 1 + 2 + 86 + 2 = 93 bytes.
std::string skillBin(const std::vector<BinSkill>& skills) {
  std::string out;
  for (const BinSkill& skill : skills) {
    putU16(out, skill.id);
    out += static_cast<char>(skill.level);
    putU16(out, static_cast<uint16_t>(skill.name.size()));
    out += skill.name;
    out.append(reinterpret_cast<const char*>(skill.block), sizeof skill.block);
    putU16(out, static_cast<uint16_t>(skill.desc.size()));
    out += skill.desc;
  }
  return out;
}

// Writes the lowest byte first: 0x2201 at offset 1 with width 2 puts 01 at 1 and 22 at 2. There is
// no bounds check, so at + width must not exceed the block size; the last field used here ends
// exactly there, at 82 + 4 = 86.
void putBlock(BinSkill& skill, size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) skill.block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A record with a different value in every field of the block.
BinSkill everyBinField() {
  BinSkill skill;
  skill.id = 0x1234;
  skill.level = 7;
  skill.name = "Firestorm";
  skill.desc = "burns";
  // Most wide values have differing bytes, so a field read at a shifted offset, in the wrong width
  // or in the wrong byte order fails its comparison. Offsets 21 to 23 have no entry and stay zero.
  const struct {
    size_t at;
    uint64_t value;
    int width;
  } fields[] = {{0, 0x11, 1},        {1, 0x2201, 2},      {3, 0x3302, 2},      {5, 1, 1},
                {6, 2, 1},           {7, 3, 1},           {8, 40, 4},          {12, 0x41424344, 4},
                {16, 0x45464748, 4}, {20, 0x49, 1},       {24, 4, 1},          {25, 0x51525354, 4},
                {29, 0x61626364, 4}, {33, 0x71727374, 4}, {37, 5001, 4},       {41, 0x8182, 2},
                {43, 0x8384, 2},     {45, 0x0A0B0C0D, 4}, {49, 0x9A, 1},       {50, 0x9B9C, 2},
                {52, 16, 2},         {54, 17, 2},         {56, 34, 2},         {58, 100, 4},
                {62, 200, 4},        {66, 300, 4},        {70, 0xFFFFFFFF, 4}, {74, 2, 4},
                {78, 3, 4},          {82, 104, 4}};
  for (const auto& field : fields) putBlock(skill, field.at, field.value, field.width);
  return skill;
}

// The root is named "skills" here instead of the helper's default, since the table rejects a file
// with another root.
std::string skillXml(const std::vector<Attributes>& skills) {
  std::vector<XmlElement> elements;
  for (const Attributes& attributes : skills) elements.push_back({"skill", attributes});
  return dataXml(elements, "skills");
}

class SkillTableTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // Records left by an earlier test would stop the lookup from loading this test's files.
    SkillTable::instance() = SkillTable();
  }
  void TearDown() override {
    // The records are dropped before the base class ends its part, so nothing read from this
    // test's folder stays in the singleton.
    SkillTable::instance() = SkillTable();
    DataFolderTest::TearDown();
  }
  // The table's own Error lines (the file system writes its own for a
  // file it cannot open).
  std::vector<std::string> errors() const {
    std::vector<std::string> own;
    // rfind with position 0 matches only at the start of the line, so a line that merely contains
    // "Open " further on is still kept.
    for (const std::string& line : log_.errorMessages())
      if (line.rfind("Open ", 0) != 0) own.push_back(line);
    return own;
  }
};

TEST_F(SkillTableTest, TheBinaryFormFillsEveryFieldAndWinsOverTheXml) {
  // The second record has the same id and another level; both must survive, which shows that the
  // level is part of the key.
  BinSkill second;
  second.id = 0x1234;
  second.level = 8;
  second.name = std::string(40, 'n');  // kept as its first 30 bytes
  write("skillbase.bin", skillBin({everyBinField(), second}));
  write("skillbase.xml", skillXml({{{"id", "9"}, {"level", "1"}, {"icon", "5"}}}));
  SkillTable& table = SkillTable::instance();
  const SkillInfoClient* skill = table.GetSkillInfoClient(0x1234, 7);
  // A missing skill also returns a valid pointer, so this check, and not one for null, tells
  // whether the record was found.
  ASSERT_FALSE(table.isDefault(skill));
  EXPECT_EQ(+skill->_wID, 0x1234);
  EXPECT_EQ(skill->_cLevel, 7);
  EXPECT_STREQ(skill->name, "Firestorm");
  EXPECT_EQ(skill->_cType, 0x11);
  EXPECT_EQ(+skill->_wProperty, 0x2201);
  EXPECT_EQ(skill->resource(), 0x3302);
  // These accessors count from 1, and the file was given the kinds 1, 2 and 3 in that order, so
  // each kind equals its index.
  for (int index = 1; index <= 3; ++index) EXPECT_EQ(skill->learnLimit(index), index);
  EXPECT_EQ(skill->learnLimitParameter(1), 40u);
  EXPECT_EQ(skill->learnLimitParameter(2), 0x41424344u);
  EXPECT_EQ(skill->learnLimitParameter(3), 0x45464748u);
  EXPECT_EQ(skill->reserved0[17], 0x49) << "the reserved bytes are carried";
  EXPECT_EQ(skill->_cNeedSituation, 4);
  EXPECT_EQ(+skill->_nTargetSort, 0x51525354u);
  EXPECT_EQ(+skill->_wNeedTarget, 0x61626364u);
  EXPECT_EQ(skill->needWeapon(), 0x71727374u);
  EXPECT_EQ(+skill->_nUseItem, 5001);
  EXPECT_EQ(+skill->_wUseMP, 0x8182);
  EXPECT_EQ(+skill->_wUseRage, 0x8384);
  EXPECT_EQ(+skill->_nSpeed, 0x0A0B0C0D);
  EXPECT_EQ(skill->_cRange, 0x9A);
  EXPECT_EQ(+skill->_wRate, 0x9B9C);
  const uint16_t functions[3] = {16, 17, 34};
  // The first y value was written as 0xFFFFFFFF and reads as -1, because the values are signed
  // 32-bit numbers.
  const int32_t xs[3] = {100, 200, 300}, ys[3] = {-1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(+skill->func[i], functions[i]) << i;
    EXPECT_EQ(+skill->valueX[i], xs[i]) << i;
    EXPECT_EQ(+skill->valueY[i], ys[i]) << i;
  }
  EXPECT_EQ(skill->_nIcon, 104);
  EXPECT_EQ(skill->_sDesc, "burns");
  // The file holds all 40 bytes and their length; the reader has to step over the full 40, not the
  // 30 it keeps, to find the block behind them.
  EXPECT_EQ(std::string(table.GetSkillInfoClient(0x1234, 8)->name), std::string(30, 'n'));
  EXPECT_TRUE(table.isDefault(table.GetSkillInfoClient(9, 1))) << "the XML form is not read";
  // Skill 9 from the XML would have made this three.
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(SkillTableTest, TheXmlFormReadsItsAttributesInTheFieldsWidths) {
  write("skillbase.xml", skillXml({{{"id", "1001"},
                                    {"level", "1"},
                                    {"name", std::string(40, 'x')},
                                    {"type", "2"},
                                    {"property", "65537"},  // cut to the u16: 1
                                    {"res", "12"},
                                    {"learnlimit1", "1"},
                                    {"learnlimitpara1", "30"},
                                    {"learnlimitpara2", "99"},  // without its kind: not read
                                    {"needsituation", "3"},
                                    {"targetsort", "-1"},
                                    {"needtarget", "6"},
                                    {"needweapon", "8"},
                                    {"useitem", "5001"},
                                    {"useMP", "5"},
                                    {"userage", "6"},
                                    {"speed", "-7"},
                                    {"range", "9"},
                                    {"rate", "10"},
                                    {"func1", "16"},
                                    {"valuex1", "20"},
                                    {"valuey1", "21"},
                                    {"valuex2", "30"},  // without func2: not read
                                    {"icon", "101"},
                                    {"desc", "hot"}},
                                   {{"id", "1001"}, {"level", "2"}, {"name", "Old"}},
                                   {{"id", "1001"}, {"level", "2"}, {"name", "New"}}}));
  SkillTable& table = SkillTable::instance();
  const SkillInfoClient* skill = table.GetSkillInfoClient(1001, 1);
  ASSERT_FALSE(table.isDefault(skill));
  EXPECT_EQ(std::string(skill->name), std::string(30, 'x'));
  EXPECT_EQ(skill->_cType, 2);
  EXPECT_EQ(+skill->_wProperty, 1);
  EXPECT_EQ(skill->resource(), 12);
  EXPECT_EQ(skill->learnLimit(1), 1);
  EXPECT_EQ(skill->learnLimitParameter(1), 30u);
  // A parameter counts only together with its kind: learnlimitpara2 is 99 in the file, but
  // learnlimit2 is absent.
  EXPECT_EQ(skill->learnLimitParameter(2), 0u);
  EXPECT_EQ(skill->_cNeedSituation, 3);
  // The field is unsigned, so -1 becomes the value with all 32 bits set.
  EXPECT_EQ(+skill->_nTargetSort, 0xFFFFFFFFu);
  EXPECT_EQ(+skill->_wNeedTarget, 6u);
  EXPECT_EQ(skill->needWeapon(), 8u);
  EXPECT_EQ(+skill->_nUseItem, 5001);
  EXPECT_EQ(+skill->_wUseMP, 5);
  EXPECT_EQ(+skill->_wUseRage, 6);
  EXPECT_EQ(+skill->_nSpeed, -7);
  EXPECT_EQ(skill->_cRange, 9);
  EXPECT_EQ(+skill->_wRate, 10);
  EXPECT_EQ(+skill->func[0], 16);
  EXPECT_EQ(+skill->valueX[0], 20);
  EXPECT_EQ(+skill->valueY[0], 21);
  EXPECT_EQ(+skill->valueX[1], 0);
  // The XML form has no third function and no reserved bytes.
  EXPECT_EQ(+skill->func[2], 0);
  EXPECT_EQ(skill->reserved0[17], 0);
  EXPECT_EQ(skill->_nIcon, 101);
  EXPECT_EQ(skill->_sDesc, "hot");
  EXPECT_STREQ(table.GetSkillInfoClient(1001, 2)->name, "New") << "the later record wins";
  // There is no binary file in this test, and falling back to the XML adds no error line of the
  // table's own.
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

// What the table lacks is the default record, never nothing; a lookup of
// an empty table loads again.
TEST_F(SkillTableTest, MissingSkillsLevelsAndFilesGiveTheDefaultRecord) {
  SkillTable& table = SkillTable::instance();
  const SkillInfoClient* none = table.GetSkillInfoClient(1, 1);
  // Callers may read the result without a null check, even when no file could be opened.
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(table.isDefault(none));
  EXPECT_STREQ(none->name, "NoSkill");
  EXPECT_EQ(+none->_wID, 0);
  EXPECT_EQ(none->_nIcon, 0);
  // The last three bytes are the UTF-8 form of the full-width exclamation mark.
  EXPECT_EQ(none->_sDesc, "\\cFF0000Can not find this skill info\xEF\xBC\x81");
  // The second failing lookup must not add another line to the log, as the next check shows.
  table.GetSkillInfoClient(1, 1);
  EXPECT_EQ(errors(), (std::vector<std::string>{"[loadSkillFromXml]open /data/config/skillbase.xml "
                                                "failed\r\n"}))
      << "once until a read succeeds";
  // The file appears after two failed loads, and the same table object must still pick it up.
  write("skillbase.xml", skillXml({{{"id", "1"}, {"level", "1"}, {"icon", "3"}}}));
  EXPECT_EQ(table.GetSkillInfoClient(1, 1)->_nIcon, 3) << "an empty table loads again";
  // Once a record is loaded, a known skill at an unknown level and an unknown skill both give the
  // default record.
  EXPECT_TRUE(table.isDefault(table.GetSkillInfoClient(1, 2)));
  EXPECT_TRUE(table.isDefault(table.GetSkillInfoClient(2, 1)));
}

// (files) -> (records kept, Error lines)
TEST_F(SkillTableTest, CutAndRefusedFilesKeepWhatCameBeforeAndSayWhy) {
  // Both records use the three-byte name "One" and no description, so each takes 96 bytes and the
  // whole file 192.
  BinSkill first;
  first.id = 1;
  first.level = 1;
  first.name = "One";
  BinSkill second = first;
  second.id = 2;
  const std::string whole = skillBin({first, second});
  // Half the file is byte 96, where the second record begins. The error line names the start of
  // the unfinished record, not the byte at which the data ran out.
  const std::string half = std::to_string(whole.size() / 2);
  const std::string cut = "[CDlgSkill::loadSkillFromBin]skillbase.bin ends inside the record at ";
  const std::string noRoot =
      "[CDlgSkill::LoadSkillBaseInfo]</data/config/skillbase.xml> is invalid, no root <skills>\r\n";
  // The cuts hit different parts. 96 + 6 = 102 bytes leave the second record its five bytes of id,
  // level and name length and one letter of the name. One byte less than the whole file splits the
  // last length field, and 4 bytes end inside the first record's head. A single stray byte after
  // whole records is not reported.
  const struct {
    const char* name;
    // An empty text cannot stand for a missing binary file, because a present but empty one is a
    // case of its own: it yields no records and still keeps the XML from being read.
    bool hasBin;
    std::string bin;
    std::string xml;  // empty: no XML file
    size_t kept;
    std::vector<std::string> errorLines;
  } cases[] = {
      {"a whole file", true, whole, "", 2, {}},
      {"one stray byte at the end", true, whole + "x", "", 2, {}},
      {"cut in the second record's name",
       true,
       whole.substr(0, whole.size() / 2 + 6),
       "",
       1,
       {cut + "byte " + half + "\r\n"}},
      {"cut in the second record's description length",
       true,
       whole.substr(0, whole.size() - 1),
       "",
       1,
       {cut + "byte " + half + "\r\n"}},
      {"cut in the first record's head", true, whole.substr(0, 4), "", 0, {cut + "byte 0\r\n"}},
      {"a readable empty binary file, the XML not read",
       true,
       "",
       skillXml({{{"id", "1"}, {"level", "1"}}}),
       0,
       {}},
      {"an XML file of another root", false, "", dataXml({{"skill", {{"id", "1"}}}}), 0, {noRoot}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A table that holds records does not load again, so without this reset a case would see the
    // records of the one before.
    SkillTable::instance() = SkillTable();
    // A binary file left from the previous case would win over this case's XML.
    remove("skillbase.bin");
    remove("skillbase.xml");
    if (c.hasBin) write("skillbase.bin", c.bin);
    if (!c.xml.empty()) write("skillbase.xml", c.xml);
    // Lines from earlier cases are removed before the lookup that loads, so the comparison covers
    // this load alone.
    log_.clear();
    SkillTable& table = SkillTable::instance();
    // In each case that keeps any record, skill 1 at level 1 is among them, so the default comes
    // back exactly when nothing was kept.
    EXPECT_EQ(table.isDefault(table.GetSkillInfoClient(1, 1)), c.kept == 0);
    EXPECT_EQ(table.size(), c.kept);
    EXPECT_EQ(errors(), c.errorLines);
  }
}

}  // namespace
}  // namespace cvdata::test
