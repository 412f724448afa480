// Whole-file downloads over a site list with a mirror that lacks the file
// or refuses connections, against nginx on 127.0.0.1.
#include "download_fixture.h"
#include "nginx_peer.h"
#include "orvix/netio/http_download.h"
#include "refusing_port.h"
#include "support/capture_appender.h"
#include "test_addresses.h"

namespace orvix::netio {
namespace {
using orvix::test::kLoopback;
using orvix::test::kServerTime;
using test::FactsOf;
using test::Pattern;
using test::ReadFile;
constexpr const char* kConnectFailed = "Error:[ConnectServer]Connect failed\r\n";

class NginxMirrors : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(nginx_.running()); }
  void TearDown() override { SetDownloadSites(""); }
  std::string local(const std::string& name) { return (dir_.path() / name).string(); }
  static size_t countOf(const orvix::test::CaptureAppender& log, const std::string& text) {
    size_t count = 0;
    for (const std::string& message : log.messages()) count += message == text ? 1 : 0;
    return count;
  }

  test::NginxPeer nginx_;
  ConnectionPool pool_;
  orvix::test::TempDir dir_;
};

// A file of one segment, on the second of two mirrors. The sites take
// turns per segment across the process, so of two downloads in a row one
// starts its segment on the mirror without the file, whatever came before.
TEST_F(NginxMirrors, FileOnOneMirrorOnlyArrivesWhicheverMirrorItsSegmentStartsOn) {
  const std::string content = Pattern(150000);
  nginx_.put("/m1/one.bin", content, kServerTime);
  SetDownloadSites((nginx_.url("/broken/") + ";" + nginx_.url("/m1/")).c_str());
  const kernel::RemoteDownloadInfo facts = FactsOf(content, kServerTime);
  struct Case {
    const char* name;
    const kernel::RemoteDownloadInfo* facts;  // null: the size is asked first
  };
  const Case cases[] = {{"size asked", nullptr}, {"facts given", &facts}};
  for (const Case& c : cases) {
    for (int turn = 0; turn < 2; ++turn) {
      SCOPED_TRACE(std::string(c.name) + ", turn " + std::to_string(turn));
      const std::string target = local(std::string(c.name) + std::to_string(turn) + ".bin");
      ASSERT_TRUE(DownloadWholeFile("/one.bin", target.c_str(), c.facts, pool_));
      EXPECT_EQ(ReadFile(target), content);
    }
  }
}

// A mirror where nobody listens costs one refused connection per segment
// that was already on its way there at most; every other segment goes to
// the mirror that works, and no connection is tried twice.
TEST_F(NginxMirrors, RefusingMirrorGetsNoFurtherSegmentsOfTheDownload) {
  test::RefusingPort closed;
  ASSERT_NE(closed.port(), 0);
  constexpr uint32_t kSegments = 32;
  const std::string content = Pattern(kSegments * 204800);
  ASSERT_EQ(SegmentCount(content.size()), kSegments);
  nginx_.put("/patch/big.bin", content, kServerTime);
  SetDownloadSites((closed.url("/patch/") + ";" + nginx_.url("/patch/")).c_str());
  const kernel::RemoteDownloadInfo facts = FactsOf(content, kServerTime);
  struct Case {
    const char* name;
    const kernel::RemoteDownloadInfo* facts;
    size_t fewestRefused, mostRefused;
  };
  // Asked first, the size query meets the refusal once and every segment
  // then avoids that mirror; with the facts given, each segment meant for it
  // may meet it once.
  const Case cases[] = {{"size asked", nullptr, 1, 1}, {"facts given", &facts, 1, kSegments / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvix::test::CaptureAppender log(kernel::LOG_ERROR);
    const std::string target = local(std::string(c.name) + ".bin");
    ASSERT_TRUE(DownloadWholeFile("/big.bin", target.c_str(), c.facts, pool_));
    EXPECT_EQ(ReadFile(target), content);
    const size_t refused = countOf(log, kConnectFailed);
    EXPECT_GE(refused, c.fewestRefused);
    EXPECT_LE(refused, c.mostRefused);
    EXPECT_EQ(pool_.openCount(kLoopback, closed.port()), 0u);
  }
  EXPECT_LE(pool_.establishedCount(), 2u);  // the working mirror's two connections
}

}  // namespace
}  // namespace orvix::netio
