// Transfers cut in mid-body: a graceful end or a TCP reset from the server.
// A whole-file download asks again for the missing bytes only and still
// ends with the right file and sums.
#include <cinttypes>
#include <cstdio>
#include <filesystem>

#include "download_fixture.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"
#include "test_addresses.h"

namespace orvix::netio {
namespace {
using test::FactsOf;
using test::Pattern;
using test::ReadFile;
using ResumedDownload = test::DownloadFixture;
using orvix::test::kLoopback;

struct Range {
  uint64_t first = 0, last = 0;
  bool operator==(const Range&) const = default;
};

// The "Range: bytes=a-b" of a request; {0, 0} when it has none.
Range RangeOf(const std::string& request) {
  Range range;
  const size_t at = request.find("Range: bytes=");
  if (at != std::string::npos)
    std::sscanf(request.c_str() + at, "Range: bytes=%" SCNu64 "-%" SCNu64, &range.first,
                &range.last);
  return range;
}

struct CutCase {
  const char* name;
  size_t fileSize;
  size_t cutAfter;  // body bytes of the first answer
  bool reset;
};

TEST_F(ResumedDownload, CutSegmentResumesFromItsMissingBytes) {
  const CutCase cases[] = {
      {"one segment, graceful end", 100000, 40000, false},
      {"one segment, reset", 100000, 40000, true},
      {"three segments, reset", 614400, 50000, true},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string content = Pattern(c.fileSize);
    const std::string path = "/cut/" + std::to_string(c.fileSize) + (c.reset ? "r" : "g") + ".bin";
    peer_.serve(path, content);
    peer_.cutOnce(path, c.cutAfter, c.reset);
    const size_t before = peer_.requests().size();
    const kernel::RemoteDownloadInfo facts = FactsOf(content, 1600000000);
    const std::string target = local(path.substr(5));

    ASSERT_TRUE(DownloadWholeFile(peer_.url(path).c_str(), target.c_str(), &facts, pool_));
    EXPECT_EQ(ReadFile(target), content);
    EXPECT_FALSE(platform::fileExists((target + ".temp").c_str()));
    platform::PathStatus status{};
    ASSERT_TRUE(platform::statPath(target.c_str(), status));
    EXPECT_EQ(status.modifiedTime, 1600000000);

    // The cut answer was the first request; one more asks for its rest.
    const std::vector<std::string> all = peer_.requests();
    const std::vector<std::string> requests(all.begin() + static_cast<std::ptrdiff_t>(before),
                                            all.end());
    const uint32_t segments = SegmentCount(c.fileSize);
    ASSERT_EQ(requests.size(), segments + 1u);
    const Range cut = RangeOf(requests.front());
    const Range rest{cut.first + c.cutAfter, cut.last};
    size_t resumed = 0;
    for (const std::string& request : requests) resumed += RangeOf(request) == rest ? 1 : 0;
    EXPECT_EQ(resumed, 1u) << "no request for bytes " << rest.first << "-" << rest.last;
  }
  EXPECT_EQ(pool_.inUseCount(), 0u);
}

// A reset in mid-body fails the transfer with the bytes that came written,
// and the connection is never kept for another request.
TEST_F(ResumedDownload, ResetInMidBodyFailsAndDropsTheConnection) {
  peer_.serve("/reset.bin", Pattern(100000));
  peer_.cutOnce("/reset.bin", 30000, true);
  DownloadFileInfo info = get("/reset.bin", "reset.bin");
  EXPECT_EQ(HTTPDownloadFile(info, pool_), kDownloadReceiveFailed);
  EXPECT_EQ(info.downloaded, 30000u);
  EXPECT_EQ(ReadFile(info.savePath), Pattern(30000));
  EXPECT_EQ(pool_.openCount(kLoopback, peer_.port()), 0u);

  ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk);
  EXPECT_EQ(ReadFile(info.savePath), Pattern(100000));
  EXPECT_EQ(pool_.establishedCount(), 2u);
}

}  // namespace
}  // namespace orvix::netio
