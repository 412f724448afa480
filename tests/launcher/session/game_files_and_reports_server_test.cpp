// The game-file update and the usage reports over the real HTTP downloader:
// against the sample server (nginx, whose access log shows what arrived) and
// against a peer that takes the report's request and never answers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "launcher/core/game_file_update.h"
#include "launcher/core/usage_report.h"
#include "launcher/sample_server.h"
#include "orvix/netio/connection_pool.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

constexpr int64_t kServerTime = 1500000000;  // the files' times on the server
constexpr int64_t kListTime = 1357005600;    // "2013-01-01 10:00:00" of the patch server's zone

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(tree_, error)) << error;
  }
  void TearDown() override {
    orvix::netio::SetDownloadSites("");
    orvix::netio::SetDownloadOption("ConnectionCountPerSite", "2");
  }

  // Lines of nginx's access log that hold the text.
  size_t loggedLines(const std::string& text) const {
    const std::string log = orvix::test::TempDir::readFile(tree_.file("nginx/access.log"));
    size_t count = 0;
    for (size_t at = 0; (at = log.find(text, at)) != std::string::npos; at += text.size()) ++count;
    return count;
  }

  void serve(const std::string& name, const std::string& bytes) {
    const std::string file = tree_.write("www/pv_1.0.0.1/" + name, bytes);
    ASSERT_TRUE(platform::setFileTime(file.c_str(), static_cast<uint32_t>(kServerTime)));
  }

  orvix::test::TempDir tree_, cache_;
  orvix::test::SampleServer server_;
};

TEST_F(ServerTest, StaleGameFilesComeFromNginxWithTheListsTimes) {
  const std::string small = "pak bytes", big(400000, 'g');  // one segment and two
  serve("data/a b.pak", small);
  serve("bin/big.dat", big);
  cache_.write("system/bin/big.dat", "an older copy");
  GameFileUpdate work;
  work.systemFolder = cache_.root() + "/system/";
  work.packedVersion = 0x01000001;
  std::vector<std::string> hints;
  work.hint = [&](const std::string& text) { hints.push_back(text); };
  work.pause = [](uint32_t) {};
  work.download = DownloaderGameFileFetch(UsableMirrors(server_.url("")));
  ASSERT_TRUE(ParseGameFileList(
      "data\\a b.pak;9;2013-01-01 10:00:00;bin/big.dat;400000;2013-01-01:10:00:00;", 28800,
      work.files));

  ASSERT_EQ(UpdateGameFiles(work), GameFilesResult::kDone);
  EXPECT_EQ(cache_.read("system/data/a b.pak"), small);
  EXPECT_EQ(cache_.read("system/bin/big.dat"), big);
  for (const char* name : {"system/data/a b.pak", "system/bin/big.dat"}) {
    SCOPED_TRACE(name);
    platform::PathStatus status{};
    ASSERT_TRUE(platform::statPath(cache_.file(name).c_str(), status));
    EXPECT_EQ(status.modifiedTime, kListTime) << "the file takes the list's time";
    EXPECT_FALSE(platform::fileExists((cache_.file(name) + ".temp").c_str()));
  }

  // A second check finds both current and asks the server for nothing.
  hints.clear();
  ASSERT_EQ(UpdateGameFiles(work), GameFilesResult::kDone);
  EXPECT_EQ(hints,
            (std::vector<std::string>{"check " + cache_.file("system/data/a b.pak") + " for update",
                                      cache_.file("system/data/a b.pak") + " is up to date",
                                      "check " + cache_.file("system/bin/big.dat") + " for update",
                                      cache_.file("system/bin/big.dat") + " is up to date"}));
  // Each file once, under its escaped name below the version's folder: the
  // small one in one piece, the big one in two segments.
  EXPECT_TRUE(orvix::test::within(10, [&] {
    return loggedLines("\"GET /pv_1.0.0.1/data/a%20b.pak HTTP/1.1\" 206") == 1 &&
           loggedLines("\"GET /pv_1.0.0.1/bin/big.dat HTTP/1.1\" 206") == 2;
  })) << orvix::test::TempDir::readFile(tree_.file("nginx/access.log"));
}

TEST_F(ServerTest, UsageReportsArriveAtNginxWithTheirFields) {
  const std::string id = LoadInstallId(cache_.file("install_id"));
  ASSERT_EQ(id.size(), 32u);
  UsageReporter reporter;
  reporter.init(server_.url("report"), "sample game&1", id, DownloaderReportFetch());
  reporter.send("ReportBIN", 1, 100);
  reporter.send("check_cache_dir", 9, 2002);
  const std::string first =
      "\"GET /report?game=sample%20game%261&type=1&code=100&demo=ReportBIN&mac=" + id;
  const std::string second =
      "\"GET /report?game=sample%20game%261&type=9&code=2002&demo=check_cache_dir&mac=" + id;
  EXPECT_TRUE(orvix::test::within(10, [&] {
    return loggedLines(first) == 1 && loggedLines(second) == 1;
  })) << orvix::test::TempDir::readFile(tree_.file("nginx/access.log"));
}

// A server on 127.0.0.1 that takes one connection, reads the request,
// sends the given bytes (maybe none) and then holds the connection without
// another byte, until the client leaves or 30 s have passed.
class HoldingPeer {
 public:
  explicit HoldingPeer(std::string answer) : answer_(std::move(answer)) {
    listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening_, 4) != 0 ||
        ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { hold(); });
  }
  ~HoldingPeer() {
    if (thread_.joinable()) thread_.join();
    ::close(listening_);
  }

  uint16_t port() const { return port_; }
  // Waits for the peer to finish: true when the client closed first.
  bool clientLeft() {
    if (thread_.joinable()) thread_.join();
    return clientLeft_;
  }

 private:
  static bool readable(int socket, int milliseconds) {
    pollfd poll{socket, POLLIN, 0};
    return ::poll(&poll, 1, milliseconds) == 1;
  }

  void hold() {
    if (!readable(listening_, 10000)) return;
    const int socket = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) return;
    std::string request;
    char chunk[1024];
    while (request.find("\r\n\r\n") == std::string::npos && readable(socket, 10000)) {
      const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      request.append(chunk, static_cast<size_t>(n));
    }
    if (!answer_.empty()) ::send(socket, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    while (readable(socket, 30000)) {
      const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
      if (n <= 0) {
        clientLeft_ = true;
        break;
      }
    }
    ::close(socket);
  }

  std::string answer_;
  int listening_ = -1;
  uint16_t port_ = 0;
  bool clientLeft_ = false;
  std::thread thread_;
};

// A report to a server that never answers, or stops in mid-body, ends on
// its time-out while the server still holds the connection, and leaves no
// temporary file.
TEST(UsageReportTimeOut, ASilentServerDoesNotHoldTheReport) {
  struct Case {
    const char* name;
    std::string answer;
  };
  const Case cases[] = {
      {"no answer", ""},
      {"stalled body",
       "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nLast-Modified: Tue, 15 Nov 1994 08:12:31 "
       "GMT\r\n\r\n0123456789"},
  };
  orvix::test::TempDir temp;
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string kept = tmpdir == nullptr ? "" : tmpdir;
  ::setenv("TMPDIR", temp.root().c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoldingPeer peer(c.answer);
    ASSERT_NE(peer.port(), 0);
    UsageReporter reporter;
    reporter.init("http://127.0.0.1:" + std::to_string(peer.port()) + "/report", "g", "id",
                  DownloaderReportFetch(300));
    reporter.send("ReportBIN", 1, 100);
    EXPECT_TRUE(peer.clientLeft()) << "the report waited for the server";
    EXPECT_TRUE(std::filesystem::is_empty(temp.path())) << "a temporary file was left";
  }
  if (tmpdir == nullptr)
    ::unsetenv("TMPDIR");
  else
    ::setenv("TMPDIR", kept.c_str(), 1);
}

}  // namespace
}  // namespace launcher::core
