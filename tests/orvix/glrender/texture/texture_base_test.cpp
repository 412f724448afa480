// The texture base: faces, cube maps from six images, the normalization
// cube map, the render bracket, normal maps and the flag overrides.
#include <gtest/gtest.h>

#include "texture_fixture.h"

namespace orvix::test {
namespace {

// A valid face without a name and an index past the six faces (0 to 5) both give null, so callers
// have to test the pointer before using it as a string.
TEST_F(TextureTest, FaceNamesNeverNamedAreNull) {
  AutoRef<MemoryTexture> texture = make("faces");
  EXPECT_EQ(texture->GetFaceName(3), nullptr);
  texture->SetFaceName(3, "up.png");
  EXPECT_STREQ(texture->GetFaceName(3), "up.png");
  EXPECT_EQ(texture->GetFaceName(6), nullptr);
}

// Format 8 takes three bytes a pixel, so the 48-byte buffer holds exactly one 4 x 4 face, and all
// six faces can share it.
TEST_F(TextureTest, GenCubeMapChecksAndStopsAtTheFirstFailure) {
  uint8_t pixels[4 * 4 * 3] = {};
  const void* faces[6] = {pixels, pixels, pixels, pixels, pixels, pixels};

  AutoRef<MemoryTexture> flat = make("flat");
  EXPECT_FALSE(flat->GenCubeMap(faces, 4, 4, 8));
  EXPECT_TRUE(log_.contains("[ITexture::GenCubeMap] Not a cube map texture.\n"));

  AutoRef<MemoryTexture> cube = make("cube", TEXTURE_CUBEMAP);
  // The gap is at face 4, yet no upload may have happened: the pointers are checked before the
  // first face is sent, so a bad array leaves the texture untouched.
  const void* missing[6] = {pixels, pixels, pixels, pixels, nullptr, pixels};
  EXPECT_FALSE(cube->GenCubeMap(missing, 4, 4, 8));
  EXPECT_TRUE(log_.contains("[ITexture::GenCubeMap] Invalid arguments: 0x"));
  EXPECT_TRUE(cube->uploads.empty());
  EXPECT_FALSE(cube->GenCubeMap(faces, 4, 2, 8));
  EXPECT_TRUE(log_.contains("[ITexture::GenCubeMap] Invalid images.\n"));

  // failUpload is compared with the number of uploads kept so far. Faces 0 and 1 are stored, then
  // the call for face 2 finds two kept and fails, which makes the whole build fail.
  cube->failUpload = 2;
  EXPECT_FALSE(cube->GenCubeMap(faces, 4, 4, 8));
  ASSERT_EQ(cube->uploads.size(), 2u);
  EXPECT_EQ(cube->uploads[1].face, 1u);

  AutoRef<MemoryTexture> whole = make("whole", TEXTURE_CUBEMAP);
  EXPECT_TRUE(whole->GenCubeMap(faces, 4, 4, 8));
  ASSERT_EQ(whole->uploads.size(), 6u);
  for (uint32_t face = 0; face < 6; ++face) {
    EXPECT_EQ(whole->uploads[face].face, face);
    EXPECT_EQ(whole->uploads[face].depth, 0u);
  }
}

TEST_F(TextureTest, NormalizationCubeMapStoresTruncatedDirections) {
  AutoRef<MemoryTexture> cube = make("norm", TEXTURE_CUBEMAP);
  // A direction component v is stored as 128 + 127 v, so 1 gives 255, 0 gives 128 and -1 gives 1.
  // Face order is +X, -X, +Y, -Y, +Z, -Z.
  ASSERT_TRUE(cube->GenNormalizationCubeMap(1));
  ASSERT_EQ(cube->uploads.size(), 6u);
  // One pixel per face: the face's axis.
  const uint8_t expected[6][3] = {{255, 128, 128}, {1, 128, 128},   {128, 255, 128},
                                  {128, 1, 128},   {128, 128, 255}, {128, 128, 1}};
  for (int face = 0; face < 6; ++face) {
    EXPECT_EQ(cube->uploads[face].format, 8);
    EXPECT_EQ(cube->uploads[face].bytes, std::vector<uint8_t>(expected[face], expected[face] + 3))
        << face;
  }
  // Off the axis the bytes are truncated: on +Z the first pixel of a 2 x 2
  // face points along (-1, 1, 2) / sqrt 6, which gives 76.15, 179.85, 231.7.
  uint8_t corner[2 * 2 * 3];
  // Face 4 is +Z. Rounding to the nearest would give 180 and 232 for the last two bytes, so these
  // values pin the truncation.
  FillNormalizationCubeFace(corner, 2, 4);
  EXPECT_EQ(corner[0], 76);
  EXPECT_EQ(corner[1], 179);
  EXPECT_EQ(corner[2], 231);
  AutoRef<MemoryTexture> failing = make("fails", TEXTURE_CUBEMAP);
  failing->failUpload = 3;
  EXPECT_FALSE(failing->GenNormalizationCubeMap(2));
}

TEST_F(TextureTest, RenderBracketNeedsARenderTargetAndNoNesting) {
  AutoRef<MemoryTexture> plain = make("plain");
  EXPECT_FALSE(plain->BeginRender());
  EXPECT_TRUE(log_.contains("[ITexture::BeginRender] Not a rendertarget.\n"));
  AutoRef<MemoryTexture> target = make("target", TEXTURE_RENDERTARGET | TEXTURE_2D);
  EXPECT_TRUE(target->BeginRender());
  // The refused second call leaves the first bracket open, and the single EndRender below closes
  // it: nesting is not counted.
  EXPECT_FALSE(target->BeginRender());
  EXPECT_TRUE(log_.contains("[ITexture::BeginRender] Already activated for rendering.\n"));
  EXPECT_TRUE(target->IsRenderActive());
  target->EndRender();
  EXPECT_FALSE(target->IsRenderActive());
}

TEST(NormalMaps, FlatHeightsPointUpAndSlopesTilt) {
  // 4 x 3 heights rising to the right by 51 a pixel, in the alpha byte.
  constexpr uint32_t w = 4, h = 3;
  std::vector<uint8_t> rgba(w * h * 4, 0), rgb(w * h * 3, 0);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      rgba[(y * w + x) * 4 + 3] = static_cast<uint8_t>(51 * x);
      rgb[(y * w + x) * 3] = static_cast<uint8_t>(51 * x);
    }
  std::vector<uint8_t> fromAlpha(w * h * 3), fromFirst(w * h * 3), fromRGB(w * h * 3);
  MakeNormalMapFromRGBA(fromAlpha.data(), rgba.data(), w, h, true);
  MakeNormalMapFromRGBA(fromFirst.data(), rgba.data(), w, h, false);
  MakeNormalMapFromRGB(fromRGB.data(), rgb.data(), w, h);
  // dx = 0.4: normal (-0.8, 0, 4) / 4.079 = (-0.196, 0, 0.981).
  const uint8_t tilted[3] = {102, 127, 252};
  const uint8_t flat[3] = {127, 127, 255};
  // The border pixels are held to the same values as the inner ones. Neighbours wrapped round from
  // 153 to 0 would reverse the slope in the first and last columns.
  for (uint32_t i = 0; i < w * h; ++i) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(fromAlpha[i * 3 + c], tilted[c]) << i;
      EXPECT_EQ(fromRGB[i * 3 + c], tilted[c]) << i;
      EXPECT_EQ(fromFirst[i * 3 + c], flat[c]) << i;  // the first bytes are all 0
    }
  }
}

// The first argument of a push is added to the flags and the second taken away: 0x82 plus 0x10
// without 0x2 is 0x90. Just the newest push applies, so under the second one 0x2 stays, 0x10 is
// absent and the result is 0x80082.
TEST(TextureFlagOverrides, NestedPushesRestoreInOrder) {
  EXPECT_EQ(ApplyTextureFlagOverrides(0x82), 0x82u);
  PushTextureFlags(TEXTURE_COMPRESSED, TEXTURE_NOMIPMAP);
  EXPECT_EQ(ApplyTextureFlagOverrides(0x82), 0x90u);
  PushTextureFlags(TEXTURE_KEEP_IN_MEMORY, 0);
  EXPECT_EQ(ApplyTextureFlagOverrides(0x82), 0x80082u);
  PopTextureFlags();
  EXPECT_EQ(ApplyTextureFlagOverrides(0x82), 0x90u);
  PopTextureFlags();
  PopTextureFlags();  // empty: nothing happens
  EXPECT_EQ(ApplyTextureFlagOverrides(0x82), 0x82u);
}

// The first case sets two kind bits, 0x40 and 0x80, and expects kind 0, so 0x40 wins. Flags
// without a kind bit leave the kind empty instead of falling back to a default, while the options
// are still filled in and the extra value is passed through.
TEST(TextureLoadParams, KindAndOptionsFromDescriptionFlags) {
  struct Case {
    uint32_t flags;
    std::optional<int32_t> kind;
    std::array<uint8_t, 5> options;
  } cases[] = {
      {0x40 | 0x80, 0, {0, 0, 0, 0, 0}},    {0x80 | 0x2 | 0x20, 1, {1, 0, 0, 0, 1}},
      {0x100 | 0x10, 2, {0, 1, 0, 0, 0}},   {0x4 | 0x8, 3, {0, 0, 0, 1, 0}},
      {0x1, std::nullopt, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TextureLoadParams params = LoadParamsFromFlags(c.flags, 7);
    EXPECT_EQ(params.kind, c.kind) << c.flags;
    EXPECT_EQ(*params.options, c.options) << c.flags;
    EXPECT_EQ(params.extra, 7u);
  }
}

}  // namespace
}  // namespace orvix::test
