// The NPC state effects and tutors of "objectState.xml": the table from a
// document's text, the rules for missing and malformed numbers, and the
// process-wide load from the data folder, once, also after a failure.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client/characters/object_state_table.h"
#include "support/capture_appender.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace cvchars::test {
namespace {

using client::characters::ObjectStateTable;
using client::characters::StateEffect;
using Effects = std::vector<StateEffect>;

// Wraps the body in an XML declaration and a "root" element, so the body must hold only complete
// sibling elements. An empty body still gives a well-formed document, one without entries.
std::string document(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<root>\n" + body + "</root>\n";
}

class ObjectStateTableTest : public ::testing::Test {
 protected:
  void SetUp() override { log_.clear(); }
  ObjectStateTable table_;
  orvix::test::CaptureAppender log_;
};

TEST_F(ObjectStateTableTest, EffectsByNpcAndStateInFileOrder) {
  ASSERT_TRUE(table_.readText(
      document("<NPC id=\"500\">\n"
               " <state id=\"257\">\n"
               "  <effect effectname=\"glow\" effectpos=\"2\"/>\n"
               "  <effect effectname=\"broken\"/>\n"
               "  <effect effectname=\"smoke\" effectpos=\"0\"/>\n"
               " </state>\n"
               " <state id=\"7\"><effect effectname=\"dead\" effectpos=\"1\"/></state>\n"
               "</NPC>\n"
               "<NPC id=\"501\"><state id=\"2\"><effect effectpos=\"3\"/></state></NPC>\n"),
      "test"));
  // State 257 is kept under its low byte and found as 1.
  const Effects* one = table_.effects(500, 1);
  // ASSERT rather than EXPECT, because the next check dereferences the pointer.
  ASSERT_NE(one, nullptr);
  // "broken" has no effectpos and is dropped without taking its neighbours along. The order is
  // that of the file, not of the positions: 2 stands before 0.
  EXPECT_EQ(*one, (Effects{{2, "glow"}, {0, "smoke"}}));
  // The lookup narrows its state as the load does: 257 is 0x101, its low byte is 1, so both calls
  // must give the very same list.
  EXPECT_EQ(table_.effects(500, 257), one);
  ASSERT_NE(table_.effects(500, 7), nullptr);
  EXPECT_EQ(*table_.effects(500, 7), (Effects{{1, "dead"}}));
  EXPECT_EQ(table_.effects(500, 2), nullptr);
  EXPECT_EQ(table_.effects(501, 2), nullptr);  // its only effect lacks a name
  EXPECT_EQ(table_.effects(999, 1), nullptr);
}

// The accepted range joins signed and unsigned 32-bit numbers, from -2147483648 to 4294967295,
// which is why the result is an int64_t. Surrounding spaces and a plus sign are allowed; one stray
// character rejects the whole text.
TEST_F(ObjectStateTableTest, NumbersThatDoNotReadWholeCountAsMissing) {
  struct Case {
    const char* text;
    bool read;
    int64_t value;
  } cases[] = {{"12", true, 12},
               {" -3 ", true, -3},
               {"+4", true, 4},
               {"4294967295", true, 4294967295},
               {"-2147483648", true, INT32_MIN},
               {"4294967296", false, 0},
               {"-2147483649", false, 0},
               {"12x", false, 0},
               {"x12", false, 0},
               {"", false, 0},
               {"-", false, 0},
               {"1.5", false, 0},
               {"99999999999999999999", false, 0}};
  for (const Case& k : cases) {
    int64_t value = 0;
    EXPECT_EQ(ObjectStateTable::readInteger(k.text, value), k.read) << k.text;
    // The value is compared only after a successful read; what a failed read leaves in it is not
    // pinned down here.
    if (k.read) EXPECT_EQ(value, k.value) << k.text;
  }
  ASSERT_TRUE(table_.readText(
      document("<NPC id=\"5a\"><state id=\"1\"><effect effectname=\"a\" effectpos=\"1\"/></state>"
               "</NPC>\n"
               "<NPC id=\"6\"><state id=\"one\"><effect effectname=\"b\" effectpos=\"1\"/></state>"
               "<state id=\"2\"><effect effectname=\"c\" effectpos=\"1.5\"/>"
               "<effect effectname=\"d\" effectpos=\"4\"/></state></NPC>\n"),
      "test"));
  // "5a" must not be read as its leading 5.
  EXPECT_EQ(table_.npcs().count(5), 0u);
  // A state "one" taken as 0 would show up here; unlike a tutor's job, an unreadable state id
  // drops the entry.
  EXPECT_EQ(table_.effects(6, 0), nullptr);
  ASSERT_NE(table_.effects(6, 2), nullptr);
  EXPECT_EQ(*table_.effects(6, 2), (Effects{{4, "d"}}));
}

TEST_F(ObjectStateTableTest, TutorsByJobAndRaceLaterLineWins) {
  ASSERT_TRUE(table_.readText(document("<tutor job=\"3\" race=\"2\" dbid=\"100\"/>\n"
                                       "<tutor job=\"3\" race=\"2\" dbid=\"101\"/>\n"
                                       "<tutor job=\"65539\" race=\"1\" dbid=\"7\"/>\n"
                                       "<tutor race=\"4\" dbid=\"9\"/>\n"
                                       "<tutor job=\"x\" race=\"5\" dbid=\"8\"/>\n"),
                              "test"));
  // Both first lines have job 3 and race 2, so 101 replaces 100.
  EXPECT_EQ(table_.tutor(3, 2), 101u);
  // 65539 is 65536 + 3, so the line is stored under job 3.
  EXPECT_EQ(table_.tutor(3, 1), 7u);  // only the job's low 16 bits count
  EXPECT_EQ(table_.tutor(0, 4), 9u);
  EXPECT_EQ(table_.tutor(0, 5), 8u);  // a job that is not a number is 0
  EXPECT_EQ(table_.tutor(1, 1), 0u);
  // Five lines give four entries, since the first two share a key.
  EXPECT_EQ(table_.tutors().size(), 4u);
  // The race sits above the job's 16 bits: race 2 and job 3 give 131072 + 3 = 131075.
  EXPECT_EQ(ObjectStateTable::tutorKey(3, 2), (2u << 16) | 3u);
}

TEST_F(ObjectStateTableTest, MalformedDocumentGivesAnErrorLineAndNoEntries) {
  ASSERT_TRUE(table_.readText(
      document("<NPC id=\"1\"><state id=\"1\"><effect effectname=\"a\" effectpos=\"1\"/>"
               "</state></NPC><tutor job=\"1\" race=\"1\" dbid=\"2\"/>"),
      "test"));
  // The table must be filled first, so that its emptiness further down proves that a failed read
  // also drops the earlier entries.
  ASSERT_FALSE(table_.npcs().empty());
  log_.clear();
  // The state element is still open when "</NPC>" comes. The second argument is the name that the
  // error line must carry.
  EXPECT_FALSE(table_.readText(
      "<root><NPC id=\"1\"><state id=\"1\"><effect effectname=\"a\" effectpos=\"1\"/></NPC>",
      "/data/config/objectState.xml"));
  EXPECT_TRUE(table_.npcs().empty());
  EXPECT_TRUE(table_.tutors().empty());
  int errors = 0;
  for (const std::string& line : log_.lines())
    errors += line.find("<Error>") != std::string::npos &&
              line.find("[LoadXML]/data/config/objectState.xml") != std::string::npos;
  EXPECT_EQ(errors, 1);
  // A document without "root" has no entries and is no error.
  EXPECT_TRUE(table_.readText("<other/>", "test"));
  EXPECT_TRUE(table_.npcs().empty());
}

// The process-wide table over a data folder of the test's own.
class ObjectStateFileTest : public ObjectStateTableTest {
 protected:
  // The reset makes the next use load again, from this test's folder instead of an earlier result.
  void SetUp() override {
    ObjectStateTableTest::SetUp();
    ASSERT_TRUE(mount_.mounted());
    client::characters::resetObjectStateConfig();
  }
  void TearDown() override { client::characters::resetObjectStateConfig(); }
  // The stream closes on return, so the text is on disk before the test goes on; a second call
  // replaces the whole file.
  void write(const std::string& text) {
    std::ofstream out(disk_.path() / "objectState.xml", std::ios::binary | std::ios::trunc);
    out << text;
  }
  orvix::test::TempDir disk_;
  // Must stay declared after disk_: it is built from that folder's root and, as members go in
  // reverse order, is destroyed before the folder.
  orvix::test::DataConfigMount mount_{disk_.root()};
};

TEST_F(ObjectStateFileTest, ReadOnceOnFirstUse) {
  write(
      document("<NPC id=\"3\"><state id=\"1\"><effect effectname=\"a\" effectpos=\"1\"/>"
               "</state></NPC><tutor job=\"1\" race=\"2\" dbid=\"44\"/>"));
  EXPECT_FALSE(client::characters::objectStateConfigLoaded());
  EXPECT_EQ(client::characters::getTutorDBID(1, 2), 44u);
  EXPECT_TRUE(client::characters::objectStateConfigLoaded());
  // A second read would now find an empty root and lose NPC 3 and the tutor, so the old answers
  // below show that the file was read once.
  write(document(""));
  EXPECT_NE(client::characters::objectStateTable().effects(3, 1), nullptr);
  EXPECT_EQ(client::characters::getTutorDBID(1, 2), 44u);
}

TEST_F(ObjectStateFileTest, MissingOrBrokenFileIsNotReadAgain) {
  EXPECT_EQ(client::characters::getTutorDBID(1, 2), 0u);
  EXPECT_TRUE(client::characters::objectStateConfigLoaded());
  write(document("<tutor job=\"1\" race=\"2\" dbid=\"44\"/>"));
  EXPECT_EQ(client::characters::getTutorDBID(1, 2), 0u);

  client::characters::resetObjectStateConfig();
  // The tutor's attributes are complete but its element is never closed; the 0 below shows that
  // nothing is kept from a broken document.
  write("<root><tutor job=\"1\" race=\"2\" dbid=\"44\">");
  log_.clear();
  EXPECT_EQ(client::characters::getTutorDBID(1, 2), 0u);
  int errors = 0;
  for (const std::string& line : log_.lines())
    errors += line.find("[LoadXML]/data/config/objectState.xml") != std::string::npos;
  EXPECT_EQ(errors, 1);
  // A valid file now lies in place, yet without a reset the failed load still counts as done.
  write(document("<tutor job=\"1\" race=\"2\" dbid=\"44\"/>"));
  EXPECT_EQ(client::characters::getTutorDBID(1, 2), 0u);
  EXPECT_TRUE(client::characters::objectStateTable().tutors().empty());
}

}  // namespace
}  // namespace cvchars::test
