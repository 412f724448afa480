#include <algorithm>
#include <filesystem>

#include "download_fixture.h"
#include "orvix/kernel/core_config.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"
#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::netio {
namespace {
using test::FactsOf;
using test::kPeerTime;
using test::Pattern;
using test::ReadFile;
using WholeFile = test::DownloadFixture;

struct DiffersCase {
  const char* name;
  int64_t time;  // asked for, against a local file of 10 bytes at kLocalTime
  uint32_t size;
  bool differs;
};

TEST_F(WholeFile, LocalCopyDiffersBySizeOrByMoreThanTwoSeconds) {
  constexpr int64_t kLocalTime = 1600000000;
  const std::string file = local("copy.bin");
  ASSERT_TRUE(platform::writeWholeFile(file.c_str(), "0123456789", 10));
  ASSERT_TRUE(platform::setFileTime(file.c_str(), kLocalTime));
  const DiffersCase cases[] = {
      {"same", kLocalTime, 10, false},
      {"two seconds later", kLocalTime + 2, 10, false},
      {"two seconds earlier", kLocalTime - 2, 10, false},
      {"three seconds later", kLocalTime + 3, 10, true},
      {"three seconds earlier", kLocalTime - 3, 10, true},
      {"other size", kLocalTime, 11, true},
  };
  for (const DiffersCase& c : cases) {
    uint32_t size = 99;
    EXPECT_EQ(LocalFileDiffers(file.c_str(), c.time, c.size, &size), c.differs) << c.name;
    EXPECT_EQ(size, 10u) << c.name;
  }
  uint32_t size = 99;
  EXPECT_TRUE(LocalFileDiffers(local("none").c_str(), kLocalTime, 0, &size));
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(
      LocalFileDiffers(dir_.root().c_str(), kLocalTime, 0, nullptr));  // a folder is no copy
}

TEST_F(WholeFile, RemoteCheckComparesTheServersFactsWithTheLocalCopy) {
  peer_.serve("/f/same.dat", "server bytes");
  const std::string copy = local("same.dat");
  ASSERT_TRUE(platform::writeWholeFile(copy.c_str(), "server bytes", 12));
  ASSERT_TRUE(platform::setFileTime(copy.c_str(), static_cast<uint32_t>(kPeerTime)));
  bool needUpdate = true;
  ASSERT_TRUE(CheckRemoteFile(peer_.url("/f/same.dat").c_str(), copy.c_str(), &needUpdate, pool_));
  EXPECT_FALSE(needUpdate);
  ASSERT_TRUE(platform::setFileTime(copy.c_str(), static_cast<uint32_t>(kPeerTime + 60)));
  ASSERT_TRUE(CheckRemoteFile(peer_.url("/f/same.dat").c_str(), copy.c_str(), &needUpdate, pool_));
  EXPECT_TRUE(needUpdate);
  EXPECT_FALSE(CheckRemoteFile(peer_.url("/f/gone.dat").c_str(), copy.c_str(), &needUpdate, pool_));
  EXPECT_FALSE(needUpdate);
  for (const std::string& request : peer_.requests()) EXPECT_EQ(request.rfind("HEAD ", 0), 0u);
}

TEST_F(WholeFile, MissingFoldersAreMadeAndAFileInTheWayFails) {
  EXPECT_TRUE(CreatePathDir(local("a/b/c/file.txt").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(local("a/b/c")));
  EXPECT_FALSE(std::filesystem::exists(local("a/b/c/file.txt")));
  EXPECT_TRUE(CreatePathDir(local("a/b/c/again.txt").c_str()));
  ASSERT_TRUE(platform::writeWholeFile(local("plain").c_str(), "x", 1));
  EXPECT_FALSE(CreatePathDir(local("plain/sub/file.txt").c_str()));
}

struct ProgramCase {
  const char* name;
  bool unpacked;
};

TEST_F(WholeFile, ProgramsAndLibrariesAreUnpackedFromTheirContainer) {
  const std::string program = Pattern(50000);
  const orvix::test::Bytes packed =
      orvix::test::makeCfh(0, orvix::test::Bytes(program.begin(), program.end()));
  const std::string container(packed.begin(), packed.end());
  const ProgramCase cases[] = {
      {"tool.exe", true},   {"TOOL2.EXE", true}, {"lib.Dll", true},
      {"tool.exe2", false}, {"tool.ex", false},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.name);
    peer_.serve(std::string("/bin/") + c.name, container);
    const kernel::RemoteDownloadInfo facts = FactsOf(container, 1600000000);
    const std::string target = local(std::string("bin/") + c.name);
    ASSERT_TRUE(DownloadWholeFile(peer_.url(std::string("/bin/") + c.name).c_str(), target.c_str(),
                                  &facts, pool_));
    EXPECT_EQ(ReadFile(target), c.unpacked ? program : container);
    EXPECT_FALSE(std::filesystem::exists(target + ".temp"));
    platform::PathStatus status{};
    ASSERT_TRUE(platform::statPath(target.c_str(), status));
    EXPECT_EQ(status.modifiedTime, 1600000000);
  }
}

TEST_F(WholeFile, DamagedContainerOfAProgramFailsAndLeavesTheOldOne) {
  orvix::test::Bytes packed = orvix::test::makeCfh(0, orvix::test::toBytes("program bytes"));
  packed.resize(packed.size() - 4);  // the zlib stream is cut
  const std::string container(packed.begin(), packed.end());
  peer_.serve("/bin/cut.exe", container);
  const std::string target = local("cut.exe");
  ASSERT_TRUE(platform::writeWholeFile(target.c_str(), "old", 3));
  const kernel::RemoteDownloadInfo facts = FactsOf(container, 1600000000);
  EXPECT_FALSE(DownloadWholeFile(peer_.url("/bin/cut.exe").c_str(), target.c_str(), &facts, pool_));
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_FALSE(std::filesystem::exists(target + ".temp"));
}

// With "SEH" on (dump only, for this test program), each segment thread
// installs the crash handlers before it does anything else. The switch
// stays on for the rest of the program.
TEST_F(WholeFile, EverySegmentThreadInstallsTheCrashHandlers) {
  auto& config = kernel::CoreConfig::instance();
  config.setIntegerVar("SEHDumpOnly", 1);
  config.setIntegerVar("SEH", 1);
  const std::string content = Pattern(3 * 204800);
  ASSERT_EQ(SegmentCount(content.size()), 3u);
  peer_.serve("/three.bin", content);
  const kernel::RemoteDownloadInfo facts = FactsOf(content, 1600000000);
  orvix::test::CaptureAppender log(kernel::LOG_INFO);
  ASSERT_TRUE(DownloadWholeFile(peer_.url("/three.bin").c_str(), local("three.bin").c_str(), &facts,
                                pool_));
  const std::vector<std::string> messages = log.messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Enable Expception handler.\r\n"), 3);
}

}  // namespace
}  // namespace orvix::netio
