/*
 * Exercises a store of named integer, float and text variables that is loaded from and saved to an
 * XML file. A test sets variables and saves them, or writes a file through loadText and reads the
 * values back. Names are matched without regard to case, and the three kinds do not share names.
 * Log lines go to the capture, which tests that count lines clear first, since building the
 * fixture's own store has already logged a failed load.
 */
#include "orvix/kernel/core_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "orvix/kernel/kernel_dir.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using orvix::kernel::CoreConfig;
using orvix::test::CaptureAppender;
using orvix::test::TempDir;

// A store with no file behind it yet (its constructor's load fails quietly
// into the capture).
class CoreConfigTest : public ::testing::Test {
 protected:
  CoreConfigTest() : config_("no-such-coreconfig.xml") {}

  // Writes a variable file and loads it.
  bool loadText(const std::string& body) {
    dir_.write("config.xml", body);
    return config_.load(dir_.file("config.xml").c_str());
  }

  // Must stay above config_: members are built in order of declaration, and the capture has to be
  // in place when the store's constructor logs its failed load.
  CaptureAppender capture_;
  TempDir dir_;
  CoreConfig config_;
};

// Has to match the declaration that save writes byte for byte, because the save test compares the
// whole file. Loading does not depend on it: other tests load files with a utf-8 declaration or
// with none.
const char* kHeader = "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n";

TEST_F(CoreConfigTest, NamesAreFoldedAndKindsAreSeparate) {
  config_.setIntegerVar("SEH", 1);
  // Replaces the 1 set above, since both names fold to the same one. The text and the float of
  // that name leave the integer at 2.
  config_.setIntegerVar("seh", 2);
  config_.setStringVar("Seh", "text");
  config_.setFloatVar("SEH", 3.5f);
  EXPECT_EQ(config_.getIntegerVar("Seh"), 2);
  EXPECT_STREQ(config_.getStringVar("sEH"), "text");
  int32_t value = 0;
  EXPECT_TRUE(config_.tryGetIntegerVar("sEh", &value));
  EXPECT_EQ(value, 2);
  config_.setIntegerVar("only_integer", 5);
  // A missing text gives null but a missing integer gives 0, which a stored 0 would give too. A
  // caller who must tell the two apart needs tryGetIntegerVar.
  EXPECT_EQ(config_.getStringVar("only_integer"), nullptr);
  config_.setStringVar("only_text", "x");
  EXPECT_EQ(config_.getIntegerVar("only_text"), 0);
  EXPECT_FALSE(config_.tryGetIntegerVar("only_text", &value));
  EXPECT_EQ(value, 2);  // untouched
}

TEST_F(CoreConfigTest, ValuesAreParsedLikeTheCLibrary) {
  // Leading blanks and a sign are accepted and parsing stops at the first character that does not
  // belong, so "12abc" gives 12 and "abc" gives 0. Integers beyond 32 bits end at the nearest
  // limit instead of wrapping round.
  ASSERT_TRUE(loadText(std::string(kHeader) + "<config>\n"
                                              "  <integer name=\"a\" value=\"12abc\"/>\n"
                                              "  <integer name=\"b\" value=\"abc\"/>\n"
                                              "  <integer name=\"c\" value=\"  -7\"/>\n"
                                              "  <integer name=\"d\" value=\"+42\"/>\n"
                                              "  <integer name=\"e\" value=\"99999999999\"/>\n"
                                              "  <integer name=\"f\" value=\"-99999999999\"/>\n"
                                              "  <float name=\"g\" value=\"1.5\"/>\n"
                                              "  <float name=\"h\" value=\"1e999\"/>\n"
                                              "  <float name=\"i\" value=\"x\"/>\n"
                                              "</config>\n"));
  EXPECT_EQ(config_.getIntegerVar("a"), 12);
  EXPECT_EQ(config_.getIntegerVar("b"), 0);
  EXPECT_EQ(config_.getIntegerVar("c"), -7);
  EXPECT_EQ(config_.getIntegerVar("d"), 42);
  EXPECT_EQ(config_.getIntegerVar("e"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(config_.getIntegerVar("f"), std::numeric_limits<int32_t>::min());
  // Without a path, save writes to the file that was loaded last. The floats are checked through
  // their saved text, which has six decimals: 1e999 has overflowed to inf, and "x" has become 0.
  ASSERT_TRUE(config_.save());
  const std::string saved = dir_.read("config.xml");
  EXPECT_NE(saved.find("<float name=\"g\" value=\"1.500000\" />"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<float name=\"h\" value=\"inf\" />"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<float name=\"i\" value=\"0.000000\" />"), std::string::npos) << saved;
}

TEST_F(CoreConfigTest, SaveWritesTextsThenIntegersThenFloatsSortedByName) {
  // The calls mix kinds, cases and order on purpose, so that the order in the file cannot come
  // from the order of the calls. Names are saved in their folded form, Zeta as zeta.
  config_.setFloatVar("Zeta", 0.25f);
  config_.setIntegerVar("b", -3);
  config_.setStringVar("B", "two");
  config_.setIntegerVar("A", 1);
  config_.setStringVar("a", "x & \"y\" <z>");
  config_.setFloatVar("alpha", -2.0f);
  ASSERT_TRUE(config_.save(dir_.file("saved.xml").c_str()));
  EXPECT_EQ(dir_.read("saved.xml"),
            std::string(kHeader) +
                "<config>\n"
                // the library quotes a value holding '"' with apostrophes
                "    <string name=\"a\" value='x &amp; &quot;y&quot; &lt;z&gt;' />\n"
                "    <string name=\"b\" value=\"two\" />\n"
                "    <integer name=\"a\" value=\"1\" />\n"
                "    <integer name=\"b\" value=\"-3\" />\n"
                "    <float name=\"alpha\" value=\"-2.000000\" />\n"
                "    <float name=\"zeta\" value=\"0.250000\" />\n"
                "</config>\n");
  // Saving to a given path also makes it the file name of the store, so a later save without a
  // path would go there.
  EXPECT_EQ(config_.fileName(), dir_.file("saved.xml"));
}

TEST_F(CoreConfigTest, RoundTripKeepsEveryVariable) {
  config_.setStringVar("path", "C:\\games\\data");
  // Two GBK characters as raw bytes. They have to come back unchanged through a file that declares
  // gb2312.
  config_.setStringVar("gbk", "\xD6\xD0\xCE\xC4");
  config_.setStringVar("empty", "");
  config_.setIntegerVar("codepage_internal", 65001);
  // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
  // before the minus is applied.
  config_.setIntegerVar("negative", -2147483647 - 1);
  config_.setFloatVar("scale", 1.5f);
  ASSERT_TRUE(config_.save(dir_.file("round.xml").c_str()));

  // A second store is used so that the values can have come from the file alone.
  CoreConfig copy("no-such-coreconfig.xml");
  ASSERT_TRUE(copy.load(dir_.file("round.xml").c_str()));
  EXPECT_STREQ(copy.getStringVar("path"), "C:\\games\\data");
  EXPECT_STREQ(copy.getStringVar("gbk"), "\xD6\xD0\xCE\xC4");
  EXPECT_STREQ(copy.getStringVar("empty"), "");
  EXPECT_EQ(copy.getIntegerVar("codepage_internal"), 65001);
  EXPECT_EQ(copy.getIntegerVar("negative"), -2147483647 - 1);
  ASSERT_TRUE(copy.save(dir_.file("again.xml").c_str()));
  // Equal files also cover the float "scale", which is not read back above, and show that loading
  // and saving again changes nothing.
  EXPECT_EQ(dir_.read("again.xml"), dir_.read("round.xml"));
}

TEST_F(CoreConfigTest, KindsMayBeMixedAndTheLastEqualNameWins) {
  // "n" and "N" fold to one name, so the later 2 replaces the 1, and likewise for "s". The
  // comment, the extra attribute, the loose text and the unknown element are passed over without
  // failing the load.
  ASSERT_TRUE(
      loadText("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<!-- comment --><config extra=\"ignored\">\n"
               "  <integer name=\"n\" value=\"1\"/>\n"
               "  <string name=\"s\" value=\"first\"/>\n"
               "  <other name=\"o\" value=\"1\"/>text\n"
               "  <integer name=\"N\" value=\"2\"/>\n"
               "  <string name=\"S\" value=\"second\"/>\n"
               "  <float name=\"f\" value=\"2\"/>\n"
               "</config>\n"));
  EXPECT_EQ(config_.getIntegerVar("n"), 2);
  EXPECT_STREQ(config_.getStringVar("s"), "second");
  EXPECT_EQ(config_.getStringVar("o"), nullptr);
}

TEST_F(CoreConfigTest, LoadReplacesEverythingItHeld) {
  config_.setIntegerVar("stale", 1);
  ASSERT_TRUE(loadText("<config><integer name=\"fresh\" value=\"2\"/></config>"));
  // A null result pointer is allowed when the caller wants to know just whether the variable
  // exists.
  EXPECT_FALSE(config_.tryGetIntegerVar("stale", nullptr));
  EXPECT_EQ(config_.getIntegerVar("fresh"), 2);
}

TEST_F(CoreConfigTest, UnreadableFileKeepsTheValues) {
  config_.setIntegerVar("kept", 7);
  // Each body fails in the parser, before the store is emptied, so the 7 has to survive all of
  // them in turn, and the missing file after them.
  const struct {
    const char* name;
    const char* body;
  } cases[] = {
      {"malformed", "<config><integer name=\"x\" value=\"1\"></config>"},
      {"empty", ""},
      {"not xml", "\x01\x02 garbage"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(loadText(c.body)) << c.name;
    EXPECT_EQ(config_.getIntegerVar("kept"), 7) << c.name;
  }
  EXPECT_FALSE(config_.load(dir_.file("missing.xml").c_str()));
  EXPECT_EQ(config_.getIntegerVar("kept"), 7);
}

TEST_F(CoreConfigTest, WrongRootEmptiesTheStore) {
  config_.setIntegerVar("gone", 7);
  // This text does parse, so the old values are dropped before the root is refused. A false from
  // load therefore does not tell a caller whether the old values are still there.
  EXPECT_FALSE(loadText("<settings><integer name=\"x\" value=\"1\"/></settings>"));
  EXPECT_FALSE(config_.tryGetIntegerVar("gone", nullptr));
  EXPECT_FALSE(config_.tryGetIntegerVar("x", nullptr));
}

TEST_F(CoreConfigTest, ElementWithoutNameOrValueStopsTheLoad) {
  // Loading goes by kind, not by place in the file: in the third case the float without a value
  // stands first, yet the text behind it is loaded. What was read before the faulty element stays,
  // and what would have come after it is left out.
  const struct {
    const char* body;
    bool hasBefore;
  } cases[] = {
      {"<config><string name=\"before\" value=\"1\"/><string value=\"x\"/>"
       "<string name=\"after\" value=\"2\"/><integer name=\"i\" value=\"3\"/></config>",
       true},
      {"<config><string name=\"before\" value=\"1\"/><integer name=\"i\"/>"
       "<integer name=\"after\" value=\"2\"/></config>",
       true},
      {"<config><float name=\"f\"/><string name=\"before\" value=\"1\"/></config>", true},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(loadText(c.body)) << c.body;
    // A load of parsed XML starts from an empty store, so "before" comes from this body and not
    // from the previous case.
    EXPECT_EQ(config_.getStringVar("before") != nullptr, c.hasBefore) << c.body;
    EXPECT_EQ(config_.getStringVar("after"), nullptr) << c.body;
    EXPECT_FALSE(config_.tryGetIntegerVar("after", nullptr)) << c.body;
  }
}

TEST_F(CoreConfigTest, ConstructorLoadsFromTheKernelDirectoryOrLogs) {
  dir_.write("good.xml", "<config><integer name=\"SEH\" value=\"1\"/></config>");
  // The constructor joins its argument to the kernel directory with a slash, so the absolute path
  // of the temporary file has to be made relative to that directory first.
  const std::string relative =
      std::filesystem::relative(dir_.file("good.xml"), q5Kernel_GetKernelDir()).string();
  CoreConfig good(relative.c_str());
  EXPECT_EQ(good.getIntegerVar("seh"), 1);
  EXPECT_EQ(good.fileName(), std::string(q5Kernel_GetKernelDir()) + "/" + relative);

  // Drops what the fixture's store logged, so that the single line counted below belongs to "bad".
  capture_.clear();
  dir_.write("bad.xml", "<settings/>");
  const std::string badRelative =
      std::filesystem::relative(dir_.file("bad.xml"), q5Kernel_GetKernelDir()).string();
  CoreConfig bad(badRelative.c_str());
  const std::string path = std::string(q5Kernel_GetKernelDir()) + "/" + badRelative;
  ASSERT_EQ(capture_.lines().size(), 1u);
  // With position 0, rfind can match at the very start alone, which makes this a test for a
  // prefix.
  EXPECT_EQ(capture_.lines()[0].rfind("<Error>", 0), 0u);
  EXPECT_TRUE(capture_.contains(" [CoreConfig::CoreConfig] " + path + " error.\r\n"));
}

TEST_F(CoreConfigTest, NullNamesAreRefused) {
  capture_.clear();
  EXPECT_EQ(config_.getIntegerVar(nullptr), 0);
  EXPECT_EQ(config_.getStringVar(nullptr), nullptr);
  int32_t value = 3;
  EXPECT_FALSE(config_.tryGetIntegerVar(nullptr, &value));
  EXPECT_EQ(value, 3);
  config_.setIntegerVar(nullptr, 1);
  config_.setFloatVar(nullptr, 1);
  config_.setStringVar(nullptr, "x");
  config_.setStringVar("x", nullptr);
  EXPECT_EQ(config_.getStringVar("x"), nullptr);
  const auto lines = capture_.lines();
  // Seven calls were refused but two lines were written: getIntegerVar and getStringVar report a
  // null name, while tryGetIntegerVar and the setters refuse silently.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" [CoreConfig::getIntegerVar] sVarName == NULL.\r\n"), std::string::npos);
  EXPECT_NE(lines[1].find(" [CoreConfig::getStringVar] sVarName == NULL.\r\n"), std::string::npos);
}

TEST_F(CoreConfigTest, NamesLongerThan239BytesAreRefused) {
  const std::string longest(239, 'K');
  const std::string tooLong(240, 'K');
  capture_.clear();
  config_.setIntegerVar(longest.c_str(), 1);
  // The longest name is folded like any other, so the lower-case spelling finds the value and
  // nothing is logged.
  EXPECT_EQ(config_.getIntegerVar(std::string(239, 'k').c_str()), 1);
  EXPECT_TRUE(capture_.lines().empty());

  config_.setIntegerVar(tooLong.c_str(), 2);
  config_.setStringVar(tooLong.c_str(), "x");
  config_.setFloatVar(tooLong.c_str(), 1);
  EXPECT_EQ(config_.getIntegerVar(tooLong.c_str()), 0);
  EXPECT_EQ(config_.getStringVar(tooLong.c_str()), nullptr);
  EXPECT_FALSE(config_.tryGetIntegerVar(tooLong.c_str(), nullptr));
  // One line for each of the six refused calls. Unlike with null names, the setters and
  // tryGetIntegerVar log here too.
  EXPECT_EQ(capture_.lines().size(), 6u);
  EXPECT_TRUE(capture_.contains("<Error>"));
  EXPECT_TRUE(capture_.contains("[CoreConfig::setIntegerVar] name of 240 bytes"));

  // In a file: the long name is left out, the rest still loads.
  ASSERT_TRUE(loadText("<config><integer name=\"" + tooLong +
                       "\" value=\"1\"/><integer name=\"short\" value=\"2\"/></config>"));
  // A missing name stops the load, but an overlong one costs just its own element.
  EXPECT_EQ(config_.getIntegerVar("short"), 2);
}

TEST_F(CoreConfigTest, SaveReportsWriteFailures) {
  config_.setStringVar("a", "b");
  // Missing folders are not created by save, so the file cannot be opened.
  EXPECT_FALSE(config_.save(dir_.file("no/such/folder/x.xml").c_str()));
  EXPECT_FALSE(config_.save("/dev/full"));  // opens, but every write fails
  EXPECT_TRUE(config_.save(dir_.file("ok.xml").c_str()));
}

TEST_F(CoreConfigTest, BackslashPathsAreTakenAsSeparators) {
  config_.setIntegerVar("x", 1);
  // The folder has to exist beforehand, because save will not make it.
  ASSERT_TRUE(std::filesystem::create_directory(dir_.path() / "sub"));
  // On Linux a backslash is an ordinary character in a file name. Without the conversion, save
  // would succeed but leave a file called "sub\x.xml" beside the folder and nothing inside it.
  std::string path = dir_.file("sub") + "\\x.xml";
  ASSERT_TRUE(config_.save(path.c_str()));
  EXPECT_FALSE(dir_.read("sub/x.xml").empty());
}

TEST(CoreConfigInstance, IsOneStore) {
  // The shared store outlives this test, so the variable has a name of its own that other tests
  // are unlikely to meet.
  CoreConfig::instance().setIntegerVar("test_instance_value", 11);
  EXPECT_EQ(&CoreConfig::instance(), &CoreConfig::instance());
  EXPECT_EQ(CoreConfig::instance().getIntegerVar("TEST_INSTANCE_VALUE"), 11);
}

}  // namespace
