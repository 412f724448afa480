// Direct3DCreate9 hands out what the installed creation hook makes.
#include <gtest/gtest.h>

#include "platform/d3d9/d3d9.h"
#include "support/d3d9_fake/fake_d3d9.h"

namespace {

using orvix::test::d3d9::FakeD3D9;

TEST(Direct3DCreate, WithoutAHookGivesNull) {
  auto previous = platform::d3d9::SetCreationHook({});
  EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
  platform::d3d9::SetCreationHook(std::move(previous));
}

TEST(Direct3DCreate, TheFakeServesItsVersionWhileItLives) {
  auto previous = platform::d3d9::SetCreationHook({});
  {
    FakeD3D9 fake;
    fake.Install();
    IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    EXPECT_EQ(direct3d->GetAdapterCount(), 1u);
    EXPECT_EQ(direct3d->Release(), 0u);
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
  }
  // The fake's end puts back the empty hook it found.
  EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
  platform::d3d9::SetCreationHook(std::move(previous));
}

TEST(Direct3DCreate, ResultCodesKeepTheirDocumentedValues) {
  // Codes that appear in logs and in the device's decisions.
  EXPECT_EQ(static_cast<uint32_t>(D3DERR_DEVICELOST), 0x88760868u);
  EXPECT_EQ(static_cast<uint32_t>(D3DERR_WASSTILLDRAWING), 0x8876021Cu);
  EXPECT_EQ(static_cast<uint32_t>(D3DERR_INVALIDCALL), 0x8876086Cu);
  EXPECT_EQ(static_cast<uint32_t>(D3DERR_OUTOFVIDEOMEMORY), 0x8876017Cu);
  EXPECT_EQ(static_cast<uint32_t>(E_OUTOFMEMORY), 0x8007000Eu);
  EXPECT_TRUE(FAILED(D3DERR_DEVICELOST));
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(SUCCEEDED(D3DOK_NOAUTOGEN));
  EXPECT_EQ(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, 0x42u);
}

}  // namespace
