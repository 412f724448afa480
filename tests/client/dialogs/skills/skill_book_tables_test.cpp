// The skill book as the skill database: its lookups, the interface the
// game-logic library reads, its reloads and the stage tables, all from the
// engine's configuration folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/character/skill_table_writer.h"
#include "client/dialogs/dialogs_fixture.h"
#include "support/counting_fs.h"

namespace client::dialogs::test {
namespace {

// Mounts a counting file system at /data/config on top of the dialog fixture, so a test decides
// what the skill book finds there. The files are written before the book is built, read back
// through its own methods and the database interface, then rewritten and loaded again by explicit
// calls.
class SkillBookTablesTest : public DialogsTest {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    mount_ =
        std::make_unique<orvix::test::AbstractFsMount<orvix::test::CountingFS>>("/data/config");
    ASSERT_NE(mount_->fs(), nullptr);
  }
  void TearDown() override {
    // Unmounted before the base class tears down, the reverse of SetUp.
    mount_.reset();
    DialogsTest::TearDown();
  }

  std::unique_ptr<orvix::test::AbstractFsMount<orvix::test::CountingFS>> mount_;
};

TEST_F(SkillBookTablesTest, TheBookAnswersFromTheFilesOfTheConfigurationFolder) {
  SkillInfoClient skill;
  skill._wID = 2;
  skill._cLevel = 1;
  skill._nIcon = 3002;
  std::string bytes;
  ASSERT_TRUE(AppendSkillRecord(skill, bytes));
  ASSERT_TRUE(mount_->fs()->put("/skillbase.bin", bytes));
  ASSERT_TRUE(mount_->fs()->put("/buffinfo.xml", "<root><buff id=\"9\" name=\"Guard\"/></root>"));
  ASSERT_TRUE(mount_->fs()->put(
      "/skillres.xml", "<skillres><turn id=\"1\"><stage func=\"goback\"/></turn></skillres>"));
  CDlgSkill book;
  zephrin::ISkillDB& database = book;
  EXPECT_EQ(book.GetSkillInfoClient(2, 1)->_nIcon, 3002);
  // Compares addresses: the interface hands out the book's own record, not a copy.
  EXPECT_EQ(database.getSkillInfo(2, 1), book.GetSkillInfoClient(2, 1));
  // Level 2 is not in the file, so the lookup falls back to the default record and not to null.
  EXPECT_EQ(database.getSkillInfo(2, 2), &book.tables().defaultSkill());
  EXPECT_EQ(book.GetBuffInfoClient(9)->_sName, "Guard");
  EXPECT_TRUE(book.LoadSkillRes());
  EXPECT_EQ(book.stages().turns().at(1).stages.at(0).function, 2u);

  skill._nIcon = 3003;
  // Emptied so that the new file holds one record, with icon 3003, and not the old one as well.
  bytes.clear();
  ASSERT_TRUE(AppendSkillRecord(skill, bytes));
  ASSERT_TRUE(mount_->fs()->put("/skillbase.bin", bytes));
  ASSERT_TRUE(mount_->fs()->put("/buffinfo.xml", "<root><buff id=\"9\" name=\"Ward\"/></root>"));
  EXPECT_TRUE(book.LoadSkillBaseInfo());
  EXPECT_TRUE(book.LoadBuffInfo());
  EXPECT_EQ(book.GetSkillInfoClient(2, 1)->_nIcon, 3003);
  EXPECT_EQ(book.GetBuffInfoClient(9)->_sName, "Ward");
}

}  // namespace
}  // namespace client::dialogs::test
