// Which set of texture coordinates each stage reads on Xvfb: a stage reads
// the set of its own number; one whose set the streams lack reads set 0,
// so that a batch with one set of coordinates feeds every stage alike.
#include <cmath>

#include "device_fixture.h"

namespace orvix::test {
namespace {

using CoordinateSets = GLDeviceTest;

constexpr uint32_t kSet1 = 0x20000000u;  // two components of set 1
constexpr uint32_t kOneSet = STREAM_POSITION | 0x80000000u;
constexpr uint32_t kTwoSets = kOneSet | kSet1;

TEST_F(CoordinateSets, AStageWithoutItsOwnSetReadsTheFirst) {
  ASSERT_GE(GetRenderConfig()->textureUnits, 3u);
  // Stage 0 replaces with its texture, stages 1 and 2 modulate theirs in.
  // Set 0 points every vertex at texel (1, 1), set 1 at texel (0, 1); the
  // corner texel (0, 0) that coordinates of none would read is black.
  const uint8_t base[16] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 200, 240, 160, 255};
  const uint8_t second[16] = {0, 0, 0, 255, 0, 0, 0, 255, 255, 128, 255, 255, 128, 255, 255, 255};
  const uint8_t third[16] = {0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 128, 255};
  const GLuint textures[3] = {Texture2x2(base), Texture2x2(second), Texture2x2(third)};
  for (int stage = 0; stage < 3; ++stage) {
    device->ActivateTextureLayer(stage);
    device->EnableTexture(static_cast<TextureKind>(1), true);
    glBindTexture(GL_TEXTURE_2D, textures[stage]);
    if (stage == 0)
      device->SetTextureBlendColorOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                     TEXTUREARG_NONE, 1.0f, false);
    else
      device->SetTextureBlendColorOp(TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS,
                                     TEXTUREARG_NONE, 1.0f, false);
    device->SetTextureBlendAlphaOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                   TEXTUREARG_NONE, 1.0f, false);
  }
  IIndexArray* indices = device->AllocIndexArray(BUFFER_STATIC, 6);
  const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
  ASSERT_TRUE(indices->UpdateData(triangles, sizeof triangles));
  auto product = [](int a, int b) { return int(std::lround(a * b / 255.0)); };
  struct Case {
    const char* name;
    uint32_t format;
    Rgba expected;
  };
  // With one set every stage reads texel (1, 1); with two, stage 1 reads
  // its own set's texel (0, 1) and stage 2, lacking its own, set 0's.
  const Case cases[] = {
      {"one set",
       kOneSet,
       {product(product(200, 128), 255), product(product(240, 255), 255),
        product(product(160, 255), 128), 255}},
      {"two sets",
       kTwoSets,
       {product(product(200, 255), 255), product(product(240, 128), 255),
        product(product(160, 255), 128), 255}},
      {"one set again",
       kOneSet,
       {product(product(200, 128), 255), product(product(240, 255), 255),
        product(product(160, 255), 128), 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Vertex {
      float x, y, z, s0, t0, s1, t1;
    };
    const bool two = (c.format & kSet1) != 0;
    IVertexArray* array = device->AllocVertexArray(c.format, BUFFER_STATIC, 4);
    const Vertex vertices[4] = {{-1, -1, 0, 0.75f, 0.75f, 0.25f, 0.75f},
                                {1, -1, 0, 0.75f, 0.75f, 0.25f, 0.75f},
                                {1, 1, 0, 0.75f, 0.75f, 0.25f, 0.75f},
                                {-1, 1, 0, 0.75f, 0.75f, 0.25f, 0.75f}};
    std::vector<float> packed;
    for (const Vertex& v : vertices) {
      packed.insert(packed.end(), {v.x, v.y, v.z, v.s0, v.t0});
      if (two) packed.insert(packed.end(), {v.s1, v.t1});
    }
    ASSERT_TRUE(array->UpdateData(packed.data(), static_cast<uint32_t>(packed.size() * 4)));
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
    // Each stream named on its own, the sets the array lacks switched off,
    // as batches bind them.
    device->SetStreamSource(array, STREAM_POSITION);
    device->SetStreamSource(array, 0x80000000u);
    device->SetStreamSource(two ? array : nullptr, kSet1);
    device->SetStreamSource(nullptr, 0x08000000u);
    device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, 2, 0, 0);
    const Rgba got = pixel(32, 32);
    EXPECT_TRUE(near(got, c.expected, 4)) << got[0] << " " << got[1] << " " << got[2];
    device->SetStreamSource(nullptr, c.format);
    device->FreeVertexArray(array);
  }
  device->FreeIndexArray(indices);
  glDeleteTextures(3, textures);
}

}  // namespace
}  // namespace orvix::test
