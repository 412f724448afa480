// The page's list of game files: entries, names, times.
#include "launcher/core/game_file_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/capture_appender.h"

namespace launcher::core {
namespace {

// 2012-12-27 19:46:46 in a zone eight hours east of UTC.
constexpr int64_t kListMoment = 1356608806;

// An entry is name, size and time, separated by semicolons. White space around the name is
// trimmed, backslashes become slashes, and a colon may stand between date and time. With the
// offset of 28800, 19:46:46 on the list becomes 11:46:46 UTC.
TEST(GameFileList, EntriesWithOrWithoutTheLastSemicolon) {
  std::vector<PatchFileEntry> files;
  ASSERT_TRUE(ParseGameFileList(
      " a.exe \r\n;100;2012-12-27 19:46:46;data\\b.pak;7;2012-12-27:19:46:47", 28800, files));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "a.exe");
  EXPECT_EQ(files[0].size, 100u);
  EXPECT_EQ(files[0].time, kListMoment);
  EXPECT_EQ(files[1].name, "data/b.pak");
  EXPECT_EQ(files[1].time, kListMoment + 1);

  ASSERT_TRUE(ParseGameFileList("a.exe;100;2012-12-27 19:46:46;b;9", 28800, files));
  EXPECT_EQ(files.size(), 1u) << "an entry without its time field is not added";
  // The vector still holds an entry from the call before, so this also shows that a parse replaces
  // old contents. An empty list is a success with no files.
  ASSERT_TRUE(ParseGameFileList("", 28800, files));
  EXPECT_TRUE(files.empty());
}

// The list's times are the patch server's wall clock: the machine's zone and
// its daylight saving play no part.
TEST(GameFileList, TimesDoNotDependOnTheMachinesZone) {
  // Copied into a string at once, because the pointer from getenv may no longer be valid after
  // setenv changes the variable.
  const char* old = std::getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Asia/Shanghai"}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    int64_t seconds = 0;
    // 1341144000 is noon UTC on that day, and taking off 28800 gives 04:00 UTC. July has daylight
    // saving in New York and Berlin, so a conversion through local time would give a different
    // result there.
    ASSERT_TRUE(ParseListTime("2012-07-01 12:00:00", 28800, seconds)) << zone;
    EXPECT_EQ(seconds, 1341144000 - 28800) << zone;
    ASSERT_TRUE(ParseListTime("2012-12-27 19:46:46", 0, seconds));
    EXPECT_EQ(seconds, kListMoment + 28800) << zone;
  }
  // The zone belongs to the whole process, so later tests would inherit it. An unset variable is
  // not the same as an empty one, hence the two branches.
  if (old != nullptr)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

// The refused names are empty, absolute with either slash, climbing by "..", with an empty part,
// ending in a slash, or holding a control character.
TEST(GameFileList, NamesThatLeaveTheSystemFolderStopTheLaunch) {
  const char* refused[] = {";1;2012-01-01 00:00:00",
                           "/etc/passwd;1;2012-01-01 00:00:00",
                           "\\abs;1;2012-01-01 00:00:00",
                           "../x;1;2012-01-01 00:00:00",
                           "a\\..\\..\\x;1;2012-01-01 00:00:00",
                           "a//b;1;2012-01-01 00:00:00",
                           "dir/;1;2012-01-01 00:00:00",
                           "a\x01;1;2012-01-01 00:00:00"};
  for (const char* text : refused) {
    orvix::test::CaptureAppender log;
    // Starts with an old entry, and the text opens with a valid one. Both must be gone after the
    // refusal.
    std::vector<PatchFileEntry> files{{"old", 1, 1}};
    EXPECT_FALSE(
        ParseGameFileList(std::string("ok.exe;1;2012-01-01 00:00:00;") + text, 28800, files))
        << text;
    EXPECT_TRUE(files.empty()) << "no entry of a refused list is used";
    EXPECT_TRUE(log.contains("<Error>")) << text;
  }
  // Dots are refused only as a whole ".." part, so a leading dot or two dots inside a name pass.
  // The check also rewrites the name in place.
  std::string name = "sub\\dir/.hidden..x";
  EXPECT_TRUE(CheckGameFileName(name));
  EXPECT_EQ(name, "sub/dir/.hidden..x");
}

// 4294967296 is one more than 32 bits hold, and the accepted size below is the largest that fits.
// A moment before 1970 is refused too.
TEST(GameFileList, SizesAndTimesMustRead) {
  const char* refused[] = {"a;x;2012-01-01 00:00:00",
                           "a;-1;2012-01-01 00:00:00",
                           "a;4294967296;2012-01-01 00:00:00",
                           "a;1;2012-13-01 00:00:00",
                           "a;1;yesterday",
                           "a;1;2012-01-01 00:00:00x",
                           "a;1;1969-12-31 23:59:59"};
  orvix::test::CaptureAppender log;
  for (const char* text : refused) {
    std::vector<PatchFileEntry> files;
    EXPECT_FALSE(ParseGameFileList(text, 28800, files)) << text;
  }
  std::vector<PatchFileEntry> files;
  ASSERT_TRUE(ParseGameFileList("a; 4294967295 ;2012-01-01 00:00:00", 0, files));
  EXPECT_EQ(files[0].size, 4294967295u);
}

// Each of the four numbers fills one byte, the first the highest. Three numbers give 0, and
// version 0 adds no "pv_" folder. Slashes stay as they are in the remote name, while a percent
// sign is itself escaped.
TEST(GameFileList, RemoteNamesAndVersions) {
  EXPECT_EQ(PackVersion("1.0.0.1"), 0x01000001u);
  EXPECT_EQ(PackVersion("1.2.3"), 0u);
  EXPECT_EQ(RemoteGameFileName("cv_clients", PackVersion("1.0.0.1")), "pv_1.0.0.1/cv_clients");
  EXPECT_EQ(RemoteGameFileName("data/a b#?%.pak", 0), "data/a%20b%23%3F%25.pak");
  EXPECT_EQ(RemoteGameFileName("x", 0xFF0A0B0Cu), "pv_255.10.11.12/x");
}

}  // namespace
}  // namespace launcher::core
