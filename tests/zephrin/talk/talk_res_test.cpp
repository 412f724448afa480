// The talk texts: lookups, the two file forms, additions, and the
// converter as a library function and as a tool.
#include "zephrin/talk_res.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <tinyxml.h>

#include <cstdlib>
#include <string>

#include "zephrin/config_folder.h"
#include "zephrin/talk_files.h"

namespace {

using zephrin::TalkRes;
using zephrin::test::talkBin;
using zephrin::test::talkXml;

// Follows the talk texts from file to lookup and through the converter. A TalkRes reads its file
// at the first getTalk, taking talk.bin if it exists and talk.xml otherwise, and keeps the result
// from then on. Tests must therefore write their files before the first lookup and use a new
// TalkRes to see a new file. The TalkTexts tests work in a config folder, while the others call
// addTalk, readBin, saveToBin or OptimizeTalk directly.
class TalkTexts : public zephrin::test::ConfigFolderTest {
 protected:
  TalkTexts() : ConfigFolderTest("/config") {}
};

TEST_F(TalkTexts, LookupsWrapAndMiss) {
  disk_.write("talk.bin", talkBin({{5, {"zero", "one", "two"}}, {6, {}}}));
  TalkRes talk;
  // The index wraps around the group's size: with three texts 4 gives 1, and 4294967295, a
  // multiple of 3, gives 0. Group 6 exists but is empty, and it must give the miss text rather
  // than divide by zero.
  const struct {
    uint32_t group, index;
    const char* text;
  } cases[] = {
      {5, 0, "zero"},
      {5, 4, "one"},
      {5, 4294967295u, "zero"},
      {7, 2, "Can't find talk(7, 2)."},
      {6, 0, "Can't find talk(6, 0)."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(talk.getTalk(c.group, c.index), c.text) << c.group << "/" << c.index;
}

TEST_F(TalkTexts, XmlWhenThereIsNoBin) {
  // Groups with the same id are joined, so "b" becomes index 2 of group 3. A group without an id
  // goes to 0.
  disk_.write("talk.xml",
              "<root><group id=\"3\"><string value=\"a\"/><string/></group>"
              "<group><string value=\"nil\"/></group>"
              "<group id=\"3\"><string value=\"b\"/></group></root>");
  TalkRes talk;
  EXPECT_EQ(talk.getTalk(3, 0), "a");
  EXPECT_EQ(talk.getTalk(3, 1), "");  // a "string" without "value"
  EXPECT_EQ(talk.getTalk(3, 2), "b");
  EXPECT_EQ(talk.getTalk(0, 0), "nil");
}

TEST_F(TalkTexts, ABinWithoutGroupsStillCounts) {
  disk_.write("talk.xml", talkXml({{1, {"from xml"}}}));
  // The three files are a count of 1 with no group after it, a count of 0 with bytes left over,
  // and an empty file. The lengths are given because the zero bytes would otherwise end the
  // strings.
  for (const std::string& bin :
       {std::string("\1\0\0\0", 4), std::string("\0\0\0\0\1\0\0\0", 8), std::string()}) {
    disk_.write("talk.bin", bin);
    TalkRes talk;
    EXPECT_EQ(talk.getTalk(1, 0), "Can't find talk(1, 0).") << bin.size();
  }
}

TEST_F(TalkTexts, LoadsOnceAndKeepsAddedTexts) {
  TalkRes talk;
  // Adding a text does not load the file, so the talk.bin written afterwards is still read at the
  // first lookup.
  talk.addTalk(2, "added", -1);
  disk_.write("talk.bin", talkBin({{2, {"loaded"}}}));
  EXPECT_EQ(talk.getTalk(2, 0), "loaded");  // the binary form sets the first texts
  disk_.write("talk.bin", talkBin({{2, {"again"}}}));
  EXPECT_EQ(talk.getTalk(2, 0), "loaded");
  TalkRes none;
  EXPECT_EQ(none.getTalk(1, 1), "Can't find talk(1, 1).");
}

TEST(TalkAdd, Positions) {
  // -1 and positions past the end append, while others insert before the text now at that
  // position.
  const struct {
    int32_t index;
    std::vector<std::string> texts;
  } cases[] = {
      {-1, {"a", "b", "x"}}, {0, {"x", "a", "b"}}, {1, {"a", "x", "b"}},
      {2, {"a", "b", "x"}},  {9, {"a", "b", "x"}},
  };
  for (const auto& c : cases) {
    TalkRes talk("/nothing/talk.bin", "/nothing/talk.xml");
    talk.addTalk(4, "a", -1);
    talk.addTalk(4, "b", -1);
    talk.addTalk(4, "x", c.index);
    EXPECT_EQ(talk.groups().at(4).texts, c.texts) << c.index;
    EXPECT_EQ(talk.groups().at(4).id, 4u);
  }
}

TEST(TalkBin, TruncatedAndHugeCountsEndTheReading) {
  const std::string good = talkBin({{1, {"alpha", "beta"}}, {2, {"gamma"}}});
  for (size_t cut = 0; cut <= good.size(); ++cut) {
    // A fresh object for each cut keeps groups of an earlier pass out of the check.
    TalkRes talk;
    talk.readBin(good.substr(0, cut));
    for (const auto& [id, group] : talk.groups()) EXPECT_LE(group.texts.size(), 2u) << cut;
  }
  TalkRes whole;
  whole.readBin(good);
  EXPECT_EQ(whole.groups().at(2).texts, std::vector<std::string>{"gamma"});

  zephrin::test::CodecBytes huge;
  // The group claims four billion texts but has bytes for one, so it is dropped whole.
  huge.u32(1).u32(9).u32(4000000000u).u32(3).raw("abc");
  TalkRes hugeCount;
  hugeCount.readBin(huge.str());
  EXPECT_TRUE(hugeCount.groups().empty());

  zephrin::test::CodecBytes longText;
  // Here the count of 2 is believable and the second length is not. The group stays, with an empty
  // second text.
  longText.u32(1).u32(9).u32(2).u32(3).raw("abc").u32(0xFFFFFFF0u).raw("def");
  TalkRes hugeLength;
  hugeLength.readBin(longText.str());
  ASSERT_EQ(hugeLength.groups().at(9).texts.size(), 2u);
  EXPECT_EQ(hugeLength.groups().at(9).texts[0], "abc");
  EXPECT_EQ(hugeLength.groups().at(9).texts[1], "");
}

TEST(TalkBin, SaveWritesGroupsInOrderAndReadsBack) {
  orvix::test::TempDir folder;
  TalkRes talk("/nothing/talk.bin", "/nothing/talk.xml");
  // Group 5 is added before group 2, yet the file must list 2 first.
  talk.addTalk(5, "five", -1);
  talk.addTalk(2, "two", -1);
  talk.addTalk(2, "", -1);
  ASSERT_TRUE(talk.saveToBin(folder.file("out.bin").c_str()));
  EXPECT_EQ(folder.read("out.bin"), talkBin({{2, {"two", ""}}, {5, {"five"}}}));
  TalkRes back;
  back.readBin(folder.read("out.bin"));
  EXPECT_EQ(back.groups().size(), 2u);
  EXPECT_EQ(back.groups().at(2).texts, talk.groups().at(2).texts);

  orvix::test::CaptureAppender log;
  EXPECT_FALSE(talk.saveToBin(folder.file("no/such/folder/out.bin").c_str()));
  EXPECT_TRUE(log.contains("[TalkRes::saveToBin]save to " + folder.file("no/such/folder/out.bin") +
                           " failed.\r\n"));
}

TEST(OptimizeTalk, ConvertsBesideTheFile) {
  orvix::test::TempDir folder;
  // The groups are given as 9 and then 1, and the converter writes them sorted by id. The result
  // takes the input's name with the ending changed to bin, for .txt as for .xml.
  const zephrin::test::TalkGroups groups = {{9, {"nine", "niner"}}, {1, {"one"}}};
  for (const char* name : {"talk.xml", "talk.txt"}) {
    folder.write(name, talkXml(groups));
    ASSERT_TRUE(zephrin::OptimizeTalk(folder.file(name).c_str())) << name;
    EXPECT_EQ(folder.read("talk.bin"), talkBin({{1, {"one"}}, {9, {"nine", "niner"}}})) << name;
  }
  orvix::test::CaptureAppender log;
  folder.write("broken.xml", "<root><group");
  EXPECT_FALSE(zephrin::OptimizeTalk(folder.file("broken.xml").c_str()));
  EXPECT_TRUE(log.contains("[OptimizeTalk]parse " + folder.file("broken.xml") + " failed"));
  EXPECT_FALSE(folder.exists("broken.bin"));
  for (const char* shortLine : {"", "ab", static_cast<const char*>(nullptr)}) {
    log.clear();
    EXPECT_FALSE(zephrin::OptimizeTalk(shortLine));
    // A null pointer must not be streamed as text, so it is named instead.
    EXPECT_TRUE(log.contains("[OptimizeTalk]")) << (shortLine ? shortLine : "null");
  }
}

TEST_F(TalkTexts, ToolOutputLoadsBackToTheSameTexts) {
  const zephrin::test::TalkGroups groups = {{3, {"hello", "\xE4\xBD\xA0\xE5\xA5\xBD"}}, {1, {"x"}}};
  const std::string xml = disk_.write("talk.xml", talkXml(groups));
  // The quotes keep the path one word for the shell.
  const std::string command = std::string(OPTIMIZE_TALK_TOOL) + " '" + xml + "' > /dev/null";
  const int status = std::system(command.c_str());
  // system() returns a wait status, and the exit code may be taken from it only if the tool ended
  // normally.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(disk_.exists("talk.bin"));
  TalkRes fromBin;
  // There is no none.bin, so this object falls back to the XML file. Group 4 is in neither form,
  // and both must give the same miss text.
  TalkRes fromXml("/config/none.bin");
  for (uint32_t group : {1u, 3u, 4u})
    for (uint32_t index : {0u, 1u, 2u})
      EXPECT_EQ(fromBin.getTalk(group, index), fromXml.getTalk(group, index));
  EXPECT_EQ(fromBin.getTalk(3, 1), "\xE4\xBD\xA0\xE5\xA5\xBD");
  const std::string bad =
      std::string(OPTIMIZE_TALK_TOOL) + " '" + disk_.write("bad.xml", "<root") + "' > /dev/null";
  const int failed = std::system(bad.c_str());
  EXPECT_EQ(WEXITSTATUS(failed), 1);
  EXPECT_FALSE(disk_.exists("bad.bin"));
}

}  // namespace
