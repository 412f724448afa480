/*
 * Runs a table of relative paths through the check that a path stays below its folder, one test
 * instance for each name, then tests the check for a single segment and the ASCII lower-casing
 * directly.
 */
#include "vfs/safe_path.h"

#include <gtest/gtest.h>

#include <string>

namespace orvix::kernel {
namespace {

struct PathCase {
  std::string name;
  bool safe;
};

class SafeRelativePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SafeRelativePathTest, DecidesWhetherTheNameStaysInside) {
  EXPECT_EQ(IsSafeRelativePath(GetParam().name), GetParam().safe) << GetParam().name;
}

// Dots matter only as a whole segment: "..name" and "a..b" pass, while "/data/.." is refused
// although it would end at the folder itself. The explicit length 4 keeps the zero byte in
// "/a\0b"; without it the string would end at "/a", which is accepted.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeRelativePathTest,
    testing::Values(PathCase{"/data/ui/a.xml", true}, PathCase{"data/ui/a.xml", true},
                    PathCase{"/a", true}, PathCase{"/data/./a.xml", true},
                    PathCase{"/data/..name/a..b", true}, PathCase{"/dir/", true},
                    PathCase{"/data\\ui\\a.xml", true},
                    // reaching out
                    PathCase{"/../etc/passwd", false}, PathCase{"..", false},
                    PathCase{"/data/../../x", false}, PathCase{"/data/..", false},
                    PathCase{"/data\\..\\..\\x", false}, PathCase{"/data/..\\x", false},
                    // other roots
                    PathCase{"//server/share/x", false}, PathCase{"\\\\server\\x", false},
                    PathCase{"\\x", false}, PathCase{"/\\x", false},
                    PathCase{"C:/windows/x", false}, PathCase{"c:x", false},
                    PathCase{"/data/a.txt:stream", false},
                    // nothing or damage
                    PathCase{"", false}, PathCase{"/", false}, PathCase{"/./", false},
                    PathCase{std::string("/a\0b", 4), false}, PathCase{"/a\nb", false},
                    PathCase{"/a\x7f", false}));

TEST(SafePathSegment, AcceptsPlainNamesOnly) {
  for (const char* good : {"a", "a.txt", "...", "..a", "name with spaces"})
    EXPECT_TRUE(IsSafePathSegment(good)) << good;
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:", "\t"})
    EXPECT_FALSE(IsSafePathSegment(bad)) << bad;
}

TEST(ToLowerAscii, LowersOnlyAsciiLetters) {
  EXPECT_EQ(ToLowerAscii("/DATA/Config/A.XML"), "/data/config/a.xml");
  // '@' and '[' stand directly before 'A' and after 'Z', so they catch a letter range that is off
  // by one. Bytes above 0x7F must stay as they are.
  EXPECT_EQ(ToLowerAscii("\xC4\xD6[Z]@"), "\xC4\xD6[z]@");
}

}  // namespace
}  // namespace orvix::kernel
