// Where a vertex's colour comes from on the screen: a stream without
// colours has white vertices and, lit, takes the material alone (alpha
// included) whatever colour material the device starts with; a stream with
// colours still drives the asked-for material colour. And the interface's
// shader, which switches fog on without setting it, draws its vertex colour
// unchanged.
#include <cmath>
#include <string>

#include "device_texture_fixture.h"
#include "orvix/glrender/interface_shader_text.h"
#include "orvix/glrender/shader.h"

namespace orvix::test {
namespace {

class VertexColourScreen : public DeviceTextures {
 protected:
  // A quad over the window from position-only vertices at depth z.
  IVertexArray* plainQuad(float z) {
    IVertexArray* array = device->AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4);
    const float vertices[12] = {-1, -1, z, 1, -1, z, 1, 1, z, -1, 1, z};
    EXPECT_TRUE(array->UpdateData(vertices, sizeof vertices));
    return array;
  }
  // Streams stay bound until unbound: a position-only array goes with the
  // colour stream unbound.
  void draw(IVertexArray* array) {
    if ((array->GetFormat() & STREAM_COLOR0) == 0) device->SetStreamSource(nullptr, STREAM_COLOR0);
    device->SetStreamSource(array, 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
  }
  void clear() {
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
  }
  static std::string Text(const Rgba& c) {
    return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
  }
};

// The device's starting colour material (diffuse) must not make a fading
// node's material alpha (0.4) opaque: lit by an ambient white light, a
// material with red ambient and diffuse alpha 0.4 blends 0.4 of red over
// black, also after a coloured stream drew with the colour material on.
TEST_F(VertexColourScreen, AStreamWithoutColoursLightsWithTheMaterialAlone) {
  device->SetColorMaterial(COLORMATERIAL_DIFFUSE, true);
  device->SetAmbientLight(0xFFFFFFFFu, true);
  Material material;
  material.ambient[0] = 1.0f;
  material.ambient[1] = material.ambient[2] = 0.0f;
  material.diffuse[0] = material.diffuse[1] = material.diffuse[2] = 0.0f;
  material.diffuse[3] = 0.4f;
  device->EnableAlphaBlend(true, true);
  device->SetBlendFunc(BLENDFUNC_SRCALPHA, BLENDFUNC_INV_SRCALPHA, true);
  IVertexArray* plain = plainQuad(0);
  IVertexArray* coloured = quad(-1, -1, 1, 1, 0, 0x80FF0000u);  // blue, alpha 128

  const int faded = static_cast<int>(std::lround(0.4 * 255));
  const int half = static_cast<int>(std::lround(128.0));
  const struct {
    const char* what;
    bool lit;
    IVertexArray* array;
    Rgba expected;
  } cases[] = {
      {"lit, no colours", true, plain, {faded, 0, 0, 255}},
      // The vertex colour is the diffuse colour: its alpha 128 counts.
      {"lit, coloured", true, coloured, {half, 0, 0, 255}},
      {"lit, no colours after coloured", true, plain, {faded, 0, 0, 255}},
      // Unlit, a stream without colours is white, not the last colour drawn.
      {"unlit, coloured", false, coloured, {0, 0, half, 255}},
      {"unlit, no colours after coloured", false, plain, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    clear();
    device->EnableLighting(c.lit, true);
    device->SetMaterial(&material, true);
    draw(c.array);
    const Rgba got = pixel(32, 32);
    EXPECT_TRUE(near(got, c.expected)) << c.what << ": " << Text(got);
  }
  // Taking the colour material away keeps the material given, not the last
  // vertex colour the colour material copied into it.
  device->EnableLighting(true, true);
  draw(coloured);
  device->SetColorMaterial(COLORMATERIAL_NONE, true);
  clear();
  draw(coloured);
  EXPECT_TRUE(near(pixel(32, 32), {faded, 0, 0, 255})) << Text(pixel(32, 32));
}

// The interface's "GUI" shader (no light, fog not switched off, texture
// times vertex colour) over a white texture and white vertices off the eye:
// OpenGL's own fog (exponential, density 1, black) must not darken it, as
// fog switched on without a mode or density changes nothing on the other
// device.
TEST_F(VertexColourScreen, TheInterfaceShaderDrawsItsVertexColourUnfogged) {
  int line = -1;
  IShader* shader = device->LoadShader(InterfaceShaderText(0).c_str(), &line);
  ASSERT_NE(shader, nullptr) << "error line " << line;
  const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                             255, 255, 255, 255, 255, 255, 255, 255};
  AutoRef<ITexture> texture = device->CreateTexture("white", white, 2, 2, 0, 0, TEXTURE_2D);
  ASSERT_TRUE(texture);
  clear();
  device->ActivateTextureLayer(0);
  device->BindTexture(texture.get());
  device->EnableTexture(static_cast<TextureKind>(1), true);
  device->SetShader(shader);
  device->SetStreamSource(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu), 0);
  device->RenderStreams(PRIMITIVE_QUADS, 1, 0);
  EXPECT_TRUE(near(pixel(32, 32), {255, 255, 255, 255})) << Text(pixel(32, 32));
  device->SetShader(nullptr);
  device->FreeShader(shader);
}

}  // namespace
}  // namespace orvix::test
