// The downloads against a real HTTP server (nginx on 127.0.0.1).
#include <filesystem>

#include "download_fixture.h"
#include "nginx_peer.h"
#include "orvix/netio/http_download.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sockets.h"
#include "test_addresses.h"

namespace orvix::netio {
namespace {
using orvix::test::kLoopback;
using orvix::test::kServerTime;
using test::FactsOf;
using test::Pattern;
using test::ReadFile;

class NginxDownload : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(nginx_.running()); }
  std::string local(const std::string& name) { return (dir_.path() / name).string(); }

  test::NginxPeer nginx_;
  ConnectionPool pool_;
  orvix::test::TempDir dir_;
};

TEST_F(NginxDownload, RangeAndHeadReadTheServersFacts) {
  nginx_.put("/d/a.bin", Pattern(1000), kServerTime);
  DownloadFileInfo info;
  info.url = nginx_.url("/d/a.bin");
  info.savePath = local("a.bin");
  info.flags = DLF_RANGE_START | DLF_RANGE_END;
  info.rangeStart = 100;
  info.rangeEnd = 199;
  ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk);
  EXPECT_EQ(info.status, 206u);
  EXPECT_EQ(info.fileSize, 1000u);
  EXPECT_EQ(info.lastModified, kServerTime);
  EXPECT_EQ(ReadFile(info.savePath).substr(100), Pattern(1000).substr(100, 100));

  DownloadFileInfo head;
  head.url = info.url;
  head.savePath = info.savePath;
  head.flags = DLF_HEAD;
  ASSERT_EQ(HTTPDownloadFile(head, pool_), kDownloadOk);
  EXPECT_EQ(head.status, 200u);
  EXPECT_EQ(head.fileSize, 1000u);
  EXPECT_EQ(head.lastModified, kServerTime);
  EXPECT_EQ(pool_.establishedCount(), 1u);  // the HEAD went over the kept connection
}

TEST_F(NginxDownload, WholeFilesAcrossTheSegmentThresholdsArriveVerified) {
  const size_t sizes[] = {0, 1, 204800, 307200, 307201, 7340032};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::string content = Pattern(size);
    const std::string name = "/f/" + std::to_string(size) + ".bin";
    nginx_.put(name, content, kServerTime);
    const kernel::RemoteDownloadInfo facts = FactsOf(content, kServerTime);
    const std::string target = local("got" + name);
    ASSERT_TRUE(DownloadWholeFile(nginx_.url(name).c_str(), target.c_str(),
                                  size == 0 ? nullptr : &facts, pool_));
    EXPECT_EQ(ReadFile(target), content);
    platform::PathStatus status{};
    ASSERT_TRUE(platform::statPath(target.c_str(), status));
    EXPECT_EQ(status.modifiedTime, kServerTime);
  }
  // 32 segments went over at most the site's two connections.
  EXPECT_LE(pool_.establishedCount(), 2u);
  EXPECT_EQ(pool_.inUseCount(), 0u);
}

TEST_F(NginxDownload, MirrorThatLacksTheFileIsReplacedByOneThatHasIt) {
  test::NginxPeer empty;
  ASSERT_TRUE(empty.running());
  const std::string content = Pattern(2000000);
  nginx_.put("/patch/big.bin", content, kServerTime);
  SetDownloadSites((empty.url("/patch") + ";" + nginx_.url("/patch/")).c_str());
  const kernel::RemoteDownloadInfo facts = FactsOf(content, kServerTime);
  const bool fetched = DownloadWholeFile("/big.bin", local("big.bin").c_str(), &facts, pool_);
  SetDownloadSites("");
  ASSERT_TRUE(fetched);
  EXPECT_EQ(ReadFile(local("big.bin")), content);
}

TEST_F(NginxDownload, LeftoverTempFileIsOverwrittenAndAChangedFileFailsItsCheck) {
  const std::string content = Pattern(500000);
  nginx_.put("/r.bin", content, kServerTime);
  const std::string target = local("r.bin");
  const std::string stale(600000, 'x');
  ASSERT_TRUE(platform::writeWholeFile((target + ".temp").c_str(), stale.data(), stale.size()));
  const kernel::RemoteDownloadInfo facts = FactsOf(content, kServerTime);
  ASSERT_TRUE(DownloadWholeFile(nginx_.url("/r.bin").c_str(), target.c_str(), &facts, pool_));
  EXPECT_EQ(ReadFile(target), content);

  std::string changed = content;
  changed[123456] ^= 1;
  nginx_.put("/r.bin", changed, kServerTime);
  EXPECT_FALSE(DownloadWholeFile(nginx_.url("/r.bin").c_str(), target.c_str(), &facts, pool_));
  EXPECT_EQ(ReadFile(target), content);
}

TEST_F(NginxDownload, LocalCopyIsComparedWithTheServersFile) {
  nginx_.put("/c.txt", "current", kServerTime);
  const std::string copy = local("c.txt");
  ASSERT_TRUE(platform::writeWholeFile(copy.c_str(), "current", 7));
  ASSERT_TRUE(platform::setFileTime(copy.c_str(), kServerTime + 1));
  bool needUpdate = true;
  ASSERT_TRUE(CheckRemoteFile(nginx_.url("/c.txt").c_str(), copy.c_str(), &needUpdate, pool_));
  EXPECT_FALSE(needUpdate);
  nginx_.put("/c.txt", "newer!!", kServerTime + 100);
  ASSERT_TRUE(CheckRemoteFile(nginx_.url("/c.txt").c_str(), copy.c_str(), &needUpdate, pool_));
  EXPECT_TRUE(needUpdate);
}

// The pool's own idle close, on its clock moved past the minute: the kept
// connection to nginx goes, and the next download opens a new one.
TEST_F(NginxDownload, PoolClosesAConnectionIdleForAMinute) {
  nginx_.put("/i.bin", Pattern(3000), kServerTime);
  DownloadFileInfo first;
  first.url = nginx_.url("/i.bin");
  first.savePath = local("i1.bin");
  const uint32_t before = platform::monotonicMilliseconds();
  ASSERT_EQ(HTTPDownloadFile(first, pool_), kDownloadOk);
  const uint32_t after = platform::monotonicMilliseconds();
  ASSERT_EQ(pool_.openCount(kLoopback, nginx_.port()), 1u);

  EXPECT_EQ(pool_.closeIdle(before + ConnectionPool::kIdleLimitMs - 1), 0u) << "not yet a minute";
  EXPECT_EQ(pool_.openCount(kLoopback, nginx_.port()), 1u);
  EXPECT_EQ(pool_.closeIdle(after + ConnectionPool::kIdleLimitMs), 1u);
  EXPECT_EQ(pool_.openCount(kLoopback, nginx_.port()), 0u);

  DownloadFileInfo second = first;
  second.savePath = local("i2.bin");
  ASSERT_EQ(HTTPDownloadFile(second, pool_), kDownloadOk);
  EXPECT_EQ(ReadFile(second.savePath), Pattern(3000));
  EXPECT_EQ(pool_.establishedCount(), 2u);
}

// nginx ends a kept connection after its own keep-alive time: the pool
// still holds it, and the next download replaces it before failing.
TEST(NginxIdleClose, ConnectionTheServerClosedWhileIdleIsReplaced) {
  test::NginxPeer nginx(1);
  ASSERT_TRUE(nginx.running());
  ConnectionPool pool;
  orvix::test::TempDir dir;
  nginx.put("/k.bin", Pattern(5000), kServerTime);
  DownloadFileInfo info;
  info.url = nginx.url("/k.bin");
  info.savePath = (dir.path() / "k1.bin").string();
  ASSERT_EQ(HTTPDownloadFile(info, pool), kDownloadOk);

  // The kept connection: wait (bounded) until nginx has ended it, without
  // reading it, and give it back as the pool had it.
  bool reused = false;
  const platform::Socket kept = pool.require(kLoopback, nginx.port(), "127.0.0.1", &reused);
  ASSERT_TRUE(reused);
  platform::SocketPoll poll{kept, true, false, false, false, false};
  ASSERT_EQ(platform::pollSockets(&poll, 1, 10000), 1) << "nginx kept the idle connection";
  pool.release(kept, 0);

  info.savePath = (dir.path() / "k2.bin").string();
  ASSERT_EQ(HTTPDownloadFile(info, pool), kDownloadOk);
  EXPECT_EQ(ReadFile(info.savePath), Pattern(5000));
  EXPECT_EQ(pool.establishedCount(), 2u);
  EXPECT_EQ(pool.openCount(kLoopback, nginx.port()), 1u);
}

}  // namespace
}  // namespace orvix::netio
