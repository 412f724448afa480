// D3DX texture creation: level counts, automatic mipmaps and format
// substitutes on the recording fake.
#include <gtest/gtest.h>

#include "platform/d3d9/d3dx9.h"
#include "support/d3d9_fake/fake_session.h"

namespace {

using orvix::test::d3d9::FakeDeviceSession;

// Creates flat and cube textures through D3DX on a fake device and compares the levels, size and
// format of the result with what was asked for. The level test walks a table of these rows, which
// pair the arguments of one call with the values the texture has to report. The other tests make
// the fake refuse formats through check rules, or ask for a full cube chain. Each session owns its
// fake device, so rules and objects do not carry over from one to the next.
struct D3DXLevelCase {
  UINT width, height, levels;
  DWORD usage;
  D3DFORMAT format;
  UINT wantLevels;  // as the texture reports them
  UINT wantWidth, wantHeight;
};

TEST(D3DXCreate, LevelsAndSizesByTable) {
  // clang-format off
  const D3DXLevelCase cases[] = {
    {256, 64, 0, 0, D3DFMT_A8R8G8B8, 9, 256, 64},
    {256, 64, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, 9, 256, 64},
    {256, 64, 3, 0, D3DFMT_A8R8G8B8, 3, 256, 64},
    {256, 64, 20, 0, D3DFMT_A8R8G8B8, 9, 256, 64},
    {0, D3DX_DEFAULT, 1, 0, D3DFMT_L8, 1, 256, 256},
    {64, 64, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, 1, 64, 64},
    // Block formats keep whole blocks at the top.
    {30, 6, 1, 0, D3DFMT_DXT5, 1, 32, 8},
  };
  // clang-format on
  for (const D3DXLevelCase& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.width << "x" << test.height << " levels " << test.levels);
    FakeDeviceSession session;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(session.device, test.width, test.height, test.levels, test.usage,
                                test.format, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    // A full chain for 256 by 64 follows the longer side, 256 down to 1, which makes 9 levels;
    // asking for 20 is cut to the same 9. With automatic mipmaps the texture reports 1.
    EXPECT_EQ(texture->GetLevelCount(), test.wantLevels);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    // Sizes of 0 and D3DX_DEFAULT both become 256, and 30 by 6 in DXT5 is rounded up to multiples
    // of 4, 32 by 8.
    EXPECT_EQ(desc.Width, test.wantWidth);
    EXPECT_EQ(desc.Height, test.wantHeight);
    EXPECT_EQ(desc.Format, test.format);
    texture->Release();
  }
}

TEST(D3DXCreate, ARefusedFormatTakesASubstituteOrFails) {
  FakeDeviceSession session;
  // The device takes no 24-bit textures and no X8R8G8B8 ones.
  for (D3DFORMAT refused : {D3DFMT_R8G8B8, D3DFMT_X8R8G8B8}) {
    // An empty entry matches any argument. Only the sixth, the format being checked, is fixed, so
    // other formats still pass.
    session.fake.AddCheckRule({"CheckDeviceFormat",
                               {std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                std::nullopt, static_cast<uint32_t>(refused)},
                               D3DERR_NOTAVAILABLE});
  }
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(
      D3DXCreateTexture(session.device, 16, 16, 1, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, &texture),
      D3D_OK);
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  texture->Release();

  // A rule without arguments refuses every format, so no substitute is left and the output pointer
  // has to stay null.
  session.fake.AddCheckRule({"CheckDeviceFormat", {}, D3DERR_NOTAVAILABLE});
  IDirect3DCubeTexture9* cube = nullptr;
  EXPECT_EQ(D3DXCreateCubeTexture(session.device, 16, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &cube),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(cube, nullptr);
}

TEST(D3DXCreate, CubeTexturesAreSquareWithTheirChain) {
  FakeDeviceSession session;
  IDirect3DCubeTexture9* cube = nullptr;
  ASSERT_EQ(
      D3DXCreateCubeTexture(session.device, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube),
      D3D_OK);
  // Six levels per face: 32, 16, 8, 4, 2 and 1.
  EXPECT_EQ(cube->GetLevelCount(), 6u);
  cube->Release();
  EXPECT_TRUE(session.fake.Violations().empty());
}

}  // namespace
