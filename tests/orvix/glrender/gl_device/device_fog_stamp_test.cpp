// The OpenGL device's fog stamp. Its fog getters answer the base's cached
// values, which the setters leave alone; reading the colour back from
// OpenGL is the one writer of them, and it renews the stamp exactly when
// the cached colour changes.
#include <GL/gl.h>

#include "device_fixture.h"

namespace orvix::test {
namespace {

using Device = GLDeviceTest;

TEST_F(Device, ReadingADifferentFogColourBackRenewsTheFogStamp) {
  const uint64_t first = device->FogStamp();
  EXPECT_NE(first, 0u) << "the device keeps a fog stamp";
  // The setters reach OpenGL, not the cached values.
  device->SetFogStart(5.0f, false);
  device->SetFogEnd(50.0f, false);
  device->SetFogDensity(0.5f, false);
  device->SetFogColor(0.25f, 0.5f, 0.75f, 1.0f, false);
  EXPECT_EQ(device->FogStamp(), first);
  float r = 0, g = 0, b = 0, a = 0;
  device->GetFogColorGL(&r, &g, &b, &a);
  EXPECT_FLOAT_EQ(g, 0.5f);
  const uint64_t read = device->FogStamp();
  EXPECT_NE(read, first);
  float cached[4] = {0, 0, 0, 0};
  device->GetFogColor(&cached[0], &cached[1], &cached[2], &cached[3]);
  EXPECT_FLOAT_EQ(cached[2], 0.75f);
  // The same colour read again changes nothing.
  device->GetFogColorGL(&r, &g, &b, &a);
  EXPECT_EQ(device->FogStamp(), read);
  device->SetFogColor(0.25f, 0.5f, 0.5f, 1.0f, false);
  device->GetFogColorGL(&r, &g, &b, &a);
  EXPECT_NE(device->FogStamp(), read);
}

}  // namespace
}  // namespace orvix::test
