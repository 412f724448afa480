// The skill and buff tables over generated files in the configuration
// folder: every field of both binary forms at its offset, copies cut at
// every byte, the XML forms' dependent attributes, the binary form first,
// the default records, the loads that lookups do not repeat, and the next
// level.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "client/dialogs/character/skill_table_writer.h"
#include "client/dialogs/character/skill_tables.h"
#include "client/dialogs/skills/skill_files_fixture.h"

namespace client::dialogs::test {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A file of one root element with one child element per attribute list.
std::string xmlFile(const std::string& root, const std::string& child,
                    const std::vector<Attributes>& children) {
  // xmlFile("root", "buff", {{{"id", "9"}}}) gives a <root> element holding the line <buff
  // id="9"/>. Values are pasted in unescaped, so they must not hold a quote, an ampersand or a <.
  std::string text = "<" + root + ">\n";
  for (const Attributes& attributes : children) {
    text += "  <" + child;
    for (const auto& [name, value] : attributes) text += " " + name + "=\"" + value + "\"";
    text += "/>\n";
  }
  return text + "</" + root + ">\n";
}

void setName(SkillInfoClient& record, const std::string& name) {
  // copy() writes no terminator. Clearing the whole field first ends the name, which takes at most
  // one byte less than the field, and leaves no stray bytes behind it.
  std::memset(record.name, 0, sizeof record.name);
  name.copy(record.name, sizeof record.name - 1);
}

// A skill with a different value in every field.
SkillInfoClient everySkillField(uint16_t id, uint8_t level) {
  // Most of the wider values have a different number in each byte, so a field written at the wrong
  // offset or in the wrong byte order can't give the expected value by chance: 0x2201 has to lie
  // in the file as 01 22.
  SkillInfoClient record;
  record._wID = id;
  record._cLevel = level;
  setName(record, "Firestorm");
  record._cType = 0x11;
  record._wProperty = 0x2201;
  record.setResource(0x3302);
  record.setLearnLimit(0, 1, 40);
  record.setLearnLimit(1, 2, 0x41424344);
  record.setLearnLimit(2, 3, 0x45464748);
  // setResource and setLearnLimit fill the first 17 bytes of reserved0: 2 for the resource, 3 for
  // the kinds and 3 * 4 for the parameters. Only bytes 17 to 20 are left to set here.
  for (int i = 17; i < 21; ++i) record.reserved0[i] = static_cast<uint8_t>(0x49 + i);
  record._cNeedSituation = 4;
  record._nTargetSort = 0x51525354;
  record._wNeedTarget = 0x61626364;
  // needWeapon() reads these four bytes with the lowest first, so 0x71, 0x72, 0x73, 0x74 come back
  // as 0x74737271.
  for (int i = 0; i < 4; ++i) record.reserved1[i] = static_cast<uint8_t>(0x71 + i);
  record._nUseItem = 5001;
  record._wUseMP = 0x8182;
  record._wUseRage = 0x8384;
  record._nSpeed = 0x0A0B0C0D;
  record._cRange = 0x9A;
  record._wRate = 0x9B9C;
  const uint16_t functions[3] = {16, 17, 34};
  const int32_t x[3] = {100, 200, 300};
  const int32_t y[3] = {-1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    record.func[i] = functions[i];
    record.valueX[i] = x[i];
    record.valueY[i] = y[i];
  }
  record._nIcon = 3001;
  // \\c is one backslash and a c in the text, which makes 17 characters; the layout test counts on
  // that length.
  record._sDesc = "burns \\cFF0000red";
  return record;
}

BuffInfoClient everyBuffField(uint32_t id) {
  BuffInfoClient record;
  record._nID = id;
  record._cType = 2;
  record._cLevel = 3;
  record._cStackMax = 5;
  for (int i = 0; i < 3; ++i) {
    // Gives 0x0101, 0x0202 and 0x0303. The values below differ in their lowest byte only, enough
    // to tell the three places of each array apart.
    record.func[i] = static_cast<uint16_t>(0x0101 * (i + 1));
    record.valueX[i] = 0x10203040u + static_cast<uint32_t>(i);
    record.valueY[i] = 0xF0E0D0C0u + static_cast<uint32_t>(i);
  }
  record._nIcon = 4001;
  record._nFx_Init_Pos = 7;
  record._nFx_Hold_Pos = 8;
  record._sName = "Haste";
  record._sDesc = "faster";
  record._sFx_Init = "fx_haste_on";
  // Left empty between two filled texts, so the file must still hold its length of 0 for the next
  // text to be found.
  record._sFx_Hold = "";
  record._sSound_Init = "haste.wav";
  return record;
}

// The records are appended back to back, with no count and no separator, so a reader finds the
// next one only by reading the current one to its end. The check is an EXPECT because an ASSERT
// can't be used in a function that returns a value.
std::string skillBytes(const std::vector<SkillInfoClient>& records) {
  std::string out;
  for (const SkillInfoClient& record : records) EXPECT_TRUE(AppendSkillRecord(record, out));
  return out;
}

std::string buffBytes(const std::vector<BuffInfoClient>& records) {
  std::string out;
  for (const BuffInfoClient& record : records) EXPECT_TRUE(AppendBuffRecord(record, out));
  return out;
}

// Reads width bytes with the lowest first: 34 12 gives 0x34 | 0x12 << 8 = 0x1234. The inner cast
// to uint8_t keeps a byte above 0x7F from being extended with its sign where char is signed. The
// caller must keep at + width within the string.
uint64_t readAt(const std::string& bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i)
    value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

using SkillTablesTest = SkillFilesTest;

TEST_F(SkillTablesTest, TheSkillRecordsBytesHoldEachFieldAtItsOffset) {
  const std::string bytes = skillBytes({everySkillField(0x1234, 7)});
  // The fields of fixed size begin after the id (2 bytes), the level (1), the name's length (2)
  // and the 9 characters of the name, here at byte 14. A longer name moves them all.
  const size_t block = 5 + std::strlen("Firestorm");
  // The offsets are written out by hand, so the writer is not checked against itself. The arrays
  // lie one after the other and not grouped by function: three functions from 52, three valueX
  // from 58, three valueY from 70, then the icon at 82. The valueY of -1 reads back as 0xFFFFFFFF
  // because readAt() knows no sign.
  const struct {
    size_t at;
    int width;
    uint64_t value;
  } fields[] = {{0, 2, 0x1234},
                {2, 1, 7},
                {3, 2, 9},
                {block + 0, 1, 0x11},
                {block + 1, 2, 0x2201},
                {block + 3, 2, 0x3302},
                {block + 5, 1, 1},
                {block + 7, 1, 3},
                {block + 8, 4, 40},
                {block + 16, 4, 0x45464748},
                {block + 24, 1, 4},
                {block + 25, 4, 0x51525354},
                {block + 29, 4, 0x61626364},
                {block + 33, 4, 0x74737271},
                {block + 37, 4, 5001},
                {block + 41, 2, 0x8182},
                {block + 43, 2, 0x8384},
                {block + 45, 4, 0x0A0B0C0D},
                {block + 49, 1, 0x9A},
                {block + 50, 2, 0x9B9C},
                {block + 52, 2, 16},
                {block + 56, 2, 34},
                {block + 58, 4, 100},
                {block + 66, 4, 300},
                {block + 70, 4, 0xFFFFFFFF},
                {block + 78, 4, 3},
                {block + 82, 4, 3001},
                {block + 86, 2, 17}};
  for (const auto& field : fields)
    EXPECT_EQ(readAt(bytes, field.at, field.width), field.value) << "byte " << field.at;
  // 14 bytes up to block, 86 of fixed fields, 2 for the description's length and its 17
  // characters: 119 in all.
  EXPECT_EQ(bytes.size(), block + 86 + 2 + 17);
}

TEST_F(SkillTablesTest, TheBuffRecordsBytesHoldEachFieldAtItsOffset) {
  const std::string bytes = buffBytes({everyBuffField(0xA1B2C3D4)});
  // The fixed part takes 43 bytes, then five texts follow, each after a length of 2 bytes. "Haste"
  // starts at 43 + 2 and ends at 50, where the length of "faster" stands. The empty hold effect
  // takes only its length at 71, so the sound's length follows at 73.
  const struct {
    size_t at;
    int width;
    uint64_t value;
  } fields[] = {{0, 4, 0xA1B2C3D4},  {4, 1, 2},       {5, 1, 3},           {6, 1, 5},
                {7, 2, 0x0101},      {11, 2, 0x0303}, {13, 4, 0x10203040}, {25, 4, 0xF0E0D0C0},
                {33, 4, 0xF0E0D0C2}, {37, 4, 4001},   {41, 1, 7},          {42, 1, 8},
                {43, 2, 5},          {50, 2, 6},      {58, 2, 11},         {71, 2, 0},
                {73, 2, 9}};
  for (const auto& field : fields)
    EXPECT_EQ(readAt(bytes, field.at, field.width), field.value) << "byte " << field.at;
  EXPECT_EQ(bytes.size(), 43u + 2 + 5 + 2 + 6 + 2 + 11 + 2 + 0 + 2 + 9);
}

TEST_F(SkillTablesTest, OnlyTheBinaryFormIsReadWhenBothFormsAreThere) {
  const SkillInfoClient longName = everySkillField(0x1234, 8);
  const std::string forty(40, 'n');
  write("skillbase.bin", [&] {
    std::string bytes = skillBytes({everySkillField(0x1234, 7)});
    // The writer keeps names to the record's room; a file may hold more.
    std::string named = skillBytes({longName});
    // Byte 3 holds the name's length and the 9 characters of "Firestorm"; both give way to the
    // length 40 (0x28) and forty letters. The literal needs its explicit size of 2, since the
    // string would otherwise end before the zero byte.
    named.replace(3, 2 + 9, std::string("\x28\x00", 2) + forty);
    return bytes + named;
  }());
  // Skill 9 exists only here, so finding it would show that the XML form was read after all.
  write("skillbase.xml", xmlFile("skills", "skill", {{{"id", "9"}, {"level", "1"}}}));
  SkillTables tables;
  // Nothing has been loaded up to here: the first lookup loads the table, and later ones use what
  // it left.
  const SkillInfoClient* skill = tables.skill(0x1234, 7);
  EXPECT_TRUE(SameSkillRecord(*skill, everySkillField(0x1234, 7)));
  EXPECT_EQ(skill->resource(), 0x3302);
  EXPECT_EQ(skill->learnLimitKind(2), 3);
  EXPECT_EQ(skill->learnLimitParameter(1), 0x41424344u);
  EXPECT_EQ(skill->needWeapon(), 0x74737271u);
  EXPECT_EQ(opens(), 1) << "the XML form is never opened";
  EXPECT_TRUE(tables.isDefault(tables.skill(9, 1)));
  // The record keeps 30 of the forty letters, but the reader has to step over all forty in the
  // file, or the fields behind the name would be read from the wrong place.
  EXPECT_EQ(std::string(tables.skill(0x1234, 8)->name), std::string(30, 'n'));
  EXPECT_EQ(tables.skill(0x1234, 8)->_nIcon, 3001) << "the fields after a long name";
}

// Cut at every byte, so at every field boundary: the first record stays
// once it is whole; fewer bytes than a record's id end the file quietly,
// more are a record cut short, named with its offset.
TEST_F(SkillTablesTest, ABinaryFileCutAtAnyByteKeepsTheRecordsBeforeTheCut) {
  // Member function pointers and lambdas without captures let one loop drive both tables. idBytes
  // is the width of the id that opens a record: 2 bytes for a skill, 4 for a buff.
  const struct {
    const char* file;
    const char* loader;
    std::string first;
    std::string second;
    size_t idBytes;
    bool (SkillTables::*load)(const std::string&);
    size_t (*records)(const SkillTables&);
  } cases[] = {
      {"skillbase.bin", "loadSkillFromBin", skillBytes({everySkillField(1, 1)}),
       skillBytes({everySkillField(2, 1)}), 2, &SkillTables::loadSkillFromBin,
       [](const SkillTables& tables) { return tables.skills().size(); }},
      {"buffinfo.bin", "loadBuffInfoFromBin", buffBytes({everyBuffField(1)}),
       buffBytes({everyBuffField(2)}), 4, &SkillTables::loadBuffInfoFromBin,
       [](const SkillTables& tables) { return tables.buffs().size(); }},
  };
  for (const auto& c : cases) {
    const std::string whole = c.first + c.second;
    // The cut stays below the full size, so the second record is never complete and must never be
    // stored.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      SCOPED_TRACE(std::string(c.file) + " cut at " + std::to_string(cut));
      write(c.file, whole.substr(0, cut));
      log_.clear();
      SkillTables tables;
      // A file that ends too early still counts as loaded; only the log tells that something was
      // cut.
      EXPECT_TRUE((tables.*c.load)(path(c.file)));
      const bool firstKept = cut >= c.first.size();
      EXPECT_EQ(c.records(tables), firstKept ? 1u : 0u);
      // Where the unfinished record begins, which is the offset the log line has to name.
      const size_t recordAt = firstKept ? c.first.size() : 0;
      const std::string line = std::string("[CDlgSkill::") + c.loader + "] " + path(c.file) +
                               " ends inside the record at byte " + std::to_string(recordAt);
      // A skill record here is 119 bytes long. A cut at 120 leaves one byte of the second id and
      // no line, while a cut at 121 leaves the whole id and a line naming byte 119. A cut exactly
      // at 119, or at 0, is a clean end of the file.
      EXPECT_EQ(logLines(line), cut - recordAt >= c.idBytes ? 1 : 0);
    }
  }
}

// A text cut anywhere before the end of its root is malformed, and a
// malformed text is unreadable: nothing of it is stored.
TEST_F(SkillTablesTest, AnXmlFileCutAtAnyByteStoresNothing) {
  const struct {
    const char* file;
    std::string text;
    bool (SkillTables::*load)(const std::string&);
    size_t (*records)(const SkillTables&);
  } cases[] = {
      {"skillbase.xml",
       xmlFile("skills", "skill",
               {{{"id", "1"}, {"level", "1"}, {"func1", "3"}, {"valuex1", "4"}},
                {{"id", "2"}, {"level", "1"}, {"name", "Cut"}}}),
       &SkillTables::loadSkillFromXml,
       [](const SkillTables& tables) { return tables.skills().size(); }},
      {"buffinfo.xml",
       xmlFile("root", "buff",
               {{{"id", "1"}, {"fx_init", "spark"}, {"fx_init_pos", "2"}}, {{"id", "2"}}}),
       &SkillTables::loadBuffInfoFromXml,
       [](const SkillTables& tables) { return tables.buffs().size(); }},
  };
  for (const auto& c : cases) {
    // Stops before the complete root element: a cut after the last > would only take away the
    // newline, and the text would load.
    const size_t end = c.text.rfind('>') + 1;
    for (size_t cut = 0; cut < end; ++cut) {
      SCOPED_TRACE(std::string(c.file) + " cut at " + std::to_string(cut));
      write(c.file, c.text.substr(0, cut));
      SkillTables tables;
      EXPECT_FALSE((tables.*c.load)(path(c.file)));
      EXPECT_EQ(c.records(tables), 0u);
    }
    // The uncut text must load with both records, which proves that the failures above came from
    // the cut and not from the text itself.
    write(c.file, c.text);
    SkillTables whole;
    EXPECT_TRUE((whole.*c.load)(path(c.file)));
    EXPECT_EQ(c.records(whole), 2u);
  }
}

TEST_F(SkillTablesTest, TheBuffBinaryFormFillsEveryFieldAndTheLaterOfTwoIdsWins) {
  // Shares the id 6 with the first record but is written last, with buff 7 between them, so the
  // order in the file decides and not being neighbours.
  BuffInfoClient later = everyBuffField(6);
  later._sName = "Haste II";
  write("buffinfo.bin", buffBytes({everyBuffField(6), everyBuffField(7), later}));
  // Buff 9 is only in the XML form; the default record for it, and the single open at the end,
  // show that this file was left alone.
  write("buffinfo.xml", xmlFile("root", "buff", {{{"id", "9"}}}));
  SkillTables tables;
  EXPECT_TRUE(SameBuffRecord(*tables.buff(7), everyBuffField(7)));
  EXPECT_TRUE(SameBuffRecord(*tables.buff(6), later));
  EXPECT_TRUE(tables.isDefault(tables.buff(9)));
  EXPECT_EQ(opens(), 1);
}

TEST_F(SkillTablesTest, TheSkillXmlReadsDependentAttributesOnlyWithTheirKindOrFunction) {
  const std::string forty(40, 'x');
  // Several attributes lack the one they depend on: learnlimitpara2 has no learnlimit2, and
  // valuex1 and valuey1 have no func1. func3 comes complete with its values and must be ignored
  // all the same.
  write("skillbase.xml", xmlFile("skills", "skill",
                                 {{{"id", "5"},
                                   {"level", "2"},
                                   {"name", forty},
                                   {"type", "3"},
                                   {"property", "1"},
                                   {"res", "77"},
                                   {"learnlimit1", "1"},
                                   {"learnlimitpara1", "10"},
                                   {"learnlimitpara2", "99"},
                                   {"needsituation", "2"},
                                   {"targetsort", "-1"},
                                   {"needtarget", "6"},
                                   {"needweapon", "8"},
                                   {"useitem", "70001"},
                                   {"useMP", "30"},
                                   {"userage", "4"},
                                   {"speed", "1500"},
                                   {"range", "9"},
                                   {"rate", "70000"},
                                   {"func2", "16"},
                                   {"valuex1", "11"},
                                   {"valuey1", "12"},
                                   {"valuex2", "21"},
                                   {"valuey2", "22"},
                                   {"func3", "5"},
                                   {"valuex3", "6"},
                                   {"valuey3", "7"},
                                   {"icon", "3002"},
                                   {"desc", "Strike"}},
                                  {{"id", "5"}, {"level", "3"}, {"name", "first"}},
                                  {{"id", "5"}, {"level", "3"}, {"name", "second"}}}));
  SkillTables tables;
  const SkillInfoClient& skill = *tables.skill(5, 2);
  ASSERT_FALSE(tables.isDefault(&skill));
  EXPECT_EQ(std::string(skill.name), std::string(30, 'x'));
  // The plus copies the field into a plain number, so a field of one byte is printed as a number
  // and not as a character when the check fails.
  EXPECT_EQ(+skill._cType, 3);
  EXPECT_EQ(+skill._wProperty, 1);
  EXPECT_EQ(skill.resource(), 77);
  EXPECT_EQ(skill.learnLimitKind(0), 1);
  EXPECT_EQ(skill.learnLimitParameter(0), 10u);
  EXPECT_EQ(skill.learnLimitParameter(1), 0u) << "a parameter without its kind stays 0";
  EXPECT_EQ(skill.learnLimitKind(3), 0) << "no fourth limit";
  EXPECT_EQ(+skill._cNeedSituation, 2);
  // The text was -1; kept in 32 bits without a sign it is the largest value.
  EXPECT_EQ(+skill._nTargetSort, 0xFFFFFFFFu);
  EXPECT_EQ(+skill._wNeedTarget, 6u);
  EXPECT_EQ(skill.needWeapon(), 8u);
  EXPECT_EQ(+skill._nUseItem, 70001);
  EXPECT_EQ(+skill._wUseMP, 30);
  EXPECT_EQ(+skill._wUseRage, 4);
  EXPECT_EQ(+skill._nSpeed, 1500);
  EXPECT_EQ(+skill._cRange, 9);
  // 70000 - 65536 = 4464 is what is left in 16 bits.
  EXPECT_EQ(+skill._wRate, static_cast<uint16_t>(70000)) << "cut to the field's width";
  EXPECT_EQ(+skill.func[0], 0);
  EXPECT_EQ(+skill.valueX[0], 0) << "valuex1 without func1 stays 0";
  EXPECT_EQ(+skill.valueY[0], 0);
  EXPECT_EQ(+skill.func[1], 16);
  EXPECT_EQ(+skill.valueX[1], 21);
  EXPECT_EQ(+skill.valueY[1], 22);
  EXPECT_EQ(+skill.func[2], 0) << "the XML form has no third function";
  EXPECT_EQ(+skill.valueX[2], 0);
  EXPECT_EQ(+skill.valueY[2], 0);
  for (int i = 5 + 12; i < 21; ++i) EXPECT_EQ(+skill.reserved0[i], 0) << "reserved byte " << i;
  EXPECT_EQ(skill._nIcon, 3002);
  EXPECT_EQ(skill._sDesc, "Strike");
  EXPECT_STREQ(tables.skill(5, 3)->name, "second") << "the later of two equal keys wins";
  // Three elements but two keys: 5 at level 2 and 5 at level 3, the latter given twice.
  EXPECT_EQ(tables.skills().size(), 2u);
}

// Each attribute is read as an integer and kept in its field's width.
TEST_F(SkillTablesTest, TheSkillXmlKeepsEachNumberInItsFieldsWidth) {
  // Only the low bits stay: 65537 - 65536 = 1 in two bytes, 257 - 256 = 1 and 300 - 256 = 44 in
  // one. needweapon takes the full 32 bits, beyond what an int32_t holds. The icon has a sign, so
  // its getter goes through uint32_t; widened directly to 64 bits, -5 would not equal 0xFFFFFFFB.
  const struct {
    const char* attribute;
    const char* value;
    uint64_t (*field)(const SkillInfoClient&);
    uint64_t kept;
  } cases[] = {
      {"property", "65537", [](const SkillInfoClient& r) -> uint64_t { return r._wProperty; }, 1},
      {"type", "257", [](const SkillInfoClient& r) -> uint64_t { return r._cType; }, 1},
      {"res", "65538", [](const SkillInfoClient& r) -> uint64_t { return r.resource(); }, 2},
      {"needweapon", "4294967295",
       [](const SkillInfoClient& r) -> uint64_t { return r.needWeapon(); }, 0xFFFFFFFF},
      {"useMP", "-1", [](const SkillInfoClient& r) -> uint64_t { return r._wUseMP; }, 0xFFFF},
      {"range", "300", [](const SkillInfoClient& r) -> uint64_t { return r._cRange; }, 44},
      {"icon", "-5",
       [](const SkillInfoClient& r) -> uint64_t { return static_cast<uint32_t>(r._nIcon); },
       0xFFFFFFFB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    write("skillbase.xml",
          xmlFile("skills", "skill", {{{"id", "1"}, {"level", "1"}, {c.attribute, c.value}}}));
    SkillTables tables;
    ASSERT_TRUE(tables.loadSkillFromXml(path("skillbase.xml")));
    const SkillInfoClient* skill = tables.skill(1, 1);
    ASSERT_FALSE(tables.isDefault(skill));
    EXPECT_EQ(c.field(*skill), c.kept);
  }
}

TEST_F(SkillTablesTest, TheBuffXmlReadsEffectPositionsOnlyWithTheirNames) {
  // func1 and fx_hold are missing on purpose, the latter with its position given. The second
  // element has nothing but an id.
  write("buffinfo.xml", xmlFile("root", "buff",
                                {{{"id", "40"},
                                  {"type", "1"},
                                  {"level", "2"},
                                  {"stack", "3"},
                                  {"func0", "4"},
                                  {"func2", "6"},
                                  {"valuex0", "7"},
                                  {"valuey2", "-8"},
                                  {"icon", "4002"},
                                  {"fx_init", "spark"},
                                  {"fx_init_pos", "2"},
                                  {"fx_hold_pos", "5"},
                                  {"name", "Guard"},
                                  {"desc", "Blocks"},
                                  {"sound", "guard.wav"}},
                                 {{"id", "41"}}}));
  SkillTables tables;
  const BuffInfoClient& buff = *tables.buff(40);
  ASSERT_FALSE(tables.isDefault(&buff));
  EXPECT_EQ(+buff._cType, 1);
  EXPECT_EQ(+buff._cLevel, 2);
  EXPECT_EQ(+buff._cStackMax, 3);
  // The buff attributes count from 0, so func0 fills func[0]; in the skill file the count starts
  // at 1 and func2 fills func[1].
  EXPECT_EQ(+buff.func[0], 4);
  EXPECT_EQ(+buff.func[1], 0);
  EXPECT_EQ(+buff.func[2], 6);
  EXPECT_EQ(+buff.valueX[0], 7u);
  // The field has no sign, so the value is cast back before it can be compared with -8.
  EXPECT_EQ(static_cast<int32_t>(buff.valueY[2]), -8);
  EXPECT_EQ(buff._nIcon, 4002);
  EXPECT_EQ(buff._sFx_Init, "spark");
  EXPECT_EQ(buff._nFx_Init_Pos, 2);
  EXPECT_EQ(buff._sFx_Hold, "");
  EXPECT_EQ(buff._nFx_Hold_Pos, 0) << "a hold position without its effect stays 0";
  EXPECT_EQ(buff._sName, "Guard");
  EXPECT_EQ(buff._sDesc, "Blocks");
  EXPECT_EQ(buff._sSound_Init, "guard.wav");
  // The expected record is a fresh BuffInfoClient with only its id set, so an element without
  // further attributes must leave the other fields as they start out.
  EXPECT_TRUE(SameBuffRecord(*tables.buff(41), [] {
    BuffInfoClient empty;
    empty._nID = 41;
    return empty;
  }()));
}

TEST_F(SkillTablesTest, LookupsOfWhatTheTablesLackAnswerTheDefaultRecords) {
  write("skillbase.xml", xmlFile("skills", "skill", {{{"id", "1"}, {"level", "1"}}}));
  write("buffinfo.xml", xmlFile("root", "buff", {{{"id", "1"}}}));
  SkillTables tables;
  // Skill 1 exists, but only at level 1: the key is the id together with the level, and a lookup
  // doesn't fall back to a level that is there.
  const SkillInfoClient* none = tables.skill(1, 2);
  // A lookup that finds nothing still gives a record, so callers tell the case by isDefault() and
  // not by a null pointer.
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(tables.isDefault(none));
  EXPECT_STREQ(none->name, "NoSkill");
  EXPECT_EQ(none->_sDesc, "\\cFF0000Can not find this skill info\xEF\xBC\x81");
  EXPECT_EQ(+none->_wID, 0);
  EXPECT_EQ(none->_nIcon, 0);
  const BuffInfoClient* unknown = tables.buff(2);
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(tables.isDefault(unknown));
  EXPECT_EQ(unknown->_sName, "Unknown buff");
  EXPECT_EQ(unknown->_sDesc, "Error!");
  EXPECT_EQ(+unknown->_nID, 0u);
  // Joined, the three texts are empty only if each of them is.
  EXPECT_EQ(unknown->_sFx_Init + unknown->_sFx_Hold + unknown->_sSound_Init, "");
}

// Missing files, an empty binary form, a text without its root and a
// malformed text: each load is made once by the lookups, and again by a
// reload only.
TEST_F(SkillTablesTest, AFailedLoadIsNotRepeatedByLookupsButByAReload) {
  // A load tries the binary form and then the XML form, which makes 2 opens. An empty binary form
  // makes 1: the file is there, so it counts as the table, without records, and the XML form is
  // not tried.
  const struct {
    const char* name;
    const char* file;  // null: none
    const char* text;
    int opensPerLoad;
    const char* line;
  } cases[] = {
      {"no files", nullptr, "", 2, "[loadSkillFromXml]open /data/config/skillbase.xml failed"},
      {"an empty binary form", "skillbase.bin", "", 1, nullptr},
      {"no root", "skillbase.xml", "<root/>", 2,
       "[CDlgSkill::LoadSkillBaseInfo]</data/config/skillbase.xml> is invalid, no root <skills>"},
      {"malformed", "skillbase.xml", "<skills><skill id=\"1\" level=\"1\"/>", 2,
       "[LoadXML]/data/config/skillbase.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs opens() to start from 0 and the skillbase.bin that the previous case wrote
    // to be gone, since it would hide the XML form.
    remount();
    log_.clear();
    if (c.file != nullptr) write(c.file, c.text);
    SkillTables tables;
    // A hundred lookups must cost one load, even though that load stored nothing; otherwise each
    // miss would open the files again.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(tables.isDefault(tables.skill(1, 1)));
    EXPECT_EQ(opens(), c.opensPerLoad);
    if (c.line != nullptr) {
      EXPECT_EQ(logLines(c.line), 1);
    }
    tables.reloadSkills();
    EXPECT_EQ(opens(), 2 * c.opensPerLoad) << "a reload tries again";
    // The binary form comes first, so this reload succeeds whatever unusable skillbase.xml the
    // case left beside it.
    write("skillbase.bin", skillBytes({everySkillField(1, 1)}));
    EXPECT_TRUE(tables.reloadSkills());
    EXPECT_FALSE(tables.isDefault(tables.skill(1, 1)));
  }
}

TEST_F(SkillTablesTest, AFailedBuffLoadIsNotRepeatedByLookupsButByAReload) {
  SkillTables tables;
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(tables.isDefault(tables.buff(1)));
  EXPECT_EQ(opens(), 2);
  EXPECT_EQ(logLines("[loadBuffInfoFromXml]open /data/config/buffinfo.xml failed"), 1);
  write("buffinfo.xml", "<nothing/>");
  // log_ still holds the line of the first failed load, so the test compares the count before and
  // after instead of expecting 0.
  const int lines = logLines("buffinfo.xml");
  EXPECT_FALSE(tables.reloadBuffs());
  EXPECT_EQ(logLines("buffinfo.xml"), lines) << "a file without its root is not logged";
  write("buffinfo.xml", xmlFile("root", "buff", {{{"id", "1"}, {"name", "Haste"}}}));
  EXPECT_TRUE(tables.reloadBuffs());
  for (int i = 0; i < 100; ++i) EXPECT_EQ(tables.buff(1)->_sName, "Haste");
  // Three loads, by the first lookup and by two reloads, with 2 opens each: the missing binary
  // form, then the XML form.
  EXPECT_EQ(opens(), 6);
}

TEST_F(SkillTablesTest, AReloadOverwritesARecordInPlace) {
  write("skillbase.xml",
        xmlFile("skills", "skill", {{{"id", "1"}, {"level", "1"}, {"icon", "5"}}}));
  SkillTables tables;
  // Held across the reload on purpose. Code that keeps a record's pointer sees the new values
  // afterwards; a reload that emptied the table first could leave such a pointer dangling.
  const SkillInfoClient* before = tables.skill(1, 1);
  write("skillbase.xml",
        xmlFile("skills", "skill", {{{"id", "1"}, {"level", "1"}, {"icon", "6"}}}));
  EXPECT_TRUE(tables.reloadSkills());
  EXPECT_EQ(tables.skill(1, 1), before);
  EXPECT_EQ(before->_nIcon, 6);
}

TEST_F(SkillTablesTest, TheNextLevelIsTheSameSkillOneLevelUpWith255WrappingTo0) {
  write("skillbase.xml", xmlFile("skills", "skill",
                                 {{{"id", "3"}, {"level", "0"}, {"desc", "enchant %d"}},
                                  {{"id", "3"}, {"level", "1"}},
                                  {{"id", "3"}, {"level", "2"}},
                                  {{"id", "3"}, {"level", "255"}}}));
  SkillTables tables;
  const SkillInfoClient* first = tables.skill(3, 1);
  // Unlike skill(), nextLevel() answers null when there is no such record, so its result has to be
  // checked before use.
  ASSERT_NE(tables.nextLevel(*first), nullptr);
  EXPECT_EQ(tables.nextLevel(*first), tables.skill(3, 2));
  EXPECT_EQ(tables.nextLevel(*tables.skill(3, 2)), nullptr) << "the last level";
  // The level is one byte, so 255 + 1 comes out as 0, and the record of level 0 is found.
  EXPECT_EQ(tables.nextLevel(*tables.skill(3, 255)), tables.skill(3, 0));
  // The default record has the id 0, for which the table holds no level, so nothing follows it.
  EXPECT_EQ(tables.nextLevel(tables.defaultSkill()), nullptr);
}

}  // namespace
}  // namespace client::dialogs::test
