// Child processes: start, environment, working folder, a handed-over
// descriptor, the end seen through the process descriptor, the exit code.
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cerrno>
#include <cstdlib>

#include "platform/record_socket.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

TEST(ChildProcess, RunsInItsFolderWithTheAddedVariableAndReportsItsExitCode) {
  orvix::test::TempDir folder;
  ::setenv("ORVIX_CHILD_KEPT", "kept", 1);
  ::setenv("ORVIX_CHILD_REPLACED", "old", 1);
  SpawnRequest request;
  request.program = "/bin/sh";
  request.arguments = {
      "-c", "pwd > out; echo \"$ORVIX_CHILD_KEPT $ORVIX_CHILD_REPLACED $0\" >> out; exit 7",
      "argument"};
  request.workingFolder = folder.root();
  request.environment = {{"ORVIX_CHILD_REPLACED", "new"}};
  ChildProcess child;
  int error = 0;
  ASSERT_TRUE(child.spawn(request, error)) << error;
  ASSERT_GE(child.processDescriptor(), 0);

  pollfd entry{child.processDescriptor(), POLLIN, 0};
  ASSERT_EQ(::poll(&entry, 1, 20000), 1) << "the descriptor becomes readable when the child ends";
  EXPECT_TRUE(child.hasEnded());
  int exitCode = -1;
  ASSERT_TRUE(child.reap(exitCode));
  EXPECT_EQ(exitCode, 7);
  EXPECT_FALSE(child.reap(exitCode)) << "collected once";
  EXPECT_EQ(folder.read("out"), folder.path().string() + "\nkept new argument\n");
  ::unsetenv("ORVIX_CHILD_KEPT");
  ::unsetenv("ORVIX_CHILD_REPLACED");
}

TEST(ChildProcess, AMissingProgramFailsAtTheStart) {
  SpawnRequest request;
  request.program = "/nonexistent/program";
  ChildProcess child;
  int error = 0;
  EXPECT_FALSE(child.spawn(request, error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(child.processDescriptor(), -1);
}

// The child finds one end of the pair at the agreed number; no other
// descriptor of the parent passes (the pair is close-on-exec).
TEST(ChildProcess, HandsOverOneDescriptorAtAFixedNumber) {
  RecordSocket launcherEnd, clientEnd;
  int error = 0;
  ASSERT_TRUE(RecordSocket::makePair(launcherEnd, clientEnd, error));
  for (const int at : {clientEnd.descriptor(), 9}) {
    SpawnRequest request;
    request.program = "/bin/sh";
    request.arguments = {"-c", "printf ready >&" + std::to_string(at) + " && exit 0"};
    request.handOverFrom = clientEnd.descriptor();
    request.handOverAt = at;
    ChildProcess child;
    ASSERT_TRUE(child.spawn(request, error)) << error;
    std::vector<uint8_t> record;
    ASSERT_EQ(launcherEnd.receive(record, 64, true), RecordSocket::Received::kRecord) << at;
    EXPECT_EQ(std::string(record.begin(), record.end()), "ready");
    int exitCode = -1;
    ASSERT_TRUE(child.reap(exitCode));
    EXPECT_EQ(exitCode, 0) << at;
  }
}

TEST(ChildProcess, ASignalledChildReportsTheSignal) {
  SpawnRequest request;
  request.program = "/bin/sh";
  request.arguments = {"-c", "kill -TERM $$"};
  ChildProcess child;
  int error = 0;
  ASSERT_TRUE(child.spawn(request, error));
  int exitCode = -1;
  ASSERT_TRUE(child.reap(exitCode));
  EXPECT_EQ(exitCode, 128 + 15);
}

}  // namespace
}  // namespace platform
