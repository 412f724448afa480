// The texture factor on OpenGL: a combiner argument 13 reads the colour of
// SetTextureFactor whether the factor comes before or after the combiner,
// a unit that reads both argument 4 and 13 gets the factor for both, and the
// unsupported bump-mapping parameters are reported once per device.
#include "device_fixture.h"

namespace orvix::test {
namespace {

using TextureFactor = GLDeviceTest;

TEST_F(TextureFactor, ArgumentThirteenReadsTheFactor) {
  // A white texture on the unit, so that its combiner runs.
  const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                             255, 255, 255, 255, 255, 255, 255, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF202020u), 0);
  device->ActivateTextureLayer(0);
  device->EnableTexture(static_cast<TextureKind>(1), true);
  device->SetTextureConstColor(1.0f, 0.0f, 0.0f, 1.0f, false);
  const struct {
    const char* name;
    bool factorFirst;
    TexOp op;
    TexArg arg1, arg2;
    Rgba expected;
  } cases[] = {
      {"factor after the combiner",
       false,
       TEXTUREOP_REPLACE,
       TEXTUREARG_TEXTUREFACTOR,
       TEXTUREARG_NONE,
       {0x33, 0x66, 0x99, 255}},
      {"factor before the combiner",
       true,
       TEXTUREOP_REPLACE,
       TEXTUREARG_TEXTUREFACTOR,
       TEXTUREARG_NONE,
       {0x33, 0x66, 0x99, 255}},
      {"constant and factor on one unit read the factor",
       false,
       TEXTUREOP_ADD,
       TEXTUREARG_CONSTANT,
       TEXTUREARG_TEXTUREFACTOR,
       {0x66, 0xCC, 0xFF, 255}},
      {"factor modulating the vertex colour",
       false,
       TEXTUREOP_MODULATE,
       TEXTUREARG_TEXTUREFACTOR,
       TEXTUREARG_DIFFUSE,
       {0x06, 0x0D, 0x13, 255}},
  };
  for (const auto& c : cases) {
    device->SetTextureFactor(0xFF000000u);
    if (c.factorFirst) device->SetTextureFactor(0xFF336699u);
    device->SetTextureBlendColorOp(c.op, c.arg1, c.arg2, TEXTUREARG_NONE, 1.0f, false);
    device->SetTextureBlendAlphaOp(TEXTUREOP_REPLACE, TEXTUREARG_DIFFUSE, TEXTUREARG_NONE,
                                   TEXTUREARG_NONE, 1.0f, false);
    if (!c.factorFirst) device->SetTextureFactor(0xFF336699u);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    const Rgba got = pixel(32, 32);
    EXPECT_TRUE(near(got, c.expected))
        << c.name << ": " << got[0] << " " << got[1] << " " << got[2];
  }
  glDeleteTextures(1, &texture);
}

TEST_F(TextureFactor, BumpMappingParametersAreReportedOncePerDevice) {
  for (int i = 0; i < 3; ++i) device->SetBumpMapping_HeightMapPara(0.1f, 0.99f, 0.55f, 0.85f, 4, 0);
  int lines = 0;
  for (const std::string& line : log.lines())
    if (line.find("IGLDevice::SetBumpMapping_HeightMapPara not support") != std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace orvix::test
