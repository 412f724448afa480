// The signed self-update: version file, CRC-32, Ed25519 signature, the
// origin replaced only by a checked file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "launcher/core/self_update.h"
#include "launcher/core/update_check.h"
#include "launcher/signing_key.h"
#include "platform/disk_space.h"
#include "support/capture_appender.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

using orvix::test::crcOf;
using orvix::test::SigningKey;
using orvix::test::updateMessage;

// Holds a zero byte after five others, so a file handled as a C string would be cut short and fail
// the byte comparison after the update.
const std::vector<uint8_t> kNewLauncher = {'#', '!', 'n', 'e', 'w', 0, 1, 2, 3};
// Another file of the same size, published with its own correct CRC but
// the signature made for kNewLauncher.
const std::vector<uint8_t> kSwapped = {'#', '!', 'b', 'a', 'd', 0, 1, 2, 3};

// Parsing comes first, then the check itself with one good set of arguments and variations of it.
TEST(UpdateCheck, VersionFileCrcAndSignature) {
  int version = 0;
  uint32_t crc = 0;
  // The version is decimal and the CRC hexadecimal in either case; blanks before a field and a
  // newline after the last are skipped.
  EXPECT_TRUE(ParseVersionFile(" 12\n  1a2B3c4D\n", version, crc));
  EXPECT_EQ(version, 12);
  EXPECT_EQ(crc, 0x1a2b3c4du);
  // The three refusals are a missing CRC, a version that is no number, and a CRC of nine hex
  // digits, which needs 33 bits and must not be cut down to 32.
  EXPECT_FALSE(ParseVersionFile("12", version, crc));
  EXPECT_FALSE(ParseVersionFile("x 12", version, crc));
  EXPECT_FALSE(ParseVersionFile("12 1FFFFFFFF", version, crc));

  SigningKey key, other;
  const uint32_t crc5 = crcOf(kNewLauncher);
  // Made once, for version 5 and these bytes. The calls below reuse it and change what they test,
  // so the result names the check that stopped them.
  const std::vector<uint8_t> signature = key.sign(updateMessage(5, kNewLauncher));
  EXPECT_EQ(CheckLauncherUpdate(kNewLauncher, 5, crc5, signature, key.publicHex()),
            UpdateCheck::kAccepted);
  EXPECT_EQ(CheckLauncherUpdate(kNewLauncher, 5, 0, signature, key.publicHex()),
            UpdateCheck::kBadCrc)
      << "a CRC of 0 no longer waives the check";
  EXPECT_EQ(CheckLauncherUpdate(kNewLauncher, 6, crc5, signature, key.publicHex()),
            UpdateCheck::kBadSignature)
      << "the signature covers the version";
  // The CRC is computed from the swapped bytes and therefore matches; the signature alone can
  // refuse this file.
  EXPECT_EQ(CheckLauncherUpdate(kSwapped, 5, crcOf(kSwapped), signature, key.publicHex()),
            UpdateCheck::kBadSignature)
      << "the signature covers the file's bytes";
  EXPECT_EQ(CheckLauncherUpdate(kNewLauncher, 5, crc5, signature, other.publicHex()),
            UpdateCheck::kBadSignature);
  // An empty signature is a bad one, not a reason to skip the check.
  EXPECT_EQ(CheckLauncherUpdate(kNewLauncher, 5, crc5, {}, key.publicHex()),
            UpdateCheck::kBadSignature);
  // An empty key and a key that is not hexadecimal give the same answer. Replacing the first two
  // digits by "zz" keeps the key's length, so the digits are what is refused.
  EXPECT_EQ(CheckLauncherUpdate(kNewLauncher, 5, crc5, signature, ""), UpdateCheck::kNoKey);
  EXPECT_EQ(CheckLauncherUpdate(kNewLauncher, 5, crc5, signature, "zz" + key.publicHex().substr(2)),
            UpdateCheck::kNoKey);
}

// A server tree in a folder; the download hook copies from it.
class SelfUpdateTest : public ::testing::Test {
 protected:
  // The configured version is 4, so a published 5 is newer and a published 4 is not. The hooks
  // stand in for the network, the waiting and the exec, and record what they were asked.
  void SetUp() override {
    origin_ = home_.write("bin/ov_launcher", "old launcher");
    config_.launcherVersion = 4;
    config_.versionUrl = "http://server/launcher/";
    config_.updateKey = key_.publicHex();
    // The URL is noted before the file is looked up, so downloads_ also counts requests that fail.
    hooks_.download = [this](const std::string& url, const std::string& local) {
      downloads_.push_back(url);
      const std::string name = url.substr(std::string("http://server/").size());
      if (!server_.exists(name)) return false;
      const std::string bytes = server_.read(name);
      std::FILE* out = std::fopen(local.c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
      return true;
    };
    // Records the wait without sleeping, so the back-off of a failing update costs the test no
    // time.
    hooks_.pause = [this](uint32_t ms) { pauses_.push_back(ms); };
    // Unlike a successful exec this one returns, so RunSelfUpdate goes on past it and has a result
    // to give.
    hooks_.exec = [this](const std::string& program) { started_ = program; };
  }
  // The error is set through a free function, not a member, and would outlast the fixture.
  // Clearing it here also covers a test that ends early on a failed assertion.
  void TearDown() override { platform::setWriteTestError({}); }

  // Offers a version on the server exactly as given. The CRC and signature are not checked against
  // the file, which lets a test publish a mismatch.
  void publish(int version, uint32_t crc, const std::vector<uint8_t>& file,
               const std::vector<uint8_t>& signature) {
    // The longest line takes 22 bytes: 11 for the version, a space, 8 hex digits, the newline and
    // the NUL.
    char line[64];
    std::snprintf(line, sizeof line, "%d %x\n", version, crc);
    server_.write("launcher/ver.txt", line);
    server_.write("launcher/" + std::to_string(version) + "/ov_launcher", file);
    // An empty signature means no .sig file. One left by an earlier publish of the same version
    // stays, so a caller that needs it gone must remove it first.
    if (!signature.empty())
      server_.write("launcher/" + std::to_string(version) + "/ov_launcher.sig", signature);
  }
  std::string originText() const { return orvix::test::TempDir::readFile(origin_); }
  // Nothing but the origin is left beside it.
  size_t filesBesideOrigin() const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(home_.file("bin")))
      ++count;
    return count;
  }

  // home_ holds the installed launcher and server_ what is published.
  orvix::test::TempDir home_, server_;
  SigningKey key_;
  LauncherConfig config_;
  SelfUpdateHooks hooks_;
  std::string origin_;
  std::vector<std::string> downloads_;
  std::vector<uint32_t> pauses_;
  // Stays empty until the exec hook runs, so an empty string shows that nothing was started.
  std::string started_;
};

TEST_F(SelfUpdateTest, ANewerSignedLauncherReplacesTheOriginAndStarts) {
  publish(5, crcOf(kNewLauncher), kNewLauncher, key_.sign(updateMessage(5, kNewLauncher)));
  EXPECT_EQ(RunSelfUpdate(config_, origin_, hooks_), SelfUpdateResult::kKeptOld)
      << "exec returned in the test";
  EXPECT_EQ(started_, origin_);
  EXPECT_EQ(orvix::test::TempDir::readBytes(origin_), kNewLauncher);
  // The download hook creates its file through fopen, which sets no execute permission; the update
  // has to add it before the exec.
  EXPECT_EQ(std::filesystem::status(origin_).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::owner_exec);
  // The exact list also fixes the order, version file, launcher, signature, and shows that one
  // attempt was enough.
  EXPECT_EQ(downloads_, (std::vector<std::string>{"http://server/launcher/ver.txt",
                                                  "http://server/launcher/5/ov_launcher",
                                                  "http://server/launcher/5/ov_launcher.sig"}));
  EXPECT_EQ(filesBesideOrigin(), 1u);
}

// The real exec in a child whose log is its standard output in a file, as
// scripts/run keeps it: the line before the exec must not stay behind in
// the buffer that the exec throws away.
TEST_F(SelfUpdateTest, TheStartLineReachesTheLogFileBeforeTheNewLauncherRuns) {
  // The exit code 7 differs from the child's own codes: 2 when the log could not be set up, 3 when
  // RunSelfUpdate returned.
  const std::string script = "#!/bin/sh\necho new launcher ran\nexit 7\n";
  const std::vector<uint8_t> newLauncher(script.begin(), script.end());
  publish(5, crcOf(newLauncher), newLauncher, key_.sign(updateMessage(5, newLauncher)));
  const std::string logFile = home_.file("launcher.log");
  orvix::test::ChildProcess child([&](orvix::test::ChildProcess&) {
    // O_CLOEXEC closes this descriptor at the exec, but the copy that dup2 makes as standard
    // output does not inherit the flag and stays open for the new program. With O_APPEND both
    // programs add to the end of the file.
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0 || ::dup2(log, STDOUT_FILENO) < 0) _exit(2);
    // A file is fully buffered, whatever the test's own output was.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    char* argv[] = {const_cast<char*>("ov_launcher"), nullptr};
    hooks_.exec = ProcessExec(argv);
    RunSelfUpdate(config_, origin_, hooks_);
    // Reached if the exec did not happen. _exit does not flush stdio, so a line still in the
    // buffer is not rescued here.
    _exit(3);
  });
  ASSERT_EQ(child.finish(), 7) << "the new launcher replaced the old one";
  const std::string log = orvix::test::TempDir::readFile(logFile);
  const size_t line = log.find("[UpdateLauncher] launcher 5 installed, starting it.");
  ASSERT_NE(line, std::string::npos) << log;
  EXPECT_LT(line, log.find("new launcher ran")) << log;
}

TEST_F(SelfUpdateTest, EveryFailedCheckKeepsTheOldLauncherUntouched) {
  // A working key pair, but not the one whose public half is in config_.
  SigningKey stranger;
  // The cases are published as version 5, newer than 4, so the checks on the file and not the
  // version must stop them. Flipping the lowest bit of the right CRC is sure to give a wrong one.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t crc;
    std::vector<uint8_t> signature;
  } cases[] = {
      {"bad CRC", kNewLauncher, crcOf(kNewLauncher) ^ 1, key_.sign(updateMessage(5, kNewLauncher))},
      {"CRC 0", kNewLauncher, 0, key_.sign(updateMessage(5, kNewLauncher))},
      {"foreign signature", kNewLauncher, crcOf(kNewLauncher),
       stranger.sign(updateMessage(5, kNewLauncher))},
      {"no signature", kNewLauncher, crcOf(kNewLauncher), {}},
      {"another file, a correct CRC, the old signature", kSwapped, crcOf(kSwapped),
       key_.sign(updateMessage(5, kNewLauncher))},
      {"the old version's signature", kNewLauncher, crcOf(kNewLauncher),
       key_.sign(updateMessage(4, kNewLauncher))},
  };
  orvix::test::CaptureAppender log;
  for (const auto& c : cases) {
    // publish() writes no file for an empty signature, so without this the "no signature" case
    // would find the one from the case before it. On the first pass there is nothing to remove,
    // which is no error.
    std::filesystem::remove(server_.file("launcher/5/ov_launcher.sig"));
    publish(5, c.crc, c.file, c.signature);
    pauses_.clear();
    EXPECT_EQ(RunSelfUpdate(config_, origin_, hooks_), SelfUpdateResult::kKeptOld) << c.name;
    EXPECT_EQ(originText(), "old launcher") << c.name;
    EXPECT_TRUE(started_.empty()) << c.name;
    // Five attempts have four waits between them, doubling from one second; there is none after
    // the last attempt.
    EXPECT_EQ(pauses_, (std::vector<uint32_t>{1000, 2000, 4000, 8000}))
        << c.name << ": five attempts, backing off";
    EXPECT_EQ(filesBesideOrigin(), 1u) << c.name;
  }
  EXPECT_TRUE(log.contains("<Error>"));
}

TEST_F(SelfUpdateTest, NoUpdateForAnEqualVersionNoKeyOrAFolderNotTheUsersToWrite) {
  // The file, CRC and signature are all valid, so the equal version is the one reason to stop.
  publish(4, crcOf(kNewLauncher), kNewLauncher, key_.sign(updateMessage(4, kNewLauncher)));
  EXPECT_EQ(RunSelfUpdate(config_, origin_, hooks_), SelfUpdateResult::kUpToDate);
  EXPECT_EQ(downloads_.size(), 1u) << "only the version file";

  // From here a valid newer launcher is on offer, so each kNotRun below comes from the setting or
  // folder that was changed.
  publish(5, crcOf(kNewLauncher), kNewLauncher, key_.sign(updateMessage(5, kNewLauncher)));
  LauncherConfig withoutKey = config_;
  withoutKey.updateKey.clear();
  EXPECT_EQ(RunSelfUpdate(withoutKey, origin_, hooks_), SelfUpdateResult::kNotRun);

  // Simulates the refusal instead of changing the folder's mode, which would not stop a test run
  // as root.
  platform::setWriteTestError([](const std::string&) { return EACCES; });
  EXPECT_EQ(RunSelfUpdate(config_, origin_, hooks_), SelfUpdateResult::kNotRun);
  // Cleared at once, or the missing URL below could be hidden behind this error.
  platform::setWriteTestError({});

  LauncherConfig withoutUrl = config_;
  withoutUrl.versionUrl.clear();
  EXPECT_EQ(RunSelfUpdate(withoutUrl, origin_, hooks_), SelfUpdateResult::kNotRun);

  // A version file that cannot be downloaded counts as no update, not as a failure.
  std::filesystem::remove(server_.file("launcher/ver.txt"));
  EXPECT_EQ(RunSelfUpdate(config_, origin_, hooks_), SelfUpdateResult::kUpToDate);
  EXPECT_EQ(originText(), "old launcher");
  EXPECT_TRUE(started_.empty());
  // One request came from the equal version and one from the missing version file; the three
  // kNotRun runs asked the server for nothing.
  EXPECT_EQ(downloads_.size(), 2u);
}

}  // namespace
}  // namespace launcher::core
