// The OpenGL device's fog values and its fog stamp. The setters keep what
// they set in the base's cache, which the fog getters answer (and GPU
// programs' fog constants are read from): a changed value renews the
// stamp, the same value again leaves it. Reading the colour back from
// OpenGL agrees with what was set and renews nothing.
#include <GL/gl.h>

#include <functional>

#include "device_fixture.h"

namespace orvix::test {
namespace {

using Device = GLDeviceTest;

TEST_F(Device, TheFogSettersKeepWhatTheGettersAnswerAndRenewTheStampOnAChange) {
  EXPECT_NE(device->FogStamp(), 0u) << "the device keeps a fog stamp";
  struct Case {
    const char* what;
    std::function<void(float)> set;
    std::function<float()> get;
    GLenum state;
  };
  const Case cases[] = {
      {"start", [&](float v) { device->SetFogStart(v, false); },
       [&] { return device->GetFogStart(); }, GL_FOG_START},
      {"end", [&](float v) { device->SetFogEnd(v, false); }, [&] { return device->GetFogEnd(); },
       GL_FOG_END},
      {"density", [&](float v) { device->SetFogDensity(v, false); },
       [&] { return device->GetFogDensity(); }, GL_FOG_DENSITY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = device->FogStamp();
    c.set(0.375f);
    EXPECT_FLOAT_EQ(c.get(), 0.375f);
    float reached = 0.0f;
    glGetFloatv(c.state, &reached);
    EXPECT_FLOAT_EQ(reached, 0.375f) << "the value reaches OpenGL";
    const uint64_t changed = device->FogStamp();
    EXPECT_NE(changed, before);
    c.set(0.375f);
    EXPECT_EQ(device->FogStamp(), changed) << "the same value again";
  }

  const uint64_t before = device->FogStamp();
  device->SetFogColor(0.25f, 0.5f, 0.75f, 0.5f, false);
  float cached[4] = {0, 0, 0, 0};
  device->GetFogColor(&cached[0], &cached[1], &cached[2], &cached[3]);
  EXPECT_FLOAT_EQ(cached[0], 0.25f);
  EXPECT_FLOAT_EQ(cached[1], 0.5f);
  EXPECT_FLOAT_EQ(cached[2], 0.75f);
  EXPECT_FLOAT_EQ(cached[3], 1.0f) << "the alpha as OpenGL's read-back gives it";
  const uint64_t coloured = device->FogStamp();
  EXPECT_NE(coloured, before);
  float r = 0, g = 0, b = 0, a = 0;
  device->GetFogColorGL(&r, &g, &b, &a);
  EXPECT_FLOAT_EQ(g, 0.5f);
  EXPECT_EQ(device->FogStamp(), coloured) << "the read-back agrees with the cache";
  device->SetFogColor(0.25f, 0.5f, 0.75f, 1.0f, false);
  EXPECT_EQ(device->FogStamp(), coloured) << "the same colour again";
  device->SetFogColor(0.25f, 0.5f, 0.5f, 1.0f, false);
  EXPECT_NE(device->FogStamp(), coloured);

  device->SetFogMode(orvix::glrender::FOGMODE_LINEAR, false);
  EXPECT_EQ(device->GetFogMode(), orvix::glrender::FOGMODE_LINEAR);
}

}  // namespace
}  // namespace orvix::test
