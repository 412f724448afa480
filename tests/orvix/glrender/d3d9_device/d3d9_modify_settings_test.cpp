// The render device's adjustment of device settings on the fake's answers.
#include <gtest/gtest.h>

#include "d3d9_device/d3d9_modify_settings.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/core_config.h"
#include "support/d3d9_fake/fake_d3d9.h"

namespace {

using orvix::glrender::DeviceSettings;
using orvix::test::d3d9::FakeD3D9;
using orvix::test::d3d9::StandardCaps;

// Runs ModifyD3D9DeviceSettings on the same starting settings while varying the capabilities, the
// fake's format answers and the process-wide values, then checks the fields it rewrote. The debug
// variable, vertical sync, anti-alias level and multisample limit outlive a test, so each case
// sets the ones it depends on before the call and the test puts them back at its end.
DeviceSettings ModifyFixtureSettings() {
  DeviceSettings settings;
  settings.AdapterFormat = D3DFMT_X8R8G8B8;
  settings.pp.BackBufferFormat = D3DFMT_A8R8G8B8;
  // D16 is not among the formats the adjustment picks, so finding it afterwards means that no
  // candidate passed.
  settings.pp.AutoDepthStencilFormat = D3DFMT_D16;
  // Differs from the DISCARD expected later, so the test can tell that the effect was replaced.
  settings.pp.SwapEffect = D3DSWAPEFFECT_COPY;
  return settings;
}

// Hardware processing, and the pure device with it, needs all four conditions: transform and
// lighting in hardware, vertex shaders above 1.0, more than one blend matrix and debugging off.
// Each later case breaks just one of them and falls back to software.
TEST(D3D9ModifySettings, VertexProcessingByCapabilitiesAndConfiguration) {
  struct Case {
    const char* name;
    DWORD devCaps;
    DWORD vertexShader;
    DWORD blendMatrices;
    int32_t gfxDebug;
    DWORD want;
  };
  constexpr DWORD kExtra = D3DCREATE_MULTITHREADED | D3DCREATE_DISABLE_DRIVER_MANAGEMENT;
  const Case cases[] = {
      {"hardware", D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVS_VERSION(2, 0), 4, 0,
       D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE | kExtra},
      {"debug", D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVS_VERSION(2, 0), 4, 1,
       D3DCREATE_SOFTWARE_VERTEXPROCESSING | kExtra},
      {"no T&L", 0, D3DVS_VERSION(2, 0), 4, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING | kExtra},
      {"old shaders", D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVS_VERSION(1, 0), 4, 0,
       D3DCREATE_SOFTWARE_VERTEXPROCESSING | kExtra},
      {"one blend matrix", D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVS_VERSION(2, 0), 1, 0,
       D3DCREATE_SOFTWARE_VERTEXPROCESSING | kExtra},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in each case, zero included, so that the debug case does not carry over into the ones
    // after it.
    orvix::kernel::CoreConfig::instance().setIntegerVar("GFXDebug", c.gfxDebug);
    D3DCAPS9 caps = StandardCaps();
    caps.DevCaps = c.devCaps;
    caps.VertexShaderVersion = c.vertexShader;
    caps.MaxVertexBlendMatrices = c.blendMatrices;
    DeviceSettings settings = ModifyFixtureSettings();
    EXPECT_TRUE(orvix::glrender::ModifyD3D9DeviceSettings(nullptr, settings, caps));
    EXPECT_EQ(settings.BehaviorFlags, c.want);
    EXPECT_EQ(settings.pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
  }
  orvix::kernel::CoreConfig::instance().setIntegerVar("GFXDebug", 0);
}

TEST(D3D9ModifySettings, DepthFormatByTheDevicesAnswers) {
  struct Case {
    std::vector<D3DFORMAT> refused;
    D3DFORMAT want;
  };
  // Together the cases fix the order. D32 is asked about first, but its acceptance yields D24S8.
  // Once it is refused, D24X8 wins although D24S8 is still available, and D24FS8 comes last.
  const Case cases[] = {
      // A device that takes D32 gets D24S8.
      {{}, D3DFMT_D24S8},
      {{D3DFMT_D32}, D3DFMT_D24X8},
      {{D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D24S8}, D3DFMT_D24FS8},
      // None passes: the format stays.
      {{D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D24FS8}, D3DFMT_D16},
  };
  for (const Case& c : cases) {
    // Rules stay with the fake they were added to, so each case needs its own.
    FakeD3D9 fake;
    for (D3DFORMAT refused : c.refused)
      fake.AddCheckRule({"CheckDepthStencilMatch",
                         {0, D3DDEVTYPE_HAL, std::nullopt, std::nullopt, uint32_t(refused)},
                         D3DERR_NOTAVAILABLE});
    IDirect3D9* direct3d = fake.Create();
    DeviceSettings settings = ModifyFixtureSettings();
    orvix::glrender::ModifyD3D9DeviceSettings(direct3d, settings, StandardCaps());
    EXPECT_EQ(settings.pp.AutoDepthStencilFormat, c.want);
    direct3d->Release();
  }
}

TEST(D3D9ModifySettings, IntervalAndMultisamplingFollowTheProcessValues) {
  struct Case {
    bool sync;
    int32_t antiAlias;
    uint32_t deviceLevels;
    UINT interval;
    D3DMULTISAMPLE_TYPE type;
    DWORD quality;
  };
  // The quality is the smaller of the wanted level and the device's limit, less one: 2 of 4 gives
  // 1, and 8 is cut to 4 and gives 3. A wanted level or a limit of 0 turns multisampling off.
  const Case cases[] = {
      {false, 0, 4, D3DPRESENT_INTERVAL_IMMEDIATE, D3DMULTISAMPLE_NONE, 0},
      {true, 2, 4, D3DPRESENT_INTERVAL_ONE, D3DMULTISAMPLE_NONMASKABLE, 1},
      {true, 8, 4, D3DPRESENT_INTERVAL_ONE, D3DMULTISAMPLE_NONMASKABLE, 3},
      {false, 3, 0, D3DPRESENT_INTERVAL_IMMEDIATE, D3DMULTISAMPLE_NONE, 0},
  };
  // The limit lives in the shared render configuration, so its value is kept here and written back
  // after the loop.
  const uint32_t savedLevels = orvix::glrender::GetRenderConfig()->maxMultisampleLevel;
  for (const Case& c : cases) {
    orvix::glrender::SetD3D9VerticalSync(c.sync);
    orvix::glrender::SetD3D9AntiAliasLevel(c.antiAlias);
    orvix::glrender::GetRenderConfig()->maxMultisampleLevel = c.deviceLevels;
    DeviceSettings settings = ModifyFixtureSettings();
    // No Direct3D object is passed: the interval and the sampling come from the process values
    // alone.
    orvix::glrender::ModifyD3D9DeviceSettings(nullptr, settings, StandardCaps());
    EXPECT_EQ(settings.pp.PresentationInterval, c.interval);
    EXPECT_EQ(settings.pp.MultiSampleType, c.type);
    EXPECT_EQ(settings.pp.MultiSampleQuality, c.quality);
  }
  orvix::glrender::SetD3D9VerticalSync(false);
  orvix::glrender::SetD3D9AntiAliasLevel(0);
  orvix::glrender::GetRenderConfig()->maxMultisampleLevel = savedLevels;
}

}  // namespace
