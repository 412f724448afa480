// The monster tables and the experience table over generated files.
#include <gtest/gtest.h>

#include "client/data/mob_db.h"
#include "data_folder.h"

namespace cvdata::test {
namespace {

using MobDBTest = DataFolderTest;

// Each test writes small generated files into its data folder, builds a fresh table and compares
// what the lookups return with values worked out from the attributes. The tables read a file at
// the first lookup that needs it, so a test has to write its files before that lookup. The cases
// pin how numbers are narrowed, what an absent attribute reads as, which records enter the book
// index and what an unknown key gives. They also separate tables that try a missing file again
// from the experience table, which reads once.
TEST_F(MobDBTest, MonsterRecordsWithTheirDefaultsAndBookIndex) {
  write(
      "mob.xml",
      dataXml(
          {{"default", {{"starank", "9"}}},
           {"mobbase",
            {{"id", "5"},
             {"name", "Wolf"},
             {"type", "1"},
             {"bookid", "3"},
             {"race", "-1"},
             {"lookat", "-7"},
             {"icon", "12"},
             {"strrank", "2"},
             {"desc", "grey"}}},
           {"mobbase",
            {{"id", "6"}, {"type", "2"}, {"bookid", "7"}, {"starank", "0"}, {"carrylevel", "14"}}},
           {"mobbase", {{"id", "8"}, {"type", "1"}, {"bookid", "-1"}, {"carrylevel", "-1"}}},
           {"mobbase", {{"id", "9"}, {"type", "1"}, {"bookid", "65540"}}}}));
  CMobDB table;
  // This reference is kept through the later lookups and its address is compared with what the
  // book index returns, so the index has to point at the table's own records, not at copies.
  const MobInfoClient& wolf = table.getMobInfo(5);
  EXPECT_STREQ(wolf.name, "Wolf");
  EXPECT_EQ(+wolf.Race, 65535);
  // A negative look id is kept as its 32-bit pattern: -7 reads as 4294967289.
  EXPECT_EQ(+wolf.lookId, static_cast<uint32_t>(-7));
  EXPECT_EQ(wolf.icon, 12u);
  EXPECT_EQ(wolf.strRank, 2u);
  EXPECT_EQ(wolf.staRank, 1u);  // absent: 1 (the default element adds nothing)
  EXPECT_EQ(wolf.desc, "grey");
  EXPECT_EQ(table.getMobInfo(6).staRank, 0u);
  EXPECT_EQ(+wolf.wCarryLevel, 0);  // absent: 0
  EXPECT_EQ(+table.getMobInfo(6).wCarryLevel, 14);
  EXPECT_EQ(+table.getMobInfo(8).wCarryLevel, 65535);  // -1 as 16 bits
  EXPECT_EQ(+table.getMobInfo(6).BookID, 7);
  EXPECT_EQ(table.getMobInfoByBookId(7), nullptr);  // type 2: not indexed
  EXPECT_EQ(table.getMobInfoByBookId(3), &wolf);
  // 65539 leaves 3 after the division by 65536, so it reaches the wolf's book entry.
  EXPECT_EQ(table.getMobInfoByBookId(65536 + 3), &wolf);  // modulo 65536
  EXPECT_EQ(table.getMobInfoByBookId(65535), nullptr);    // -1 is not indexed
  EXPECT_EQ(table.getMobInfoByBookId(3 + 65536 * 2), &wolf);
  EXPECT_EQ(+table.getMobInfo(9).BookID, 4);  // 65540 cut to 16 bits
  EXPECT_EQ(table.getMobInfoByBookId(4), &table.getMobInfo(9));
  // Ids 5 and 9 are counted; id 6 is left out for its type and id 8 for its book id of -1.
  EXPECT_EQ(table.getBookCount(), 2);
  // An unknown id gives a record whose ID is 0, so callers of the reference test the ID and not a
  // pointer. For 70005 neither the number itself nor its low 16 bits, 4469, is an id in the file.
  EXPECT_EQ(+table.getMobInfo(1234).ID, 0);
  EXPECT_EQ(+table.getMobInfo(70005).ID, 0);
}

TEST_F(MobDBTest, LongNamesAreCutAtACharacterBoundary) {
  const std::string han = "\xE4\xB8\xAD";  // three bytes
  std::string name;
  // Eleven characters make 33 bytes; the limit of 30 falls just after the tenth, so ten whole
  // characters stay.
  for (int i = 0; i < 11; ++i) name += han;  // 33 bytes
  write("mob.xml", dataXml({{"mobbase", {{"id", "1"}, {"name", name}}},
                            {"mobbase", {{"id", "2"}, {"name", std::string(40, 'a')}}}}));
  CMobDB table;
  EXPECT_EQ(std::string(table.getMobInfo(1).name), name.substr(0, 30));
  EXPECT_EQ(std::string(table.getMobInfo(2).name), std::string(30, 'a'));
  // Here the text is 32 bytes and byte 30 would be the first of the three-byte character. The
  // whole character is dropped, leaving 29 bytes instead of a broken sequence.
  EXPECT_EQ(CutMobName((std::string(29, 'a') + han).c_str()), std::string(29, 'a'));
  // The terminator sits right after the 30 kept bytes, so the field needs room for 31.
  EXPECT_EQ(table.getMobInfo(2).name[30], '\0');
}

TEST_F(MobDBTest, ExperienceRows) {
  std::vector<XmlElement> rows;
  for (int level = 0; level <= 40; ++level)
    rows.push_back({"expinfo",
                    {{"level", std::to_string(level)},
                     {"exp", std::to_string(level * 100)},
                     {"petnum", std::to_string(level % 3)}}});
  // Both levels lie beyond 8 bits, and their values 1 and 2 must not come back from the lookups
  // below.
  rows.push_back({"expinfo", {{"level", "256"}, {"exp", "1"}}});
  rows.push_back({"expinfo", {{"level", "300"}, {"exp", "2"}}});
  write("exp.xml", dataXml(rows));
  SkillDBClient table;
  EXPECT_EQ(table.getExpInfo(5)._nExp, 500u);
  EXPECT_EQ(table.getExpInfo(5).petNumber, 2u);
  // A level outside the range answers with the row of level 31, which holds 31 * 100 = 3100.
  for (int level : {300, -1, 256}) EXPECT_EQ(table.getExpInfo(level)._nExp, 3100u) << level;
  // Level 200 is within the range but has no row, so it reads zero and does not fall back to level
  // 31.
  EXPECT_EQ(table.getExpInfo(200)._nExp, 0u);
}

// The copied labels stay as they have always read, and the experience
// table is read once even when its file is missing.
TEST_F(MobDBTest, RootlessFilesKeepTheirLabels) {
  write("exp.xml", "<other/>");
  write("logBook.xml", "<other/>");
  SkillDBClient experience;
  EXPECT_EQ(experience.getExpInfo(3)._nExp, 0u);
  // A good file now replaces the rootless one, yet the next lookup still gives 0 because the first
  // attempt used up the only read.
  write("exp.xml", dataXml({{"expinfo", {{"level", "3"}, {"exp", "9"}}}}));
  EXPECT_EQ(experience.getExpInfo(3)._nExp, 0u);
  EXPECT_EQ(count("[ItemDBClient::loadItemInfo]no root itme. \n"), 1u);
  CMobDB table;
  EXPECT_EQ(table.getBookPoint(1), nullptr);
  EXPECT_TRUE(logged("[CMobDB::getBookPoint]no root item. \n"));
}

TEST_F(MobDBTest, LogBookEntriesInheritTheMapIdAndRectangle) {
  write("logBook.xml",
        dataXml({{"log",
                  {{"id", "1"},
                   {"nmapid", "12"},
                   {"image_rect", "1,2,3,4"},
                   {"condition1", "2"},
                   {"placename", "Vale"},
                   {"questID1", "70000"}}},
                 {"log", {{"id", "2"}, {"image_rect", "9,8"}, {"condition1", "4"}}}}));
  CMobDB table;
  const LogBookEntry* first = table.getBookPoint(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->condition1, 2u);
  EXPECT_EQ(first->placeName, "Vale");
  // 70000 does not fit 16 bits and keeps 70000 - 65536 = 4464.
  EXPECT_EQ(first->quest1, 70000 & 0xFFFF);
  const LogBookEntry* second = table.getBookPoint(2);
  ASSERT_NE(second, nullptr);
  // The second entry has no map id of its own and takes 12 from the entry before it.
  EXPECT_EQ(second->mapId, 12u);
  // The 2 of the first entry is not carried over, and neither is its place name; only the map id
  // and rectangle are inherited.
  EXPECT_EQ(second->condition1, 0u);
  EXPECT_EQ(second->placeName, "");
  // The short list "9,8" replaces the first two numbers and leaves 3 and 4 from the previous
  // rectangle.
  EXPECT_EQ(std::vector<int32_t>(second->imageRect, second->imageRect + 4),
            (std::vector<int32_t>{9, 8, 3, 4}));
  EXPECT_EQ(table.getBookPoint(3), nullptr);
  EXPECT_TRUE(logged("CLevelRes::getBookPoint]Can't find book log 3 \r\n"));
}

TEST_F(MobDBTest, PetPairsAreUnordered) {
  write("petCompound.xml", dataXml({{"entry", {{"pet1", "3"}, {"pet2", "5"}}}}));
  CMobDB table;
  EXPECT_TRUE(table.isPetCompoundPair(5, 3));
  EXPECT_TRUE(table.isPetCompoundPair(3, 5));
  // Sharing one pet with a listed pair is not enough.
  EXPECT_FALSE(table.isPetCompoundPair(3, 4));
}

TEST_F(MobDBTest, MissingFilesRetryWithOneLineEach) {
  CMobDB table;
  // Three rounds ask both tables while their files are absent; the counts after the loop show that
  // repeated failures add no further lines.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(+table.getMobInfo(1).ID, 0);
    EXPECT_FALSE(table.isPetCompoundPair(1, 2));
  }
  EXPECT_EQ(count("[ItemDBClient::loadItemInfo]no root item. \n"), 1u);
  EXPECT_EQ(count("[CMobDB::loadPetCompoundInfo]no root item. \n"), 1u);
  // The same table object finds the record once the file exists, so a failed load is not final
  // here.
  write("mob.xml", dataXml({{"mobbase", {{"id", "1"}}}}));
  EXPECT_EQ(+table.getMobInfo(1).ID, 1);
}

}  // namespace
}  // namespace cvdata::test
