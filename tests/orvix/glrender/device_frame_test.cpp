/*
 * Checks the device's frame bracket: BeginFrame marks the device busy and zeroes the running
 * counters, EndFrame publishes them as the last frame's and clears the mark, and WaitRenderIdle
 * blocks while a frame is open. Fake clocks replace the tick source, so elapsed time follows the
 * number of readings, not real waiting. Captured log lines show whether a wait was reported.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "support/capture_appender.h"
#include "support/recording_device.h"

namespace orvix::glrender {
namespace {

using orvix::test::CaptureAppender;
using orvix::test::RecordingDevice;

TEST(DeviceFrame, BracketCountsAndPublishes) {
  RecordingDevice device;
  const LightDesc light{.type = LIGHT_POINT};
  device.AddLight(&light);
  device.EnableLight(1);
  // Drops the calls recorded during set-up, so the list below shows that BeginFrame itself sends
  // the enabled light again before BeginScene.
  device.calls.clear();
  EXPECT_FALSE(device.IsRenderBusy());
  EXPECT_TRUE(device.BeginFrame());
  EXPECT_TRUE(device.IsRenderBusy());
  EXPECT_EQ(device.calls, (std::vector<std::string>{"EnableLight 1 -> 1", "BeginScene"}));
  device.RenderStreams(PRIMITIVE_TRIANGLES, 4);
  device.RenderStreams(PRIMITIVE_TRIANGLES, 0);  // draws nothing, not counted
  device.RenderStreamsIndexed(nullptr, PRIMITIVE_TRIANGLES, 6, 0, 0u);
  device.RenderStreamsIndexed(nullptr, PRIMITIVE_LINES, 2, 0, 0, 4);
  // 4 + 6 + 2 = 12: direct and indexed draws share the primitive total but have separate call
  // counts.
  EXPECT_EQ(device.GetPrimitiveCount(), 12);
  EXPECT_EQ(device.GetDrawCallCount(), 1);
  EXPECT_EQ(device.GetIndexedDrawCallCount(), 2);
  device.EndFrame();
  EXPECT_FALSE(device.IsRenderBusy());
  EXPECT_EQ(device.GetFrameNumber(), 1u);
  EXPECT_EQ(device.GetLastPrimitiveCount(), 12);
  EXPECT_EQ(device.GetLastIndexedDrawCallCount(), 2);
  device.BeginFrame();
  EXPECT_EQ(device.GetPrimitiveCount(), 0);
  EXPECT_EQ(device.GetLastDrawCallCount(), 1);
  device.EndFrame();
}

std::atomic<uint32_t> fakeTime{0};
uint32_t FakeClock() { return fakeTime.load(); }

TEST(DeviceFrame, FirstFrameTimeIsTakenOnce) {
  RecordingDevice device;
  device.SetTickSource(FakeClock);
  fakeTime = 1234;
  device.BeginFrame();
  device.EndFrame();
  fakeTime = 9999;
  device.BeginFrame();
  device.EndFrame();
  EXPECT_EQ(device.GetFirstFrameTime(), 1234u);
}

TEST(DeviceFrame, WaitRenderIdleReturnsAtOnceWhenIdle) {
  RecordingDevice device;
  CaptureAppender capture;
  device.WaitRenderIdle();
  EXPECT_TRUE(capture.lines().empty());
}

// A frame left in progress: the wait goes on and reports once after the
// report time. Each clock reading advances time by half a second; the report
// itself ends the frame, so the wait can return.
std::atomic<int> clockReadings{0};
// Reading n returns n * 500, so the 11th gives 5500, which is 5000 after the first reading of 500.
uint32_t SteppingClock() { return uint32_t(++clockReadings) * 500; }

class EndFrameOnReport : public CaptureAppender {
 public:
  explicit EndFrameOnReport(RecordingDevice& device) : device_(device) {}
  void write(const char* line) override {
    CaptureAppender::write(line);
    if (std::string(line).find("WaitRenderIdle") != std::string::npos) device_.EndFrame();
  }

 private:
  RecordingDevice& device_;
};

TEST(DeviceFrame, LongFrameIsReportedOnceWhileWaiting) {
  RecordingDevice device;
  device.BeginFrame();
  // Set after BeginFrame, so that starting the frame adds no reading to the 11 expected below.
  device.SetTickSource(SteppingClock);
  EndFrameOnReport capture(device);
  device.WaitRenderIdle();
  EXPECT_FALSE(device.IsRenderBusy());
  EXPECT_EQ(clockReadings.load(), 11);  // the start, then 5 s later
  int reports = 0;
  for (const std::string& line : capture.lines())
    if (line.find("[IRenderDevice::WaitRenderIdle] A frame has been in progress") !=
        std::string::npos) {
      EXPECT_EQ(line.rfind("<Error>", 0), 0u);
      ++reports;
    }
  EXPECT_EQ(reports, 1);
}

TEST(DeviceFrame, WaitRenderIdleWaitsForTheRenderingThread) {
  RecordingDevice device;
  std::barrier inFrame(2);
  std::atomic<bool> frameEnded{false};
  std::atomic<bool> waitedForEnd{false};
  std::thread renderer([&] {
    device.BeginFrame();
    inFrame.arrive_and_wait();  // the main thread may wait now
    // Set before EndFrame, so the flag is already true when the wait can return. Set after it, the
    // wait could return first and the test would fail by chance.
    frameEnded = true;
    device.EndFrame();
  });
  inFrame.arrive_and_wait();
  device.WaitRenderIdle();
  // Read before the join: after it the flag is true whether or not the wait held.
  waitedForEnd = frameEnded.load();
  renderer.join();
  EXPECT_TRUE(waitedForEnd);
}

}  // namespace
}  // namespace orvix::glrender
