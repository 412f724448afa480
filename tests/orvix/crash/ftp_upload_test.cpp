/*
 * Checks how an upload setting is split into its fields, then uploads to an FTP server on the
 * loopback address and reads the results straight from the folder it serves. The tests also search
 * the captured log, since a password must not appear there whether the upload succeeds or fails.
 */
#include "orvix/crash/ftp_upload.h"

#include <gtest/gtest.h>

#include "crash_support.h"
#include "support/cannot_run.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using orvix::crash::ParseFtpSetting;
using orvix::test::TempDir;

TEST(FtpSetting, ReadsUserPasswordHostFolderAndPort) {
  struct Case {
    const char* setting;
    const char* host;
    int port;
    const char* directory;
  };
  // Without a port 21 is used, while one that is not a number gives 0. The first colon after the
  // host ends the folder, so "h/a:b/c:99" has folder "a" and the port text "b/c:99", hence 0. In
  // "h:21/d" the colon comes before the slash: 21 is read and the folder stays empty.
  for (const Case& c :
       {Case{"u:p@h/d:2121", "h", 2121, "d"}, Case{"u:p@h:2121", "h", 2121, ""},
        Case{"u:p@h", "h", 21, ""}, Case{"u:p@h/reports/crash", "h", 21, "reports/crash"},
        Case{"u:p@h/d:x", "h", 0, "d"}, Case{"u:p@h:21/d", "h", 21, ""},
        Case{"u:p@h/a:b/c:99", "h", 0, "a"}}) {
    SCOPED_TRACE(c.setting);
    const auto target = ParseFtpSetting(c.setting);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->user, "u");
    EXPECT_EQ(target->password, "p");
    EXPECT_EQ(target->host, c.host);
    EXPECT_EQ(target->port, c.port);
    EXPECT_EQ(target->directory, c.directory);
  }
  // Text without an "@" gives no target at all, rather than one with empty fields.
  EXPECT_FALSE(ParseFtpSetting("uploads.example"));
  EXPECT_FALSE(ParseFtpSetting("u:p-h"));
  EXPECT_FALSE(ParseFtpSetting(""));
}

class FtpUpload : public ::testing::Test {
 protected:
  static constexpr const char* kPassword = "s3cret-Pa55";
  void SetUp() override {
    if (!orvix::test::programOnPath("/usr/bin/python3"))
      ORVIX_TEST_CANNOT_RUN("/usr/bin/python3 is missing (pyftpdlib serves the upload)");
    server_ =
        std::make_unique<orvix::test::LoopbackFtpServer>(served_.root(), "crashes", kPassword);
    // Port 0 means the server did not come up; its own output then explains the failure.
    ASSERT_NE(server_->port(), 0) << server_->startLog();
  }
  orvix::crash::FtpTarget target(const std::string& directory) const {
    return {"crashes", kPassword, "127.0.0.1", server_->port(), directory};
  }
  void expectNoSecretLogged() const {
    for (const std::string& line : log_.lines())
      EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
  }

  TempDir served_;
  TempDir local_;
  orvix::test::CaptureAppender log_;
  // Declared after served_, so the server is destroyed before the folder it serves.
  std::unique_ptr<orvix::test::LoopbackFtpServer> server_;
};

TEST_F(FtpUpload, PutsEveryFileIntoTheFolderItMakes) {
  const std::string first =
      local_.write("Ver0000-2026-3-5-7-8-9-cv_clients.zip", std::string(100000, 'z'));
  // The line-end bytes and 0x1a would not survive a transfer that treats the file as text, and the
  // blank tests the file name.
  const std::string second = local_.write("second report.zip", "PK\x05\x06 binary\r\n\x1a");
  const std::string missing = local_.file("gone.zip");
  // The missing file stands between two good ones: it is passed over, the next is still sent and
  // the result stays true.
  EXPECT_TRUE(orvix::crash::sendDumpInfoFtp(target("reports/crash"), {first, missing, second}));
  EXPECT_TRUE(served_.read("reports/crash/Ver0000-2026-3-5-7-8-9-cv_clients.zip") ==
              std::string(100000, 'z'));
  EXPECT_EQ(served_.read("reports/crash/second report.zip"), "PK\x05\x06 binary\r\n\x1a");
  EXPECT_FALSE(served_.exists("reports/crash/gone.zip"));
  expectNoSecretLogged();
}

TEST_F(FtpUpload, RefusedLoginOrUnreachableServerFailsWithoutTheSecret) {
  const std::string file = local_.write("a.zip", "a");
  auto wrong = target("");
  wrong.password = "wrong-password";
  EXPECT_FALSE(orvix::crash::sendDumpInfoFtp(wrong, {file}));
  EXPECT_TRUE(log_.contains("[Dump::sendDumpInfoFtp] InternetConnect 127.0.0.1:" +
                            std::to_string(server_->port()) + " failed\r\n"));
  for (const std::string& line : log_.lines())
    EXPECT_EQ(line.find("wrong-password"), std::string::npos) << line;
  // Must be built before the reset, because target() asks the server for its port.
  const auto unreachable = target("");
  server_.reset();  // the port is closed now
  log_.clear();
  EXPECT_FALSE(orvix::crash::sendDumpInfoFtp(unreachable, {file}));
  EXPECT_EQ(log_.lines().size(), 1u);
  expectNoSecretLogged();
}

}  // namespace
