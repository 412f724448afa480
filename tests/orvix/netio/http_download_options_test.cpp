/*
 * Exercises the optional behaviour of a single HTTP download: record checks, progress callbacks,
 * kept error bodies, folder save paths, time limits, the full-disk notice and the log lines. A
 * test fills a DownloadFileInfo, calls HTTPDownloadFile with the fixture's pool, then looks at the
 * result code, the record, the saved file, the log and the connections left open. Callbacks are
 * plain function pointers, so they reach their test through globals that must be set before the
 * transfer starts. The clock, the options and the disk notice are set outside any record, and a
 * test that changes one puts it back.
 */
#include <filesystem>
#include <vector>

#include "download_fixture.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"
#include "support/capture_appender.h"

namespace orvix::netio {
namespace {
using test::Answer;
using test::Pattern;
using test::ReadFile;
using HttpOptions = test::DownloadFixture;

struct RecordCase {
  const char* name;
  // Breaks one thing in a record that is otherwise good. The lambdas capture nothing, which is
  // what lets them convert to this plain function pointer.
  void (*spoil)(DownloadFileInfo&);
  const char* message;
};

TEST_F(HttpOptions, InconsistentRecordsAreRefusedBeforeAnyRequest) {
  const RecordCase cases[] = {
      {"size", [](DownloadFileInfo& i) { i.cbSize = 0; },
       "Error:[HTTPDownloadFile]lpDownloadFileInfo->cbSize error\r\n"},
      {"no URL", [](DownloadFileInfo& i) { i.url.clear(); },
       "Error:[HTTPDownloadFile]!lpDownloadFileInfo->lpszFileURL || "
       "!lpDownloadFileInfo->lpszFileSavePath\r\n"},
      {"error body without a file", [](DownloadFileInfo& i) { i.flags |= DLF_KEEP_ERROR_BODY; },
       "Error:[HTTPDownloadFile]flag error\r\n"},
      {"callback flag without one", [](DownloadFileInfo& i) { i.flags |= DLF_CALLBACK; },
       "Error:[HTTPDownloadFile]callback error\r\n"},
      {"range backwards",
       [](DownloadFileInfo& i) {
         i.flags |= DLF_RANGE_START | DLF_RANGE_END;
         // The end is the last byte wanted, not one past it, so a range from 5 to 4 is backwards
         // and is refused.
         i.rangeStart = 5;
         i.rangeEnd = 4;
       },
       "Error:[HTTPDownloadFile]pos error\r\n"},
      {"reserved", [](DownloadFileInfo& i) { i.reserved = &i; },
       "Error:[HTTPDownloadFile]no lpReserved\r\n"},
  };
  orvix::test::CaptureAppender log;
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    DownloadFileInfo info = get("/a", "a");
    c.spoil(info);
    log.clear();
    EXPECT_EQ(HTTPDownloadFile(info, pool_), kDownloadRefused);
    // The return value says refused, while the record's own error field stays at unchecked,
    // because no transfer was begun.
    EXPECT_EQ(info.error, kDownloadUnchecked);
    EXPECT_EQ(log.messages(), std::vector<std::string>{c.message});
  }
  EXPECT_EQ(HTTPDownloadFile(nullptr, pool_), kDownloadRefused);
  // Covers all the refusals above, the null record included: none of them reached the server.
  EXPECT_TRUE(peer_.requests().empty());
}

struct Calls {
  std::vector<DownloadProgress> seen;
  // Zero matches neither of the kinds reported here, so the default lets the transfer run to its
  // end.
  uint32_t stopAtKind = 0;
};
// Must point at a live Calls object for as long as a transfer may call Record.
Calls* g_calls = nullptr;
// The progress is copied, so the test can read it after the call. Returning 0 stops the download
// and any other value lets it go on.
uint32_t Record(const DownloadProgress* progress) {
  g_calls->seen.push_back(*progress);
  return progress->kind == g_calls->stopAtKind ? 0 : 1;
}

TEST_F(HttpOptions, CallbackSeesTheConnectionAndEveryChunkAndCanStop) {
  Calls calls;
  g_calls = &calls;
  const std::string content = Pattern(3000000);  // more than one receive
  peer_.serve("/big", content);
  DownloadFileInfo info = get("/big", "big");
  // A start without an end asks for everything from byte 100 on.
  info.flags = DLF_CALLBACK | DLF_RANGE_START;
  info.rangeStart = 100;
  info.callback = &Record;
  // A value close to the largest a pointer can hold, which would come back changed if it were
  // stored in a narrower type.
  info.userData = ~uintptr_t{0} - 1;
  ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk);
  // One connecting report and at least two chunks.
  ASSERT_GE(calls.seen.size(), 3u);
  EXPECT_EQ(calls.seen[0].kind, DownloadProgress::kConnecting);
  EXPECT_EQ(calls.seen[0].host, "127.0.0.1");
  EXPECT_EQ(calls.seen[0].port, peer_.port());
  EXPECT_EQ(calls.seen[0].url, info.url);
  uint64_t written = 0;
  for (size_t i = 1; i < calls.seen.size(); ++i) {
    const DownloadProgress& chunk = calls.seen[i];
    EXPECT_EQ(chunk.kind, DownloadProgress::kChunkWritten);
    EXPECT_EQ(chunk.status, 206u);
    EXPECT_EQ(chunk.resumePos, 100u);
    EXPECT_EQ(chunk.localPath, info.savePath);
    // The file size is that of the whole file, while the content length covers the requested part,
    // 100 bytes less. The chunk sizes must add up to the second.
    EXPECT_EQ(chunk.fileSize, content.size());
    EXPECT_EQ(chunk.contentLength, content.size() - 100);
    EXPECT_EQ(chunk.userData, info.userData);
    written += chunk.chunkBytes;
  }
  EXPECT_EQ(written, content.size() - 100);
  EXPECT_EQ(ReadFile(info.savePath).substr(100), content.substr(100));

  for (uint32_t kind : {1u, 2u}) {
    // Assigns into the same object, so g_calls stays valid.
    calls = Calls{{}, kind};
    DownloadFileInfo stopped = get("/big", "stopped");
    stopped.flags = DLF_CALLBACK;
    stopped.callback = &Record;
    EXPECT_EQ(HTTPDownloadFile(stopped, pool_), kDownloadStopped) << kind;
    // Stopping at kind 1 ends on the connecting report, after one call. Stopping at kind 2 ends on
    // the first written chunk, after two.
    EXPECT_EQ(calls.seen.size(), kind);
  }
  // The one connection, kept after the whole answer, is closed when a
  // transfer on it stops in mid-body.
  EXPECT_EQ(peer_.acceptedCount(), 1u);
  EXPECT_EQ(pool_.openCount(0x7F000001, peer_.port()), 0u);
  g_calls = nullptr;
}

// A refused request must not harm a file that is already there. The 403 body goes to the error
// file, and the target keeps its old content even with the delete-on-fail flag set.
TEST_F(HttpOptions, UnexpectedAnswerKeepsItsBodyWhereAsked) {
  peer_.script("/denied", "HTTP/1.1 403 Forbidden\r\nContent-Length: 6\r\n\r\ndenied");
  DownloadFileInfo info = get("/denied", "target");
  ASSERT_TRUE(platform::writeWholeFile(info.savePath.c_str(), "old", 3));
  info.flags = DLF_KEEP_ERROR_BODY | DLF_DELETE_ON_FAIL;
  info.errorFilePath = local("why.txt");
  EXPECT_EQ(HTTPDownloadFile(info, pool_), kDownloadBadStatus);
  EXPECT_EQ(ReadFile(info.errorFilePath), "denied");
  EXPECT_EQ(ReadFile(info.savePath), "old");
}

TEST_F(HttpOptions, FolderSavePathTakesTheCallersNameWhenThereIsRoom) {
  peer_.serve("/real/other.bin", "payload");
  peer_.script("/files/mine.bin?v=2",
               "HTTP/1.1 302 Found\r\nLocation: " + peer_.url("/real/other.bin") +
                   "\r\nContent-Length: 0\r\n\r\n");
  std::filesystem::create_directories(local("in"));
  // A save path that ends in a separator names a folder. The file name comes from the requested
  // URL without its query, giving mine.bin, and not from the address the redirect leads to.
  DownloadFileInfo info = get("/files/mine.bin?v=2", "in\\");
  const std::string wanted = local("in/mine.bin");
  // The first call reports the room needed, which is the path length plus one for the terminating
  // zero, and writes nothing. The caller sets aside that much and calls again.
  EXPECT_EQ(HTTPDownloadFile(info, pool_), kDownloadSavePathRoom);
  EXPECT_EQ(info.savePathSize, wanted.size() + 1);
  EXPECT_FALSE(std::filesystem::exists(wanted));

  info.savePathSize = static_cast<uint32_t>(wanted.size() + 1);
  ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk);
  EXPECT_EQ(info.savePath, wanted);
  EXPECT_EQ(ReadFile(wanted), "payload");
  EXPECT_FALSE(std::filesystem::exists(local("in/other.bin")));
}

// Milliseconds of the fake clock. Time moves when a test moves it, so the speed check does not
// depend on how fast the machine is.
uint32_t g_now = 0;
uint32_t FakeNow() { return g_now; }
// Each written chunk takes a second of the fake clock and lets the server
// send the next piece.
test::HttpPeer* g_gate = nullptr;
uint32_t SecondPerChunk(const DownloadProgress* progress) {
  if (progress->kind == DownloadProgress::kChunkWritten) {
    // The clock moves before the gate opens, so the second has already passed when the next piece
    // can arrive.
    g_now += 1000;
    g_gate->openGate();
  }
  return 1;
}

TEST_F(HttpOptions, TransferSlowerThanTheLimitForTooLongFails) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nLast-Modified: " +
                           std::string(test::HttpPeer::kLastModified) + "\r\n\r\n";
  // Ten body bytes in five pieces. The last six are there so that the body is still unfinished
  // when the limit strikes.
  peer_.scriptInPieces("/slow", {head + "a", "b", "c", "d", "efghij"});
  g_gate = &peer_;
  g_now = 5000;
  SetDownloadClock(&FakeNow);
  SetDownloadOption("SlowTransferLimitMs", "1500");
  orvix::test::CaptureAppender log;
  DownloadFileInfo info = get("/slow", "slow");
  info.flags = DLF_CALLBACK;
  info.callback = &SecondPerChunk;
  const uint32_t result = HTTPDownloadFile(info, pool_);
  // The clock, the option and the gate are put back before the results are checked, so later tests
  // run with real time and the longer limit.
  SetDownloadClock(nullptr);
  SetDownloadOption("SlowTransferLimitMs", "30000");
  g_gate = nullptr;
  // The first byte comes at once; from the second on every byte takes a
  // second: slow since the second, more than 1.5 s slow at the fourth.
  EXPECT_EQ(result, kDownloadTooSlow);
  // The pieces a, b, c and d were written before the transfer was given up.
  EXPECT_EQ(info.downloaded, 4u);
  EXPECT_TRUE(log.contains("Error:[HTTPDownloadFile]dlf.GetFile error.URL: " + info.url));
  EXPECT_EQ(pool_.openCount(0x7F000001, peer_.port()), 0u);
}

TEST_F(HttpOptions, HeaderThatDoesNotEndInTimeFails) {
  // The blank line that ends the header never comes.
  peer_.scriptInPieces("/late", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", "\r\nok"});
  // Nothing opens the gate in this test, so the second piece is held back and the 50 ms limit ends
  // the wait for the header.
  SetDownloadOption("HeaderTimeLimitMs", "50");
  orvix::test::CaptureAppender log;
  DownloadFileInfo info = get("/late", "late");
  const uint32_t result = HTTPDownloadFile(info, pool_);
  SetDownloadOption("HeaderTimeLimitMs", "2000");
  EXPECT_EQ(result, kDownloadReceiveFailed);
  EXPECT_TRUE(log.contains("Error:[ConnectServer]GetHTTPHeaderInfo timeout.\r\n"));
  EXPECT_EQ(pool_.openCount(0x7F000001, peer_.port()), 0u);
}

char g_diskNotices = 0;
std::string g_diskText;
// Stands in for the message shown to the user, and joins title and text so that one comparison
// covers both.
void CountDiskFull(const char* title, const char* text) {
  g_diskNotices += 1;
  g_diskText = std::string(title) + "|" + text;
}

// On Linux, writes to /dev/full fail as if the disk had no space left. The link gives that device
// an ordinary name in the test folder. Both downloads must fail, but the notice may come once.
TEST_F(HttpOptions, FullDiskFailsEveryTimeAndTellsTheUserOnce) {
  peer_.serve("/f", Pattern(5000));
  const std::string full = local("full.bin");
  std::filesystem::create_symlink("/dev/full", full);
  SetDiskFullNotice(&CountDiskFull);
  for (int i = 0; i < 2; ++i) {
    DownloadFileInfo info = get("/f", "full.bin");
    EXPECT_EQ(HTTPDownloadFile(info, pool_), kDownloadFileFailed);
  }
  // Taken out again so that later downloads do not call into this test's counter.
  SetDiskFullNotice(nullptr);
  EXPECT_EQ(g_diskNotices, 1);
  EXPECT_EQ(g_diskText, "Fatal error|Disk[/:] full, please make more free space and try again.");
}

// The body arrives complete, which would normally let the connection be kept. The Connection:
// close header overrides that, and the pool must not hold on to it.
TEST_F(HttpOptions, AnswerSayingCloseIsNotKept) {
  peer_.script("/bye", Answer("200 OK", "ok", "Connection: close\r\n"));
  DownloadFileInfo info = get("/bye", "bye");
  ASSERT_EQ(HTTPDownloadFile(info, pool_), kDownloadOk);
  EXPECT_EQ(ReadFile(info.savePath), "ok");
  EXPECT_EQ(pool_.openCount(0x7F000001, peer_.port()), 0u);
}

// A failure leaves two lines: one from the connecting step with the status, and one from the
// download itself with the URL.
TEST_F(HttpOptions, ErrorLinesReachTheLog) {
  orvix::test::CaptureAppender log;
  DownloadFileInfo info = get("/missing", "missing");
  EXPECT_EQ(HTTPDownloadFile(info, pool_), kDownloadNotFound);
  EXPECT_TRUE(log.contains("Error:[ConnectServer] 404.\r\n"));
  EXPECT_TRUE(
      log.contains("Error:[HTTPDownloadFile]dlf.ConnectServer error.URL: " + info.url + "\r\n"));
}

TEST_F(HttpOptions, ErrorLinesHideWhatTheAddressCarries) {
  // A mirror address may carry an account in its user info or a token in
  // its query; the log keeps the address's shape without them.
  struct Case {
    std::string url, shown;
  };
  // The port is part of what must stay readable, so the expected text is built with the one the
  // server is using.
  const std::string host = "127.0.0.1:" + std::to_string(peer_.port());
  const Case cases[] = {
      {"http://" + host + "/missing?account=alice&token=s3cret#k=v",
       "http://" + host + "/missing?account=***&token=***#k=***"},
      {"http://alice:s3cret@" + host + "/missing", "http://***@" + host + "/missing"},
  };
  for (const Case& c : cases) {
    orvix::test::CaptureAppender log;
    DownloadFileInfo info = get("/missing", "missing");
    info.url = c.url;
    // The exact failure does not matter here, as long as there is one and the URL gets logged.
    EXPECT_NE(HTTPDownloadFile(info, pool_), kDownloadOk) << c.url;
    std::string all;
    // All lines are joined, so an account or token in any of them is found, not just in the line
    // that shows the URL.
    for (const std::string& line : log.lines()) all += line;
    EXPECT_NE(all.find("URL: " + c.shown + "\r\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("s3cret"), std::string::npos) << all;
    EXPECT_EQ(all.find("alice"), std::string::npos) << all;
  }
}

}  // namespace
}  // namespace orvix::netio
