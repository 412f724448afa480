/*
 * Follows downloads from the request on the wire to the finished file. The first tests use
 * HTTPDownloadFile, which makes one request and writes its bytes at their offset in the save path.
 * Later ones use DownloadWholeFile, which splits a file into segments, spreads them over the
 * sites, fills a temporary file, verifies it and then renames it. The store's download hook is
 * checked as well. Requests recorded by the server and the pool's counts show what was sent and
 * which connections were reused. The site list is set outside the fixture, so tests that change it
 * clear it again.
 */
#include <filesystem>

#include "download_fixture.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/netio/download_hooks.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"

namespace orvix::netio {
namespace {
using test::FactsOf;
using test::kPeerTime;
using test::Pattern;
using test::ReadFile;
using HttpDownload = test::DownloadFixture;

TEST_F(HttpDownload, RangeRequestIsExactAndLandsAtItsOffset) {
  peer_.serve("/data/a.bin", Pattern(100));
  DownloadFileInfo info = get("/data/a.bin?v=1", "a.bin");
  // The server looks content up by path and query together, so the address with ?v=1 needs an
  // entry of its own.
  peer_.serve("/data/a.bin?v=1", Pattern(100));
  info.flags = DLF_RANGE_START | DLF_RANGE_END;
  info.rangeStart = 10;
  info.rangeEnd = 19;
  ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk);
  EXPECT_EQ(info.status, 206u);
  EXPECT_EQ(info.fileSize, 100u);
  // Both ends of a range count, so 10 to 19 is ten bytes.
  EXPECT_EQ(info.downloaded, 10u);
  EXPECT_EQ(info.lastModified, kPeerTime);
  // The part is written at its place in the whole file. The ten bytes before it were never written
  // and read back as zeros.
  EXPECT_EQ(ReadFile(info.savePath), std::string(10, '\0') + Pattern(100).substr(10, 10));
  ASSERT_EQ(peer_.requests().size(), 1u);
  // Compared as a whole, so a changed, added or reordered header line fails the test.
  EXPECT_EQ(peer_.requests()[0],
            "GET /data/a.bin?v=1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(peer_.port()) +
                "\r\nAccept: */*\r\nUser-Agent: GeneralDownloadApplication\r\n"
                "Connection: Keep-Alive\r\nRange: bytes=10-19\r\n\r\n");
}

// A body read to its last byte leaves the connection ready for the next request. Three downloads
// therefore need one accepted connection.
TEST_F(HttpDownload, ConnectionIsReusedAfterACompleteBody) {
  peer_.serve("/a", Pattern(5000));
  for (int i = 0; i < 3; ++i) {
    DownloadFileInfo info = get("/a", "a");
    ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk);
    EXPECT_EQ(ReadFile(info.savePath), Pattern(5000));
  }
  EXPECT_EQ(peer_.acceptedCount(), 1u);
  EXPECT_EQ(pool_.establishedCount(), 1u);
}

// The range 0 to 3 asks for four bytes but the server sends ten. The first four are kept and the
// download succeeds, but the other six make the connection unusable for another request, so it is
// closed.
TEST_F(HttpDownload, BytesBeyondTheRangeAreNotWrittenAndTheConnectionCloses) {
  peer_.script("/over", std::string("HTTP/1.1 206 Partial Content\r\nContent-Length: 10\r\n"
                                    "Last-Modified: ") +
                            test::HttpPeer::kLastModified +
                            "\r\nContent-Range: bytes 0-9/10\r\n\r\n0123456789");
  DownloadFileInfo info = get("/over", "over");
  info.flags = DLF_RANGE_START | DLF_RANGE_END;
  info.rangeEnd = 3;
  ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk);
  EXPECT_EQ(ReadFile(info.savePath), "0123");
  EXPECT_EQ(pool_.openCount(0x7F000001, peer_.port()), 0u);
}

struct Failure {
  const char* name;
  std::string raw;  // the scripted answer
  // Zero means that the request carries no range.
  uint64_t rangeStart;
  uint32_t error;
};

TEST_F(HttpDownload, FaultyAnswersFailWithTheirCodes) {
  // Put into most of the answers so that they fail for the reason in their name and not for a
  // missing modification time.
  std::string modified = std::string("Last-Modified: ") + test::HttpPeer::kLastModified + "\r\n";
  const Failure cases[] = {
      {"whole answer to a later range",
       "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n" + modified + "\r\nabcd", 2, kDownloadBadStatus},
      {"part from another start",
       "HTTP/1.1 206 Partial Content\r\nContent-Length: 2\r\nContent-Range: bytes 0-1/9\r\n" +
           modified + "\r\nab",
       2, kDownloadBadStatus},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", 0, kDownloadNotFound},
      {"forbidden", "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", 0, kDownloadBadStatus},
      {"no modification time", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nabcd", 0,
       kDownloadReceiveFailed},
      {"over-long length",
       "HTTP/1.1 200 OK\r\nContent-Length: " + std::string(40, '1') + "\r\n" + modified + "\r\n", 0,
       kDownloadReceiveFailed},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n" + modified + "\r\nabc", 0,
       kDownloadReceiveFailed},
      {"header never ends", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", 0, kDownloadReceiveFailed},
      {"redirect loop",
       "HTTP/1.1 302 Found\r\nLocation: " + peer_.url("/loop") + "\r\nContent-Length: 0\r\n\r\n", 0,
       kDownloadBadStatus},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case replaces the answer on the same path. That path is also the one the redirect case
    // points back to, which makes the loop.
    peer_.script("/loop", c.raw);
    DownloadFileInfo info = get("/loop", "loop");
    info.flags = DLF_DELETE_ON_FAIL;
    if (c.rangeStart != 0) {
      info.flags |= DLF_RANGE_START;
      info.rangeStart = c.rangeStart;
    }
    EXPECT_EQ(HTTPDownloadFile(info, pool_), c.error);
    EXPECT_EQ(info.error, c.error);
    // With the delete-on-fail flag set, no partial file may stay behind, even where some body
    // bytes had come in, as in the answer that is cut short.
    EXPECT_FALSE(platform::fileExists(info.savePath.c_str()));
  }
  // Every failure above has to hand its connection back, or the pool would slowly run out.
  EXPECT_EQ(pool_.inUseCount(), 0u);
}

// The redirect changes where the bytes are read from, but the file is still saved under the name
// the caller gave.
TEST_F(HttpDownload, RedirectReadsElsewhereButWritesTheCallersFile) {
  peer_.serve("/real/other.bin", "payload");
  peer_.script("/moved", "HTTP/1.1 301 Moved\r\nLocation: " + peer_.url("/real/other.bin") +
                             "\r\nContent-Length: 0\r\n\r\n");
  DownloadFileInfo info = get("/moved", "mine.bin");
  ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk);
  EXPECT_EQ(ReadFile(local("mine.bin")), "payload");
  EXPECT_FALSE(std::filesystem::exists(local("other.bin")));
}

TEST_F(HttpDownload, WholeFileIsVerifiedThenRenamedWithItsTime) {
  std::string content = Pattern(70000);
  peer_.serve("/f/big.dat", content);
  // The time in these facts differs from the one the server sends, so the check further down shows
  // which of the two the file receives.
  kernel::RemoteDownloadInfo facts = FactsOf(content, 1600000000);
  // The sub folder does not exist yet, so the download has to create it.
  std::string target = local("sub/big.dat");
  ASSERT_TRUE(DownloadWholeFile(peer_.url("/f/big.dat").c_str(), target.c_str(), &facts, pool_));
  EXPECT_EQ(ReadFile(target), content);
  EXPECT_FALSE(platform::fileExists((target + ".temp").c_str()));
  platform::PathStatus status{};
  ASSERT_TRUE(platform::statPath(target.c_str(), status));
  EXPECT_EQ(status.modifiedTime, 1600000000);
  // The last byte of 70000 is number 69999. Even a file fetched in one piece is asked for by range
  // when its size is known.
  EXPECT_NE(peer_.requests()[0].find("Range: bytes=0-69999\r\n"), std::string::npos);
}

TEST_F(HttpDownload, WrongChecksumLeavesTheFinalNameUntouched) {
  peer_.serve("/f/x.dat", "actual bytes");
  // Both texts are 12 bytes long, so the size agrees and the mismatch has to be found in the
  // checksums.
  kernel::RemoteDownloadInfo facts = FactsOf("other bytes!", 1600000000);
  std::string target = local("x.dat");
  ASSERT_TRUE(platform::writeWholeFile(target.c_str(), "old", 3));
  EXPECT_FALSE(DownloadWholeFile(peer_.url("/f/x.dat").c_str(), target.c_str(), &facts, pool_));
  // Verification comes before the rename, so a failed download leaves the old file whole.
  EXPECT_EQ(ReadFile(target), "old");
}

// Without facts there is no size to split and no time to set, so a HEAD request comes first, and
// the file gets the server's modification time.
TEST_F(HttpDownload, WholeFileWithoutFactsAsksTheServer) {
  peer_.serve("/f/y.dat", "some text");
  std::string target = local("y.dat");
  ASSERT_TRUE(DownloadWholeFile(peer_.url("/f/y.dat").c_str(), target.c_str(), nullptr, pool_));
  EXPECT_EQ(ReadFile(target), "some text");
  platform::PathStatus status{};
  ASSERT_TRUE(platform::statPath(target.c_str(), status));
  EXPECT_EQ(status.modifiedTime, kPeerTime);
  // rfind with position 0 tests whether the request starts with this text.
  EXPECT_EQ(peer_.requests()[0].rfind("HEAD /f/y.dat HTTP/1.1\r\n", 0), 0u);
}

// A range names its last byte, and an empty file has none: size less one would fall below zero.
// The request must go out without a range.
TEST_F(HttpDownload, EmptyFileAsksForNoRange) {
  peer_.serve("/f/empty", "");
  kernel::RemoteDownloadInfo facts = FactsOf("", 1600000000);
  std::string target = local("empty");
  ASSERT_TRUE(DownloadWholeFile(peer_.url("/f/empty").c_str(), target.c_str(), &facts, pool_));
  EXPECT_EQ(ReadFile(target), "");
  for (const std::string& request : peer_.requests())
    EXPECT_EQ(request.find("Range:"), std::string::npos);
}

TEST(DownloadHooks, StoreDownloadsThroughTheInstalledFunction) {
  test::HttpPeer peer;
  orvix::test::TempDir dir;
  peer.serve("/root/list.txt", "file list");
  InstallRemoteStoreDownloads();
  kernel::RemoteFSUtil::DownloadFunction download = kernel::RemoteFSUtil::g_pDownload.load();
  ASSERT_NE(download, nullptr);
  std::string target = (dir.path() / "root/list.txt").string();
  // Speed is measured between two calls. This one, with nowhere to store results, marks the start,
  // and the bytes that follow count towards the next.
  GetDownloadSpeed(nullptr, nullptr, nullptr);  // starts a sample
  ASSERT_TRUE(download(peer.url("/root/list.txt").c_str(), target.c_str(), nullptr));
  EXPECT_EQ(ReadFile(target), "file list");
  // Connections starts at 7 so that the zero expected below proves the function wrote to it.
  uint32_t current = 0, highest = 0, connections = 7;
  kernel::RemoteFSUtil::g_pGetSpeed.load()(&current, &highest, &connections);
  EXPECT_GT(current, 0u);
  EXPECT_GE(highest, current);
  EXPECT_EQ(connections, 0u);
  // The hooks are static members that outlive this test, so they are cleared for the tests that
  // follow.
  test::ClearStoreHooks();
}

// A segment is 204800 bytes, and a remainder gets one of its own when it is over half that size.
// So 307200 bytes stay in one segment and 307201 make two. An empty file still counts as one, and
// the count stops at 32. The last size does not fit in 32 bits.
TEST(SegmentedDownload, SegmentCountFollowsTheThresholds) {
  const std::pair<uint64_t, uint32_t> cases[] = {
      {0, 1},      {1, 1},      {204800, 1},       {307200, 1},          {307201, 2},
      {409600, 2}, {512001, 3}, {204800 * 32, 32}, {204800ull * 40, 32}, {5ull << 30, 32},
  };
  for (const auto& [size, count] : cases) EXPECT_EQ(SegmentCount(size), count) << size;
}

TEST_F(HttpDownload, SegmentsSpreadOverSitesAndAFailingSiteIsReplaced) {
  test::HttpPeer broken;  // knows no files: every request there is a 404
  std::string content = Pattern(1048576 + 4321);
  peer_.serve("/patch/big.bin", content);
  // Sites are separated by semicolons. One ends in a slash and the other does not, and both must
  // join with the path correctly.
  SetDownloadSites((peer_.url("/patch/") + ";" + broken.url("/patch")).c_str());
  kernel::RemoteDownloadInfo facts = FactsOf(content, 1600000000);
  std::string target = local("big.bin");
  bool fetched = DownloadWholeFile("/big.bin", target.c_str(), &facts, pool_);
  // Cleared before the assertion, because a failing ASSERT leaves the test at once and would leave
  // the sites set for later ones.
  SetDownloadSites("");
  ASSERT_TRUE(fetched);
  EXPECT_EQ(ReadFile(target), content);
  // 1052897 bytes make five segments, since the remainder after 5 x 204800 is under half a
  // segment. The working site serves every one of them once, including those first sent to the
  // broken site.
  EXPECT_EQ(peer_.requests().size(), SegmentCount(content.size()));
  EXPECT_FALSE(broken.requests().empty());
  EXPECT_EQ(pool_.inUseCount(), 0u);
}

TEST_F(HttpDownload, StaleTempFileIsOverwrittenAndCut) {
  std::string content = Pattern(300000);
  peer_.serve("/f/r.bin", content);
  std::string target = local("r.bin");
  // Longer than the 300000 bytes to come. Unless the temporary file is cut, 100000 old bytes would
  // remain at its end.
  std::string stale(400000, 'x');
  ASSERT_TRUE(platform::writeWholeFile((target + ".temp").c_str(), stale.data(), stale.size()));
  kernel::RemoteDownloadInfo facts = FactsOf(content, 1600000000);
  ASSERT_TRUE(DownloadWholeFile(peer_.url("/f/r.bin").c_str(), target.c_str(), &facts, pool_));
  EXPECT_EQ(ReadFile(target), content);
}

// With a single site that answers 404 there is nothing left to switch to, so the download gives up
// and no file appears under the final name.
TEST_F(HttpDownload, EverySiteFailingFailsTheDownload) {
  SetDownloadSites(peer_.url("/nowhere").c_str());
  kernel::RemoteDownloadInfo facts = FactsOf("abc", 1600000000);
  std::string target = local("gone");
  bool fetched = DownloadWholeFile("/gone", target.c_str(), &facts, pool_);
  SetDownloadSites("");
  EXPECT_FALSE(fetched);
  EXPECT_FALSE(platform::fileExists(target.c_str()));
}

TEST_F(HttpDownload, AKeptConnectionTheServerClosedIsReplaced) {
  // The scripted answer says nothing of closing, yet the server closes.
  peer_.script("/once", std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nLast-Modified: ") +
                            test::HttpPeer::kLastModified + "\r\n\r\nok");
  for (int i = 0; i < 2; ++i) {
    DownloadFileInfo info = get("/once", "once");
    // The second round starts with a kept connection that is already dead. This must lead to a new
    // connection and not to a failed download.
    ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk) << i;
    EXPECT_EQ(ReadFile(info.savePath), "ok");
  }
  EXPECT_EQ(peer_.acceptedCount(), 2u);
  // Counts the connections made so far, not those open now, so the replaced one is included.
  EXPECT_EQ(pool_.establishedCount(), 2u);
}

}  // namespace
}  // namespace orvix::netio
