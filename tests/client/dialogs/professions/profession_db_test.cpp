// The profession table over files written into the configuration folder:
// the order of its pairs, replacement and the full block, the attributes'
// defaults and failure lines, the cut of long names, and the actions of the
// profession types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/skills/skill_files_fixture.h"

namespace client::dialogs::test {
namespace {

// Writes each test's own profession file and loads it into db_, a table apart from the shared
// instance. Writing files, the log and remounting come from the base fixture.
class ProfessionDbTest : public SkillFilesTest {
 public:
  // Loads a table from a "profession" file of these "skill" lines.
  void loadSkills(const std::vector<std::string>& skills) {
    // Each string holds only the attributes of one element. A failed load ends this helper but not
    // the test that called it.
    std::string text = "<profession>\n";
    for (const std::string& skill : skills) text += "  <skill " + skill + "/>\n";
    write("profession.xml", text + "</profession>\n");
    ASSERT_TRUE(db_.load());
  }
  std::vector<std::pair<uint32_t, int32_t>> pairs() const {
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (int32_t i = 0; i < db_.count(); ++i) out.emplace_back(db_.at(i).id, db_.at(i).subid);
    return out;
  }
  // The line logged when a looked-up pair does not exist. Tests count it to show that a lookup
  // failed, or that none did.
  static constexpr char kMissing[] = "[ProfessionDB::GetProfessionInfo] 专业技能索引不存在";
  ProfessionDB db_;
};

// The sub type is compared first, so 201 with sub type 1 comes after 213 with sub type 0. Both
// parts must match in a search: 201 with sub type 0 is not found.
TEST_F(ProfessionDbTest, PairsSortBySignedSubTypeThenType) {
  loadSkills({R"(id="201" subid="1" name="a")", R"(id="213" subid="0" name="b")",
              R"(id="101" subid="-1" name="c")", R"(id="4294967295" subid="0" name="d")",
              R"(id="104" subid="0" name="e")"});
  using P = std::pair<uint32_t, int32_t>;
  // atoi of the largest type gives -1, which is the largest unsigned type.
  EXPECT_EQ(pairs(), (std::vector<P>{{101, -1}, {104, 0}, {213, 0}, {0xFFFFFFFFu, 0}, {201, 1}}));
  for (int32_t i = 0; i < db_.count(); ++i) EXPECT_EQ(db_.find(db_.at(i).id, db_.at(i).subid), i);
  EXPECT_EQ(db_.find(201, 0), -1);
}

// The later element replaces the whole record and does not merge with it: the icon 7 and tool
// model 3 of the first are gone, and the defaults 0 and 1 stand instead. An empty icon also gives
// 0. The "%d" in the name is plain text and stays.
TEST_F(ProfessionDbTest, ALaterDuplicateWinsAndDefaultsFillTheOptionalAttributes) {
  loadSkills({R"(id="101" subid="0" name="Mining" icon="7" toolmodel="3")",
              R"(id="101" subid="0" name="Deep %d mining")",
              R"(id="201" subid="0" name="Guns" icon="")"});
  ASSERT_EQ(db_.count(), 2);
  const ProfessionInfo* mining = db_.GetProfessionInfo(101, 0);
  ASSERT_NE(mining, nullptr);
  EXPECT_STREQ(mining->name, "Deep %d mining");
  EXPECT_EQ(mining->icon, 0u);
  EXPECT_EQ(mining->toolmodel, 1u);
  EXPECT_EQ(db_.GetProfessionInfo(201, 0)->icon, 0u);
  EXPECT_EQ(logLines(kMissing), 0);
}

TEST_F(ProfessionDbTest, EachMissingRequiredAttributeSkipsTheElementWithItsLine) {
  struct Case {
    const char* skill;
    const char* line;
  };
  const Case cases[] = {
      {R"(subid="0" name="x")", "profession.xml专业技能ID读入错误"},
      {R"(id="101" name="x")", "profession.xml专业技能subID读入错误"},
      {R"(id="101" subid="0")", "profession.xml专业技能name读入错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    log_.clear();
    // loadSkills does not replace db_ itself, so a new table is put in place to keep the pair of
    // the case before from counting.
    db_ = ProfessionDB();
    // The valid element follows the broken one, which shows that loading goes on after the skip.
    loadSkills({c.skill, R"(id="202" subid="0" name="Blunt")"});
    EXPECT_EQ(db_.count(), 1);
    EXPECT_EQ(db_.find(202, 0), 0);
    EXPECT_EQ(logLines(c.line), 1);
  }
}

// The ids run down from 300 to 250, so 250 is the fifty-first and finds the table full. The last
// element repeats 300, needs no new place and replaces the name even then.
TEST_F(ProfessionDbTest, TheFiftyFirstPairIsDroppedButDuplicatesStillReplace) {
  std::vector<std::string> skills;
  for (int i = 0; i < 51; ++i)
    skills.push_back("id=\"" + std::to_string(300 - i) + "\" subid=\"0\" name=\"p" +
                     std::to_string(i) + "\"");
  skills.push_back(R"(id="300" subid="0" name="again")");
  loadSkills(skills);
  EXPECT_EQ(db_.count(), ProfessionDB::kCapacity);
  EXPECT_EQ(db_.find(250, 0), -1);
  EXPECT_STREQ(db_.getProfessionName(300, 0), "again");
  ProfessionInfo extra;
  extra.id = 1;
  EXPECT_EQ(db_.insert(extra, false), -1);
  extra.id = 300;
  // With true as the second argument an existing pair is refused and keeps its name. The call
  // before failed for another reason: its pair is new and the table is full.
  EXPECT_EQ(db_.insert(extra, true), -1);
  EXPECT_STREQ(db_.getProfessionName(300, 0), "again");
  for (int32_t i = 1; i < db_.count(); ++i) EXPECT_LT(db_.at(i - 1).id, db_.at(i).id);
}

// The first name is cut at byte 31 exactly. The second has 13 * 3 = 39 bytes, and a cut at 31
// would split a character, so it ends at 30.
TEST_F(ProfessionDbTest, LongNamesAreCutToThirtyOneBytesOnACharacterBoundary) {
  const std::string ascii(40, 'n');
  // 10 three-byte characters then more: byte 31 falls inside the eleventh.
  std::string wide;
  for (int i = 0; i < 13; ++i) wide += "矿";
  loadSkills({"id=\"101\" subid=\"0\" name=\"" + ascii + "\"",
              "id=\"102\" subid=\"0\" name=\"" + wide + "\""});
  EXPECT_EQ(std::string(db_.getProfessionName(101, 0)), ascii.substr(0, 31));
  EXPECT_EQ(std::string(db_.getProfessionName(102, 0)), wide.substr(0, 30));
}

TEST_F(ProfessionDbTest, AMissingFileOrRootLeavesTheTableEmptyWithOneInfoLine) {
  EXPECT_FALSE(db_.load());
  write("profession.xml", "<professions><skill id=\"1\" subid=\"0\" name=\"x\"/></professions>");
  EXPECT_FALSE(db_.load());
  EXPECT_EQ(db_.count(), 0);
  EXPECT_EQ(logLines("profession.xml has no root"), 2);
  EXPECT_EQ(db_.GetProfessionInfo(101, 0), nullptr);
  // An unknown pair has a fallback name here, where GetProfessionInfo gives null. Both lookups log
  // the missing line, which makes two.
  EXPECT_STREQ(db_.getProfessionName(101, 0), "Unknow Profession");
  EXPECT_EQ(logLines(kMissing), 2);
}

TEST_F(ProfessionDbTest, TheInstanceLoadsOnItsFirstCall) {
  write("profession.xml", R"(<profession><skill id="107" subid="0" name="Fishing"/></profession>)");
  // The instance outlives a single test and may hold an earlier table, so it is loaded anew before
  // the checks.
  ProfessionDB& table = ProfessionDB::reloadInstance();
  EXPECT_EQ(&table, &ProfessionDB::getInstance());
  EXPECT_STREQ(table.getProfessionName(107, 0), "Fishing");
  // After the remount the file can no longer be read. getInstance still has the name, so it does
  // not load again, while reloadInstance ends with an empty table.
  remount();
  EXPECT_STREQ(ProfessionDB::getInstance().getProfessionName(107, 0), "Fishing");
  EXPECT_EQ(ProfessionDB::reloadInstance().count(), 0);
}

// Types outside the known ones fall back to action 22 and log a line. Type 101 has the same action
// by right, so only the missing line tells it from a fallback.
TEST_F(ProfessionDbTest, ProfessionTypesMapToTheirActions) {
  struct Case {
    uint16_t type;
    int32_t action;
    int lines;
  };
  const Case cases[] = {{101, 22, 0}, {104, 23, 0}, {107, 25, 0}, {4, 27, 0},   {201, 27, 0},
                        {204, 27, 0}, {210, 27, 0}, {213, 27, 0}, {102, 22, 1}, {103, 22, 1},
                        {105, 22, 1}, {106, 22, 1}, {202, 22, 1}, {0, 22, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    log_.clear();
    EXPECT_EQ(ProfessionDB::getAction(c.type), c.action);
    EXPECT_EQ(logLines("[ProfessionDB::getAction] 找不到专业技能" + std::to_string(c.type)),
              c.lines);
  }
}

}  // namespace
}  // namespace client::dialogs::test
