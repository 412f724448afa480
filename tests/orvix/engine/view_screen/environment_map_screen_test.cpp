// The environment map on the OpenGL device under Xvfb: "$EnvTexture" holds
// the blend of its two sources at the set weight (clamped to 0..1), and the
// device's viewport, transforms and window pixels are as they were.
#include <cmath>
#include <vector>

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/environment_map.h"
#include "published_device_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::EnvironmentMap;

class EnvironmentMapScreen : public PublishedDeviceTest {
 protected:
  void SetUp() override {
    PublishedDeviceTest::SetUp();
    // Green appears in neither source nor any blend of them, so a draw that strayed into the
    // window would show in the last check.
    device->SetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
  }
  void TearDown() override {
    // The map is a singleton that outlives the test, so it is cleared while its sources and the
    // device still exist.
    EnvironmentMap::instance().clear();
    sources_.clear();
    PublishedDeviceTest::TearDown();
  }
  // Makes a 4 x 4 texture of one colour. sources_ keeps the reference, so the returned pointer is
  // good until TearDown.
  ITexture* source(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> texels;
    for (int i = 0; i < 16; ++i) texels.insert(texels.end(), {r, g, b, 255});
    sources_.push_back(
        device->CreateTexture(name, texels.data(), 4, 4, 0, 0, TEXTURE_2D | TEXTURE_NOMIPMAP));
    return sources_.back().get();
  }
  // The target's texel at (x, y).
  Rgba texel(int x, int y) {
    ITexture* target = EnvironmentMap::instance().target();
    std::vector<uint8_t> texels(EnvironmentMap::kSize * EnvironmentMap::kSize * 4);
    EXPECT_TRUE(target->GetTexImage(orvix::basic::PF_RGBA8, texels.data(), 0));
    // Rows are kSize texels of four bytes: (200, 30) starts at byte (30 * kSize + 200) * 4.
    const uint8_t* t = &texels[(y * EnvironmentMap::kSize + x) * 4];
    return {t[0], t[1], t[2], t[3]};
  }

 private:
  std::vector<AutoRef<ITexture>> sources_;
};

TEST_F(EnvironmentMapScreen, TheTargetHoldsTheBlendOfItsSources) {
  ITexture* red = source("$envFrom", 255, 0, 0);
  ITexture* blue = source("$envTo", 0, 0, 255);
  orvix::math::Matrix44f world;
  // Not the identity, so a draw that merely reset the world transform would be noticed.
  world.MakeTranslation(1.0f, 2.0f, 3.0f);
  device->SetTransform(TRANSFORM_WORLD, world.data());
  // The weight belongs to the second source: at 0.25 red is 255 * 0.75 = 191 and blue 255 * 0.25 =
  // 64, rounded. 2.0 clamps to all blue and -1.0 to all red.
  const struct {
    float blend;
    Rgba expected;
  } cases[] = {{0.25f, {191, 0, 64, 255}},
               {0.5f, {128, 0, 128, 255}},
               {0.0f, {255, 0, 0, 255}},
               {2.0f, {0, 0, 255, 255}},
               {-1.0f, {255, 0, 0, 255}}};
  for (const auto& c : cases) {
    EnvironmentMap::instance().setSources(red, blue, c.blend);
    EnvironmentMap::instance().draw(device.get());
    ASSERT_NE(EnvironmentMap::instance().target(), nullptr);
    // Two opposite corners and a point between them, so a draw covering only part of the target
    // fails.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{200, 30}, std::pair{255, 255}}) {
      const Rgba got = texel(x, y);
      EXPECT_TRUE(near(got, c.expected)) << "blend " << c.blend << " at " << x << "," << y << ": "
                                         << got[0] << " " << got[1] << " " << got[2];
    }
  }
  int v[4] = {0, 0, 0, 0};
  device->GetViewport(&v[0], &v[1], &v[2], &v[3]);
  // This kSize is the fixture's window size, not EnvironmentMap::kSize, which the draw's target
  // uses.
  EXPECT_EQ(v[2], kSize);
  EXPECT_EQ(v[3], kSize);
  float after[16];
  device->GetTransform(TRANSFORM_WORLD, after);
  EXPECT_EQ(orvix::math::Matrix44f(after), world);
  // A null target means drawing goes to the window again.
  EXPECT_EQ(device->GetRenderTarget().get(), nullptr);
  EXPECT_TRUE(near(pixel(32, 32), {0, 255, 0, 255})) << "the window keeps its pixels";
}

}  // namespace
}  // namespace orvix::test
