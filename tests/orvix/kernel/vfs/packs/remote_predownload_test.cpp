#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/remote_fetch.h"
#include "support/capture_appender.h"

namespace orvix::kernel {
namespace {

// Twenty listed files of 20000 bytes, none with a local copy, and a clock
// that moves 100 ms per sleep. speedAt gives the speed at a time.
class PreDownloadTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 20; ++i) {
      owned_.push_back(std::make_unique<RemoteFileEntry>());
      owned_.back()->size = 20000;
      owned_.back()->localPath = "/nonexistent/copy" + std::to_string(i);
      files_.push_back(owned_.back().get());
    }
    timing_ = DefaultFetchLockTiming();
    timing_.now = [this] { return clock_; };
    timing_.sleep = [this](uint32_t ms) { clock_ += ms; };
    hooks_.checkLocal = CheckLocalFile;
    hooks_.getSpeed = [this](uint32_t* current, uint32_t* highest, uint32_t* connections) {
      *current = speedAt(clock_);
      if (highest != nullptr) *highest = 0;
      if (connections != nullptr) *connections = 0;
    };
  }
  void run(std::function<bool()> stop = nullptr) {
    RunPreDownload(
        files_, hooks_,
        [this](RemoteFileEntry* entry) {
          queued_.push_back(
              static_cast<int>(std::find(files_.begin(), files_.end(), entry) - files_.begin()));
          times_.push_back(clock_);
        },
        [](uint32_t count) { return 5u % count; }, stop, timing_);
  }

  std::function<uint32_t(uint32_t)> speedAt = [](uint32_t) { return 0u; };
  std::vector<std::unique_ptr<RemoteFileEntry>> owned_;
  std::vector<RemoteFileEntry*> files_;
  RemoteStoreHooks hooks_;
  FetchLockTiming timing_;
  uint32_t clock_ = 0;
  std::vector<int> queued_;
  std::vector<uint32_t> times_;
};

TEST_F(PreDownloadTest, AfterTenIdleSecondsQueuesBatchesFromARandomStartToTheEnd) {
  speedAt = [](uint32_t now) { return now <= 500 ? 5000u : 10u; };
  test::CaptureAppender log;
  run();
  EXPECT_EQ(queued_, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  // Idle from 600 ms on; the first batch comes once more than 10 s passed.
  EXPECT_EQ(times_.front(), 10700u);
  // About 50000 bytes per turn: three files of 20000.
  for (size_t i = 0; i < times_.size(); ++i) EXPECT_EQ(times_[i], 10700u + 100u * (i / 3)) << i;
  EXPECT_TRUE(log.contains("done, predownload thread exit.\r\n"));
  for (int i = 5; i < 20; ++i) EXPECT_EQ(files_[i]->state.load(), kRemoteStale);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(files_[i]->state.load(), kRemoteUnchecked);
}

TEST_F(PreDownloadTest, TrafficStartsTheIdleTimeAgainAndValidFilesAreSkipped) {
  // Idle, busy at 5 s for a moment, then idle again from 5.1 s.
  speedAt = [](uint32_t now) { return now == 5000 ? 2000u : 0u; };
  for (int i = 6; i < 20; ++i) files_[i]->state = kRemoteValid;
  run();
  EXPECT_EQ(queued_, (std::vector<int>{5}));
  EXPECT_EQ(times_.front(), 15200u);
}

TEST_F(PreDownloadTest, EndsWithoutSpeedFunctionOrWhenStopped) {
  const auto speed = hooks_.getSpeed;
  hooks_.getSpeed = nullptr;
  run();
  EXPECT_TRUE(queued_.empty());
  EXPECT_EQ(clock_, 0u);

  hooks_.getSpeed = speed;
  int checks = 0;
  run([&] { return ++checks > 50; });
  EXPECT_TRUE(queued_.empty());
  EXPECT_EQ(clock_, 5000u);
}

}  // namespace
}  // namespace orvix::kernel
