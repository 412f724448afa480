// The mouse cursor on the OpenGL device: its quad drawn at the mouse from a
// texture or an image resource, with the device's states given back.
#include "device_texture_fixture.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::test {
namespace {

using CursorDrawing = DeviceTextures;

TEST_F(CursorDrawing, TheCursorIsDrawnAtTheMouseAndTheStatesComeBack) {
  // 4 x 4 of one level: the first two rows red, the last two green; hot spot
  // at its top left corner.
  Bytes image = Solid(4, 2, {255, 0, 0, 255});
  const Bytes lower = Solid(4, 2, {0, 255, 0, 255});
  image.insert(image.end(), lower.begin(), lower.end());
  AutoRef<ITexture> cursor =
      device->CreateTexture("cursor", image.data(), 4, 4, 0, 0, TEXTURE_2D | TEXTURE_NOMIPMAP);
  ASSERT_TRUE(cursor);
  ASSERT_TRUE(device->SetCursorTexture(cursor.get(), 0, 0));
  float world[16];
  device->GetTransform(TRANSFORM_WORLD, world);
  device->ActivateTextureLayer(1);

  device->SetClearColor(0, 0, 0, 1);
  device->Clear(true, false, false);
  // 16 pixels right of the centre and 16 below it: the cursor covers
  // x 48..51 and y 12..15 from the bottom, red on top.
  device->DrawCursor(16, -16);
  const struct {
    int x, y;
    Rgba colour;
  } expected[] = {{48, 15, {255, 0, 0, 255}}, {51, 14, {255, 0, 0, 255}},
                  {48, 13, {0, 255, 0, 255}}, {51, 12, {0, 255, 0, 255}},
                  {47, 13, {0, 0, 0, 255}},   {52, 13, {0, 0, 0, 255}},
                  {49, 16, {0, 0, 0, 255}},   {49, 11, {0, 0, 0, 255}}};
  for (const auto& e : expected) {
    const Rgba got = pixel(e.x, e.y);
    EXPECT_TRUE(near(got, e.colour)) << e.x << "," << e.y << ": " << got[0] << " " << got[1];
  }

  // What the device and OpenGL hold is as before.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(device->IsAlphaBlendEnabled());
  float after[16];
  device->GetTransform(TRANSFORM_WORLD, after);
  EXPECT_EQ(std::vector<float>(world, world + 16), std::vector<float>(after, after + 16));
  EXPECT_EQ(device->GetActiveTextureLayer(), 1);
  device->EnableTexture(kTexture2D, true);
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  EXPECT_EQ(active, GL_TEXTURE1);
  device->EnableTexture(kTexture2D, false);
  // The texture keeps its own filter.
  EXPECT_EQ(parameter(cursor.get(), GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR);
  ASSERT_TRUE(device->SetCursorTexture(nullptr, 0, 0));
}

TEST_F(CursorDrawing, AnImageResourceBecomesTheCursor) {
  AutoRef<orvix::basic::q5Image> image(q5Kernel_CreateObject("q5Image"));
  ASSERT_TRUE(image);
  const Bytes blue = Solid(4, 4, {0, 0, 255, 255});
  ASSERT_TRUE(image->Init(4, 4, orvix::basic::PF_RGBA8, blue.data()));
  image->setPath("/cursors/");
  image->setFileName("arrow.tga");
  ASSERT_TRUE(device->SetCursorImage(image.get(), 0, 0));
  EXPECT_TRUE(device->FindTexture("/cursors/arrow.tga"));

  device->SetClearColor(0, 0, 0, 1);
  device->Clear(true, false, false);
  device->DrawCursor(0, 0);  // hot spot at the centre: x 32..35, y 28..31
  EXPECT_TRUE(near(pixel(32, 31), {0, 0, 255, 255}));
  EXPECT_TRUE(near(pixel(35, 28), {0, 0, 255, 255}));
  EXPECT_TRUE(near(pixel(31, 30), {0, 0, 0, 255}));
  EXPECT_TRUE(near(pixel(33, 32), {0, 0, 0, 255}));
  // Switched off, nothing is drawn.
  ASSERT_TRUE(device->SetCursorImage(nullptr, 0, 0));
  device->Clear(true, false, false);
  device->Present();
  EXPECT_TRUE(near(pixel(33, 30), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace orvix::test
