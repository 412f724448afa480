// Which site a whole-file download's request goes to once sites are given up.
#include "http/download_mirrors.h"

#include <gtest/gtest.h>

namespace orvix::netio {
namespace {
constexpr size_t kNone = DownloadMirrors::kNone;

TEST(DownloadMirrors, GivenUpSiteIsReplacedByTheFindingThenByTheNextInUse) {
  // Sites may end in a slash or not; either way one slash joins them to the path.
  DownloadMirrors mirrors({"http://a/", "http://b", "http://c/", "http://d/"}, "/f.bin");
  EXPECT_EQ(mirrors.url(0), "http://a/f.bin");
  EXPECT_EQ(mirrors.url(1), "http://b/f.bin");
  EXPECT_EQ(mirrors.giveUp(1), 2u) << "nothing found yet: the next site in the list";
  mirrors.markFound(3);
  mirrors.markFound(0);  // the first finding stays
  // A replacement is worked out again when asked for. Site 1 was first sent to 2, but once 3 is
  // marked as found, both 0 and 1 lead to 3. When 3 is given up as well, 2 is the last one left in
  // use.
  EXPECT_EQ(mirrors.giveUp(0), 3u);
  EXPECT_EQ(mirrors.current(1), 3u);
  EXPECT_EQ(mirrors.current(2), 2u) << "a site in use keeps its requests";
  EXPECT_EQ(mirrors.giveUp(3), 2u) << "the finding given up too: the next in use";
  EXPECT_EQ(mirrors.giveUp(2), kNone);
  EXPECT_EQ(mirrors.current(2), 2u) << "with none left a site keeps its own requests";
  EXPECT_FALSE(mirrors.inUse(2));
}

// An empty site list still counts as one entry, whose URL is the path unchanged.
TEST(DownloadMirrors, WithoutSitesThePathIsTheOneUrl) {
  DownloadMirrors mirrors({}, "http://h/x.bin");
  ASSERT_EQ(mirrors.count(), 1u);
  EXPECT_EQ(mirrors.url(0), "http://h/x.bin");
  EXPECT_EQ(mirrors.giveUp(0), kNone);
  EXPECT_EQ(mirrors.current(0), 0u);
}

}  // namespace
}  // namespace orvix::netio
