// Screen checks on Xvfb whose expected images the tests compute: combiner
// results on a known texture and linear fog along a depth ramp.
#include <cmath>
#include <functional>

#include "device_fixture.h"

namespace orvix::test {
namespace {

using Screen = GLDeviceTest;

// The vertices are copied as raw bytes, so the member order is the stream layout: 12 bytes of
// position, 4 of colour and 8 of coordinates, 24 in all with no padding. It must change together
// with kTexturedFormat.
struct TexturedVertex {
  float x, y, z;
  uint32_t color;
  float s, t;
};

constexpr uint32_t kTexturedFormat = STREAM_POSITION | STREAM_COLOR0 | 0x80000000u;

// A 2×2 texture of one colour on layer 0, sampled without filtering.
GLuint SolidTexture(const uint8_t (&rgba)[4]) {
  uint8_t texels[16];
  // The sixteen bytes are four texels of four channels, and i % 4 repeats the colour in each, so
  // any texture coordinate gives the same result.
  for (int i = 0; i < 16; ++i) texels[i] = rgba[i % 4];
  return Texture2x2(texels);
}

TEST_F(Screen, CombinersOnAKnownTexture) {
  const uint8_t texel[4] = {200, 100, 40, 255};
  const uint8_t diffuse[4] = {128, 255, 64, 255};
  const GLuint texture = SolidTexture(texel);
  IVertexArray* array = device->AllocVertexArray(kTexturedFormat, BUFFER_STATIC, 4);
  // Red goes in the lowest byte, which a little-endian machine stores first: 128, 255 and 64 pack
  // to 0xFF40FF80. The alpha is fixed at 255.
  const uint32_t abgr = 0xFF000000u | diffuse[2] << 16 | diffuse[1] << 8 | diffuse[0];
  const TexturedVertex vertices[4] = {{-1, -1, 0, abgr, 0, 0},
                                      {1, -1, 0, abgr, 1, 0},
                                      {1, 1, 0, abgr, 1, 1},
                                      {-1, 1, 0, abgr, 0, 1}};
  ASSERT_TRUE(array->UpdateData(vertices, sizeof vertices));
  device->ActivateTextureLayer(0);
  device->EnableTexture(static_cast<TextureKind>(1), true);
  device->SetStreamSource(array, 0);
  device->SetTextureConstColor(0.0f, 0.5f, 1.0f, 1.0f, false);

  // This scales two 8-bit channels as fractions of 255 and rounds. For the modulate case, 200 ×
  // 128 / 255 = 100.4 gives 100, and 40 × 64 / 255 gives 10.
  auto product = [](int a, int b) { return int(std::lround(a * b / 255.0)); };
  // Each row pairs an operation with the arithmetic it should perform on one channel. Sums and
  // doubled products are clamped: add gives min(255, 200 + 128) = 255 for red and 40 + 64 = 104
  // for blue. The doubling operation is also passed a scale of 2.
  const struct {
    const char* name;
    TexOp op;
    TexArg arg1, arg2;
    float scale;
    std::function<int(int, int)> expected;  // of texel and diffuse channels
  } cases[] = {
      {"replace", TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE, 1,
       [](int t, int) { return t; }},
      {"modulate", TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, 1, product},
      {"modulate 2x", TEXTUREOP_MODULATE2X, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, 2,
       [&](int t, int d) { return std::min(255, 2 * product(t, d)); }},
      {"add", TEXTUREOP_ADD, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, 1,
       [](int t, int d) { return std::min(255, t + d); }},
      {"inverted texture", TEXTUREOP_REPLACE,
       static_cast<TexArg>(TEXTUREARG_TEXTURE | TEXTUREARGMOD_INVERT), TEXTUREARG_NONE, 1,
       [](int t, int) { return 255 - t; }},
  };
  for (const auto& c : cases) {
    device->SetTextureBlendColorOp(c.op, c.arg1, c.arg2, TEXTUREARG_NONE, c.scale, false);
    // The alpha stage passes on the texture's alpha in every case, so the expected alpha is 255
    // whatever the colour operation does.
    device->SetTextureBlendAlphaOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                   TEXTUREARG_NONE, 1.0f, false);
    // The quad fills the window, so each case overwrites the one before and no clear is needed in
    // between.
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    const Rgba expected = {c.expected(texel[0], diffuse[0]), c.expected(texel[1], diffuse[1]),
                           c.expected(texel[2], diffuse[2]), 255};
    const Rgba got = pixel(32, 32);
    EXPECT_TRUE(near(got, expected)) << c.name << ": " << got[0] << " " << got[1] << " " << got[2];
  }
  // The constant colour as an argument.
  device->SetTextureBlendColorOp(TEXTUREOP_REPLACE, TEXTUREARG_CONSTANT, TEXTUREARG_NONE,
                                 TEXTUREARG_NONE, 1.0f, false);
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  // The constant was set once before the loop and must have survived it. Its 0.5 falls between two
  // 8-bit steps at 127.5, hence the comparison through near().
  EXPECT_TRUE(near(pixel(32, 32), {0, 128, 255, 255}));
  device->FreeVertexArray(array);
  // The texture is a plain OpenGL name and not a device resource, so the test deletes it itself.
  glDeleteTextures(1, &texture);
}

TEST_F(Screen, LinearFogAlongADepthRamp) {
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, true, false);
  device->EnableFog(true, false);
  device->SetFogMode(FOGMODE_LINEAR, false);
  device->SetFogStart(0.0f, false);
  device->SetFogEnd(1.0f, false);
  device->SetFogColor(0.0f, 0.0f, 1.0f, 1.0f, false);
  // The array carries positions alone, so the global colour supplies the red that the fog then
  // covers.
  device->SetGlobalColorub(255, 0, 0, 255);
  // Depth 0 at the left edge, 1 at the right: fog grows from left to right.
  IVertexArray* array = device->AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4);
  // Three floats make a corner: z is 0 where x is -1, and 1 where x is 1.
  const float ramp[12] = {-1, -1, 0, 1, -1, -1, 1, 1, -1, -1, 1, 0};
  ASSERT_TRUE(array->UpdateData(ramp, sizeof ramp));
  device->SetStreamSource(array, 0);
  device->RenderStreams(PRIMITIVE_QUADS, 1, 0);
  for (int x : {4, 16, 32, 48, 60}) {
    // Pixels are sampled at their centres. At x = 16 the distance is 16.5 / 64 = 0.258, so f =
    // 0.742 and the expected colour is red 189 and blue 66. The distance is linear across the
    // quad, so fog computed per vertex or per pixel gives the same ramp.
    const double distance = (x + 0.5) / kSize;  // |z| at the pixel's centre
    const double f = 1.0 - distance;            // (end - distance) / (end - start)
    const Rgba expected = {int(std::lround(255 * f)), 0, int(std::lround(255 * (1 - f))), 255};
    const Rgba got = pixel(x, 32);
    EXPECT_TRUE(near(got, expected, 4)) << x << ": " << got[0] << " " << got[2];
  }
  device->FreeVertexArray(array);
}

// A scissor rectangle (x, y, width, height from the bottom left) limits
// clears and draws, survives a viewport change, and an empty one lifts it.
TEST_F(Screen, AScissorRectangleCutsClearsAndDraws) {
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, true, false);
  // This covers columns 8 to 23 and rows 40 to 47.
  const int rect[4] = {8, 40, 16, 8};
  device->SetScissorRect(rect);
  device->SetViewport(0, 0, kSize, kSize);
  device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF0000FFu), 0);  // red
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  // The first two probes are opposite corners inside the rectangle, and the next four lie one
  // pixel outside each side, so an edge off by one is caught. Rows counted from the top would put
  // the rectangle at rows 16 to 23 and fail the inside probes.
  const struct {
    int x, y;
    Rgba expected;
  } red[] = {{8, 40, {255, 0, 0, 255}}, {23, 47, {255, 0, 0, 255}}, {7, 44, {0, 0, 0, 255}},
             {24, 44, {0, 0, 0, 255}},  {12, 39, {0, 0, 0, 255}},   {12, 48, {0, 0, 0, 255}},
             {40, 10, {0, 0, 0, 255}}};
  for (const auto& c : red) EXPECT_TRUE(near(pixel(c.x, c.y), c.expected)) << c.x << "," << c.y;
  // A clear inside the rectangle only.
  device->SetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  device->Clear(true, false, false);
  // The clear turns the inside green, while the pixel outside keeps the black of the first clear.
  EXPECT_TRUE(near(pixel(10, 42), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixel(40, 10), {0, 0, 0, 255}));
  const int none[4] = {0, 0, 0, 0};
  // OpenGL itself would cut everything with an empty rectangle. The device instead takes it as no
  // scissor at all, so the next quad must reach both probes.
  device->SetScissorRect(none);
  device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFFFF0000u), 0);  // blue
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  EXPECT_TRUE(near(pixel(40, 10), {0, 0, 255, 255}));
  EXPECT_TRUE(near(pixel(10, 42), {0, 0, 255, 255}));
  // The device still reports the empty rectangle it was given, here by its width.
  EXPECT_EQ(device->GetScissorRect()[2], 0);
}

}  // namespace
}  // namespace orvix::test
