// Occlusion queries of the Direct3D 9 device on the recording fake: the
// answer through Poll and GetResult, the device's loss, and a wait that
// ends on failure codes and after its time on the device's clock.
#include <gtest/gtest.h>

#include <atomic>

#include "d3d9_device/d3d9_occlude_query.h"
#include "d3d9_device_fixture.h"

namespace {

using namespace orvix::glrender;
using orvix::test::d3d9::D3D9DeviceOnFake;

// A clock that moves one second each time it is read.
std::atomic<uint32_t> gQueryTestClock{0};
uint32_t SteppingQueryClock() { return gQueryTestClock.fetch_add(1000); }

TEST(D3D9OccludeQuery, PollAndGetResultTakeTheAnswer) {
  D3D9DeviceOnFake setup;
  setup.session.fake.SetOcclusionResult(42);
  IHardwareOccludeQuery* query = setup.device->CreateOcclusionQuery();
  uint32_t pixels = 7;
  EXPECT_TRUE(query->GetResult(&pixels));
  EXPECT_EQ(pixels, 0u);  // never begun
  setup.device->BeginFrame();
  query->Begin();
  query->End();
  setup.session.fake.FailNext("GetData", S_FALSE);
  EXPECT_FALSE(query->Poll(&pixels));  // not answered at the first look: visible
  EXPECT_EQ(pixels, 1000u);
  query->Begin();
  query->End();
  EXPECT_FALSE(query->Poll(&pixels));
  EXPECT_EQ(pixels, 42u);
  pixels = 0;
  EXPECT_TRUE(query->GetResult(&pixels));  // the same answer, no new look
  EXPECT_EQ(pixels, 42u);
  setup.device->EndFrame();
  setup.device->DestroyOcclusionQuery(query);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

TEST(D3D9OccludeQuery, DeviceLossReplacesTheDirect3DQuery) {
  D3D9DeviceOnFake setup;
  auto* query = static_cast<ID3D9OccludeQuery*>(setup.device->CreateOcclusionQuery());
  setup.device->BeginFrame();
  query->Begin();
  query->End();
  setup.session.fake.FailNext("GetData", D3DERR_DEVICELOST);
  uint32_t pixels = 0;
  EXPECT_TRUE(query->GetResult(&pixels));
  EXPECT_EQ(pixels, ID3D9OccludeQuery::kLostPixels);
  EXPECT_EQ(setup.callsOf("CreateQuery").size(), 2u);
  setup.device->EndFrame();
  // The device's loss releases the query and counts it visible; the next
  // Begin makes a new one.
  ASSERT_EQ(setup.resetDevice(), D3D_OK);
  EXPECT_EQ(query->GetD3DQuery(), nullptr);
  EXPECT_FALSE(query->Poll(&pixels));
  EXPECT_EQ(pixels, 1000u);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

// The wait ends on a failure code at once, and after its time without an
// answer, counting the query as visible with one line each.
TEST(D3D9OccludeQuery, GetResultWaitEndsOnFailureAndAfterItsTime) {
  D3D9DeviceOnFake setup;
  setup.device->SetTickSource(&SteppingQueryClock);
  IHardwareOccludeQuery* query = setup.device->CreateOcclusionQuery();
  setup.device->BeginFrame();
  query->Begin();
  query->End();
  setup.session.fake.FailNext("GetData", D3DERR_INVALIDCALL);
  uint32_t pixels = 0;
  EXPECT_TRUE(query->GetResult(&pixels));
  EXPECT_EQ(pixels, 1000u);
  EXPECT_TRUE(setup.log.contains("[ID3D9OccludeQuery::GetResult] GetData failed"));
  query->Begin();
  query->End();
  setup.session.fake.FailNext("GetData", S_FALSE, 1000);
  EXPECT_TRUE(query->GetResult(&pixels));
  EXPECT_EQ(pixels, 1000u);
  EXPECT_TRUE(setup.log.contains("no answer after 3000 ms"));
  EXPECT_LT(setup.session.fake.CountOf("GetData"), 10u);
  setup.device->EndFrame();
  setup.device->SetTickSource(nullptr);
}

}  // namespace
