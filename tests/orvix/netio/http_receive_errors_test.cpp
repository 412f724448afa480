// How a receive of a transfer fails: a peer that stops sending, a wait that
// fails, a reset and an early end each write their own line to the debug
// output, and the transfer ends with error 6.
#include <sys/resource.h>

#include <regex>

#include "download_fixture.h"
#include "orvix/netio/http_download.h"
#include "platform/debug_output.h"

namespace orvix::netio {
namespace {
using test::Answer;
using test::Pattern;
using ReceiveErrors = test::DownloadFixture;

constexpr size_t kBody = 100000;
constexpr size_t kSent = 30000;  // the body bytes that arrive before the failure

// The debug output written while it lives.
class DebugOutputCapture {
 public:
  DebugOutputCapture() : wasEnabled_(platform::debugOutputEnabled()) {
    platform::setDebugOutputEnabled(true);
    ::testing::internal::CaptureStderr();
  }
  ~DebugOutputCapture() {
    if (!taken_) ::testing::internal::GetCapturedStderr();
    platform::setDebugOutputEnabled(wasEnabled_);
  }
  std::string take() {
    taken_ = true;
    return ::testing::internal::GetCapturedStderr();
  }

 private:
  bool wasEnabled_;
  bool taken_ = false;
};

// The one receive line of the output matching pattern; its first number.
long ReceiveLine(const std::string& output, const std::string& pattern) {
  const std::regex line("\\[CHTTPDownloadFile::Receive\\]" + pattern + ", socket=[0-9]+\r\n");
  auto found = std::sregex_iterator(output.begin(), output.end(), line);
  if (std::distance(found, std::sregex_iterator()) != 1) {
    ADD_FAILURE() << "no single line " << pattern << " in:\n" << output;
    return -1;
  }
  return found->size() > 1 && (*found)[1].matched ? std::stol((*found)[1].str()) : 0;
}

struct CutCase {
  const char* name;
  bool reset;
  const char* line;
};

TEST_F(ReceiveErrors, ConnectionEndingInsideTheBodyIsNamed) {
  peer_.serve("/cut.bin", Pattern(kBody));
  const CutCase cases[] = {
      {"reset", true, "recv error=10054"},
      {"graceful end", false, "recv_ size=0, time=[0-9]+"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    peer_.cutOnce("/cut.bin", kSent, c.reset);
    DownloadFileInfo info = get("/cut.bin", "cut.bin");
    DebugOutputCapture output;
    EXPECT_EQ(HTTPDownloadFile(info, pool_), kDownloadReceiveFailed);
    EXPECT_EQ(info.downloaded, kSent);
    ReceiveLine(output.take(), c.line);
  }
}

TEST_F(ReceiveErrors, PeerThatStopsSendingIsNamedAfterTheTransfersTimeOut) {
  const std::string answer = Answer("200 OK", Pattern(kBody));
  const size_t header = answer.size() - kBody;
  peer_.scriptInPieces("/stall.bin",
                       {answer.substr(0, header + kSent), answer.substr(header + kSent)});
  DownloadFileInfo info = get("/stall.bin", "stall.bin");
  info.flags |= DLF_TIMEOUT;
  info.timeoutMs = 2000;  // the header must come within it too
  DebugOutputCapture output;
  EXPECT_EQ(HTTPDownloadFile(info, pool_), kDownloadReceiveFailed);
  EXPECT_EQ(info.downloaded, kSent);
  EXPECT_GE(ReceiveLine(output.take(), "select timeout=([0-9]+)"), 2000);
}

// The wait itself fails: the process may hold no descriptor at all while
// the transfer waits for the rest of the body (set from its callback, on
// the transfer's own thread, once the first chunk is written), so poll
// refuses to watch even one.
rlimit g_files{};
uint32_t ForbidDescriptors(const DownloadProgress* progress) {
  if (progress->kind != DownloadProgress::kChunkWritten) return 1;
  rlimit none = g_files;
  none.rlim_cur = 0;
  setrlimit(RLIMIT_NOFILE, &none);
  return 1;
}

TEST_F(ReceiveErrors, FailedWaitIsNamed) {
  const std::string answer = Answer("200 OK", Pattern(kBody));
  const size_t header = answer.size() - kBody;
  peer_.scriptInPieces("/wait.bin",
                       {answer.substr(0, header + kSent), answer.substr(header + kSent)});
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &g_files), 0);
  DownloadFileInfo info = get("/wait.bin", "wait.bin");
  info.flags |= DLF_CALLBACK;
  info.callback = &ForbidDescriptors;
  DebugOutputCapture output;
  const uint32_t result = HTTPDownloadFile(info, pool_);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &g_files), 0);
  EXPECT_EQ(result, kDownloadReceiveFailed);
  EXPECT_GT(info.downloaded, 0u);
  EXPECT_LE(info.downloaded, kSent);
  ReceiveLine(output.take(), "select error=10022");
}

}  // namespace
}  // namespace orvix::netio
