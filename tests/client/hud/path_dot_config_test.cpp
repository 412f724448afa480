// The route dots' look from "pathdot.xml": the defaults of a missing or
// rootless file or of one without id 0, the attributes read and those
// missing with their lines, and the file read only once.
#include <optional>
#include <string>
#include <vector>

#include "client/hud/maps/path_dot_config.h"
#include "path_dots_fixture.h"

namespace hud_tests {
namespace {

using client::hud::PathDotConfig;
using client::hud::PathDotInfo;

// One row of the file table. The expected lines are compared whole and in order, down to the
// closing "\r\n", so a row with an empty list also asserts that the load logged nothing of its
// own.
struct ConfigCase {
  const char* what;
  std::optional<std::string> body;  // none: no file
  PathDotInfo info;
  std::vector<std::string> lines;  // Error lines, in order
};

// The expectation for a file whose entry 0 was found: the trailing true goes into loaded. Rows
// that write {} instead expect an untouched PathDotInfo, with the loaded value it starts with.
PathDotInfo Read(float length, int32_t width, int32_t height, const char* style, int32_t destWidth,
                 int32_t destHeight, const char* destStyle) {
  return {length, width, height, style, destWidth, destHeight, destStyle, true};
}

std::vector<ConfigCase> ConfigCases() {
  // Shared start of the lines for absent attributes; a row adds the attribute's name and the id,
  // as in missing + "width> not found! id<0>\r\n".
  const std::string missing = "[PathDotConfig::loadConfig] pathinfo's attribute <";
  return {
      {"no file",
       std::nullopt,
       {},
       {"[PathDotConfig::loadConfig] open file</data/config/pathdot.xml> failed!\r\n"}},
      {"no root",
       "<pathinfo id=\"0\" length=\"3\"/>",
       {},
       {"[PathDotConfig::loadConfig]no root item.\r\n"}},
      {"only id 1",
       "<root><pathinfo id=\"1\" length=\"3\"/></root>",
       {},
       {"[PathDotConfig::loadConfig] pathinfo <0> not found in config!\r\n"}},
      {"no id counts as 1",
       "<root><pathinfo length=\"3\"/></root>",
       {},
       {"[PathDotConfig::loadConfig] pathinfo's attribute <id> not found!\r\n",
        "[PathDotConfig::loadConfig] pathinfo <0> not found in config!\r\n"}},
      {"every attribute",
       "<root><pathinfo id=\"1\" length=\"99\"/><pathinfo id=\"0\" length=\"12.5\" width=\"3\""
       " height=\"4\" destwidth=\"9\" destheight=\"7\" style=\"dot\" deststyle=\"flag\"/></root>",
       Read(12.5f, 3, 4, "dot", 9, 7, "flag"),
       {}},
      {"missing attributes keep their defaults",
       "<root><pathinfo id=\"0\" height=\"8\" style=\"dot\"/></root>",
       Read(10.0f, 5, 8, "dot", 5, 5, "path_hint"),
       {missing + "length> not found! id<0>\r\n", missing + "width> not found! id<0>\r\n",
        missing + "destwidth> not found! id<0>\r\n", missing + "destheight> not found! id<0>\r\n",
        missing + "deststyle> not found! id<0>\r\n"}},
  };
}

// Compares field by field so that a failure names the field. The floats are compared exactly,
// which holds because 12.5 and 10 have exact binary forms.
void ExpectSameInfo(const PathDotInfo& got, const PathDotInfo& want) {
  EXPECT_EQ(got.length, want.length);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.style, want.style);
  EXPECT_EQ(got.destWidth, want.destWidth);
  EXPECT_EQ(got.destHeight, want.destHeight);
  EXPECT_EQ(got.destStyle, want.destStyle);
  EXPECT_EQ(got.loaded, want.loaded);
}

// The Error lines of the route table itself (the file system notes a
// missing file in its own words too).
std::vector<std::string> OwnLines(const orvix::test::CaptureAppender& log) {
  // rfind with position 0 can match only at the very start, so a line that merely mentions
  // "[PathDot" further on is not taken.
  std::vector<std::string> own;
  for (const std::string& line : log.errorMessages())
    if (line.rfind("[PathDot", 0) == 0) own.push_back(line);
  return own;
}

TEST_F(PathDotsTest, ConfigFilesGiveTheirEntries) {
  for (const ConfigCase& c : ConfigCases()) {
    SCOPED_TRACE(c.what);
    // The table is kept after its first read, so without this each later row would get the first
    // row's entry.
    PathDotConfig::forget();
    std::filesystem::remove(config() + "/pathdot.xml");
    if (c.body) writeData("pathdot.xml", *c.body);
    // Cleared after the file is in place and before the first lookup, so the lines compared come
    // from the load alone.
    log.clear();
    const PathDotInfo* info = PathDotConfig::instance().getPathDotInfo(0);
    // Even a missing or rootless file must give an entry for type 0, filled with the defaults.
    ASSERT_NE(info, nullptr);
    ExpectSameInfo(*info, c.info);
    EXPECT_EQ(OwnLines(log), c.lines);
  }
}

TEST_F(PathDotsTest, ConfigIsReadOnceAndHasOnlyTypeZero) {
  writeData("pathdot.xml", "<root><pathinfo id=\"0\" length=\"20\"/></root>");
  ASSERT_NE(PathDotConfig::instance().getPathDotInfo(0), nullptr);
  // The second file has to go unnoticed: the length stays 20, not 30, because nothing here calls
  // forget().
  writeData("pathdot.xml", "<root><pathinfo id=\"0\" length=\"30\"/></root>");
  EXPECT_EQ(PathDotConfig::instance().getPathDotInfo(0)->length, 20.0f);
  log.clear();
  for (int32_t type : {1, -1, 2})
    EXPECT_EQ(PathDotConfig::instance().getPathDotInfo(type), nullptr) << type;
  EXPECT_EQ(errorLines({"[PathDotConfig::getPathDotInfo] invalid type<-1>"}), 1);
  // Three refused types give three lines in total, so a refusal neither repeats its line nor reads
  // the file again with lines of its own.
  EXPECT_EQ(log.errorMessages().size(), 3u);
}

}  // namespace
}  // namespace hud_tests
