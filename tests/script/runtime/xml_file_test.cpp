// XML documents read and written through the virtual file system.
#include "script/xml_file.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime_fixture.h"
#include "support/nested_xml.h"

namespace {

using orvix::test::CountLines;
using orvix::test::MountedFolderTest;

using XmlFiles = MountedFolderTest;

// Loads and saves XML through virtual paths under /rt, which stand for files in the fixture's disk
// folder, and checks the code page taken from a declaration. LoadXML's result says only whether
// the file could be read; faults in its content show in the document's Error() and in the log. The
// tests therefore check result, document and log separately. Saving is checked on the raw bytes
// first and then by loading the file again.
TEST_F(XmlFiles, LoadReadsTheDocument) {
  disk_.write("good.xml",
              "<?xml version=\"1.0\"?>\r\n<root a=\"1\">\r\n  <item>text</item>\r\n</root>\r\n");
  TiXmlDocument document;
  ASSERT_TRUE(LoadXML("/rt/good.xml", document));
  EXPECT_FALSE(document.Error());
  ASSERT_NE(document.RootElement(), nullptr);
  EXPECT_STREQ(document.RootElement()->Attribute("a"), "1");
  EXPECT_STREQ(document.RootElement()->FirstChildElement("item")->GetText(), "text");
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(XmlFiles, ParseErrorsAreLoggedWithLineAndColumnFromOne) {
  const struct {
    const char* name;
    const char* text;
    const char* line;
  } cases[] = {
      {"unclosed.xml", "<root>\n  <item>text</item>\n  <open>\n</root>\n",
       "[LoadXML]/rt/unclosed.xml: Error reading end tag., line: 4, col: 1\r\n"},
      {"attribute.xml", "<root>\n\n   <a b></a></root>",
       "[LoadXML]/rt/attribute.xml: Error reading Attributes., line: 3, col: 8\r\n"},
      // No position at all: the parser reports 0 for both.
      {"empty.xml", "", "[LoadXML]/rt/empty.xml: Error document empty., line: 0, col: 0\r\n"},
  };
  for (const auto& c : cases) {
    disk_.write(c.name, c.text);
    // Each case starts with an empty log, so the count of 1 below belongs to this file alone.
    log_.clear();
    TiXmlDocument document;
    // True although the parse fails: the file was read, and callers must ask Error() as well.
    EXPECT_TRUE(LoadXML((std::string("/rt/") + c.name).c_str(), document)) << c.name;
    EXPECT_TRUE(document.Error()) << c.name;
    EXPECT_EQ(document.FirstChild(), nullptr) << c.name;  // nothing read before the fault
    EXPECT_EQ(CountLines(log_, c.line), 1)
        << c.name << ": " << (log_.lines().empty() ? "" : log_.lines()[0]);
  }
}

TEST_F(XmlFiles, DeepNestingIsRefusedWithOneLine) {
  disk_.write("deep.xml", "<?xml version=\"1.0\"?>" + orvix::test::RootWithNest("root", 100000));
  TiXmlDocument document;
  EXPECT_TRUE(LoadXML("/rt/deep.xml", document));
  EXPECT_TRUE(document.Error());
  EXPECT_EQ(document.FirstChild(), nullptr);
  // One line in total, so the refusal is not followed by a "[LoadXML]" parse error for the same
  // file.
  EXPECT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(CountLines(log_, "[XML]/rt/deep.xml nests deeper than 256 levels; not read.\r\n"), 1);
}

TEST_F(XmlFiles, MissingFileGivesFalseWithoutALine) {
  TiXmlDocument document;
  EXPECT_FALSE(LoadXML("/rt/absent.xml", document));
  EXPECT_FALSE(LoadXML(nullptr, document));
  // Other log lines are allowed here; only the parser's prefix must be absent.
  for (const std::string& line : log_.lines()) EXPECT_EQ(line.find("[LoadXML]"), std::string::npos);
}

// Names match without regard to case, and an encoding that is not recognised gives 0, as does a
// missing one. The last case also gives 0 because a comment comes first: the declaration counts
// only as the document's first node.
TEST(XmlEncoding, CodePageOfTheDeclaration) {
  const struct {
    const char* text;
    int codePage;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", 65001},
      {"<?xml version=\"1.0\" encoding=\"uTf-8\"?><r/>", 65001},
      {"<?xml version=\"1.0\" encoding=\"GB2312\"?><r/>", 936},
      {"<?xml version=\"1.0\" encoding=\"cp936\"?><r/>", 936},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", 0},
      {"<?xml version=\"1.0\"?><r/>", 0},
      {"<r/>", 0},
      {"<!-- first --><?xml version=\"1.0\" encoding=\"utf-8\"?><r/>", 0},
  };
  for (const auto& c : cases) {
    TiXmlDocument document;
    document.Parse(c.text);
    EXPECT_EQ(getXmlEncodingCodePage(document), c.codePage) << c.text;
  }
}

TEST_F(XmlFiles, SaveWritesAMarkForUtf8AndLoadReadsItBack) {
  const struct {
    const char* encoding;  // null: no declaration
    bool mark;
  } cases[] = {
      {"utf-8", true},   {"UTF-8", true},  {"Utf-8", true},
      {"gb2312", false}, {"cp936", false}, {nullptr, false},
  };
  int index = 0;
  for (const auto& c : cases) {
    TiXmlDocument document;
    // LinkEndChild takes ownership of the node, so nothing here is deleted by hand. The
    // declaration is linked before the root because it must be the first node to be found.
    if (c.encoding != nullptr) document.LinkEndChild(new TiXmlDeclaration("1.0", c.encoding, ""));
    auto* root = new TiXmlElement("settings");
    root->SetAttribute("volume", 7);
    auto* name = new TiXmlElement("name");
    name->LinkEndChild(new TiXmlText("player one"));
    root->LinkEndChild(name);
    document.LinkEndChild(root);

    // A file name per case (saved0.xml, saved1.xml and so on) keeps a case from reading back what
    // an earlier one wrote.
    const std::string file = "saved" + std::to_string(index++) + ".xml";
    ASSERT_TRUE(SaveXML(("/rt/" + file).c_str(), document));
    const std::string bytes = disk_.read(file);
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // UTF-8 byte order mark as a prefix.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, c.mark) << (c.encoding ? c.encoding : "none");

    TiXmlDocument back;
    ASSERT_TRUE(LoadXML(("/rt/" + file).c_str(), back));
    // For the first three cases this also shows that the mark at the start does not disturb the
    // parser.
    EXPECT_FALSE(back.Error()) << back.ErrorDesc();
    ASSERT_NE(back.RootElement(), nullptr);
    int volume = 0;
    back.RootElement()->QueryIntAttribute("volume", &volume);
    EXPECT_EQ(volume, 7);
    EXPECT_STREQ(back.RootElement()->FirstChildElement("name")->GetText(), "player one");
  }
}

TEST_F(XmlFiles, SaveRefusesAPathItCannotOpen) {
  TiXmlDocument document;
  document.Parse("<r/>");
  // The parent folders do not exist, and saving does not create them.
  EXPECT_FALSE(SaveXML("/rt/no/such/folder/x.xml", document));
  EXPECT_FALSE(SaveXML(nullptr, document));
}

}  // namespace
