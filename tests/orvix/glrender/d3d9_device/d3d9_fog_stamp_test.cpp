// The Direct3D 9 device's fog stamp: every setter that changes what the
// fog getters answer gives it a new value, and nothing else does, so a
// pass that kept values made from the fog can compare the stamp instead.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "d3d9_device_fixture.h"

namespace {

using orvix::glrender::ID3D9Device;
using orvix::test::d3d9::D3D9DeviceOnFake;
using namespace orvix::glrender;

// What the fog getters answer.
std::vector<float> fogOf(ID3D9Device& d) {
  float c[4] = {0, 0, 0, 0};
  d.GetFogColor(&c[0], &c[1], &c[2], &c[3]);
  return {c[0], c[1], c[2], c[3], d.GetFogStart(), d.GetFogEnd(), d.GetFogDensity()};
}

TEST(D3D9DeviceState, EveryFogChangeGivesANewFogStamp) {
  const struct {
    const char* name;
    std::function<void(ID3D9Device&)> set;
    bool changesFog;
  } cases[] = {
      {"start", [](ID3D9Device& d) { d.SetFogStart(10.0f, false); }, true},
      {"end", [](ID3D9Device& d) { d.SetFogEnd(300.0f, true); }, true},
      {"density", [](ID3D9Device& d) { d.SetFogDensity(0.25f, false); }, true},
      {"colour", [](ID3D9Device& d) { d.SetFogColor(1.0f, 0.5f, 0.0f, 1.0f, false); }, true},
      {"mode", [](ID3D9Device& d) { d.SetFogMode(FOGMODE_LINEAR, false); }, false},
      {"switched on", [](ID3D9Device& d) { d.EnableFog(true, false); }, false},
      {"start as it is", [](ID3D9Device& d) { d.SetFogStart(d.GetFogStart(), false); }, false},
  };
  std::vector<uint64_t> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D3D9DeviceOnFake setup;
    ID3D9Device& d = *setup.device;
    const uint64_t before = d.FogStamp();
    EXPECT_NE(before, 0u) << "the device keeps a fog stamp";
    const std::vector<float> fog = fogOf(d);
    c.set(d);
    EXPECT_EQ(fogOf(d) != fog, c.changesFog);
    EXPECT_EQ(d.FogStamp() != before, c.changesFog);
    const uint64_t after = d.FogStamp();
    c.set(d);  // the same again changes nothing
    EXPECT_EQ(d.FogStamp(), after);
    // No two devices, nor two states of one, share a stamp.
    for (uint64_t other : seen) EXPECT_NE(after, other);
    seen.push_back(after);
    if (c.changesFog) seen.push_back(before);
  }
}

}  // namespace
