// The adapter enumeration and the settings search on scripted adapters of
// the recording fake.
#include <gtest/gtest.h>

#include "d3d9_device/d3d_enumeration.h"
#include "d3d9_device/d3d_settings_search.h"
#include "support/d3d9_fake/fake_d3d9.h"

namespace {

using orvix::glrender::CD3DEnumeration;
using orvix::glrender::DeviceSettings;
using orvix::glrender::MatchOptions;
using orvix::test::d3d9::FakeAdapter;
using orvix::test::d3d9::FakeD3D9;
using orvix::test::d3d9::StandardAdapter;

// An integer handle that opens no real window. It only has to be non-zero, since zero means no
// window, and to come back unchanged in hDeviceWindow.
constexpr HWND kEnumerationWindow = 0x500001;

// An enumeration of the fake's adapters, with the Direct3D object it holds.
struct EnumeratedFake {
  FakeD3D9 fake;
  IDirect3D9* direct3d = nullptr;
  CD3DEnumeration enumeration;
  explicit EnumeratedFake(std::vector<FakeAdapter> adapters, HWND window = kEnumerationWindow) {
    fake.SetAdapters(std::move(adapters));
    direct3d = fake.Create();
  }
  // The enumeration happens here and not in the constructor, so a test can still add check rules
  // or replace the adapters between building the fixture and calling this.
  HRESULT run(HWND window = kEnumerationWindow) {
    return enumeration.Enumerate(direct3d, nullptr, window);
  }
  // The body runs before the members are destroyed, so the Direct3D object is released while the
  // fake behind it still exists.
  ~EnumeratedFake() { direct3d->Release(); }
};

TEST(D3DEnumeration, EqualDescriptionsInAnyCaseCarryEveryOrdinal) {
  struct Case {
    std::vector<const char*> names;
    std::vector<std::string> unique;
  };
  // One clash changes every name. In the second case adapters 0 and 2 differ only in case, so
  // "Other" gets its ordinal too, although nothing shares its name. In the first case no two names
  // match and none gets a suffix.
  const Case cases[] = {
      {{"Card A", "Other"}, {"Card A", "Other"}},
      {{"Card A", "Other", "card a"}, {"Card A (#0)", "Other (#1)", "card a (#2)"}},
  };
  for (const Case& c : cases) {
    std::vector<FakeAdapter> adapters;
    for (const char* name : c.names) adapters.push_back(StandardAdapter(name));
    EnumeratedFake setup(adapters);
    ASSERT_EQ(setup.run(), S_OK);
    std::vector<std::string> unique;
    for (const auto& adapter : setup.enumeration.adapters())
      unique.push_back(adapter.szUniqueDescription);
    EXPECT_EQ(unique, c.unique);
  }
}

TEST(D3DEnumeration, ModesIntervalsAndDroppedCombinations) {
  FakeAdapter adapter = StandardAdapter("Card");
  // This mode lies below the 640 pixel width checked further down, so it must be missing from the
  // listed modes.
  adapter.modes[D3DFMT_X8R8G8B8].push_back(D3DDISPLAYMODE{320, 240, 60, D3DFMT_X8R8G8B8});
  FakeAdapter noMultisample = StandardAdapter("Card without multisampling");
  EnumeratedFake setup({adapter, noMultisample});
  // Adapter 1 answers no multisample type: every combination drops, and so
  // does the adapter. The REF test device of adapter 0 cannot be made.
  setup.fake.AddCheckRule({"CheckDeviceMultiSampleType", {1}, D3DERR_NOTAVAILABLE});
  // This replaces the adapters given to the constructor, after the Direct3D object was made. The
  // enumeration has to see the new list, and the rule added above must still apply to adapter 1.
  setup.fake.SetAdapters({[&] {
                            FakeAdapter a = adapter;
                            a.createResults[D3DDEVTYPE_REF] = D3DERR_NOTAVAILABLE;
                            return a;
                          }(),
                          noMultisample});
  ASSERT_EQ(setup.run(), S_OK);
  ASSERT_EQ(setup.enumeration.adapters().size(), 1u);
  const auto& info = setup.enumeration.adapters()[0];
  for (const D3DDISPLAYMODE& mode : info.displayModes) EXPECT_GE(mode.Width, 640u);
  ASSERT_EQ(info.deviceInfos.size(), 1u);
  EXPECT_EQ(info.deviceInfos[0].DevType, D3DDEVTYPE_HAL);
  // Counts the windowed combinations, so that the interval checks below cannot pass merely because
  // there were none to look at.
  int windowed = 0;
  for (const auto& combo : info.deviceInfos[0].deviceCombos) {
    EXPECT_NE(std::find(combo.presentIntervals.begin(), combo.presentIntervals.end(),
                        D3DPRESENT_INTERVAL_DEFAULT),
              combo.presentIntervals.end());
    if (!combo.Windowed) continue;
    ++windowed;
    // Waiting two, three or four refreshes is offered to full-screen combinations at most, so a
    // windowed one must list none of these intervals.
    for (UINT slow : {D3DPRESENT_INTERVAL_TWO, D3DPRESENT_INTERVAL_THREE, D3DPRESENT_INTERVAL_FOUR})
      EXPECT_EQ(std::find(combo.presentIntervals.begin(), combo.presentIntervals.end(), slow),
                combo.presentIntervals.end());
  }
  EXPECT_GT(windowed, 0);
  // The back buffer format need not equal the adapter format: a windowed combination with alpha in
  // the back buffer exists on a desktop format without it.
  EXPECT_NE(
      setup.enumeration.GetDeviceCombo(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true),
      nullptr);
  // A device type that could not be created is looked up as null, so callers must test the result
  // before using it.
  EXPECT_EQ(setup.enumeration.GetDeviceInfo(0, D3DDEVTYPE_REF), nullptr);
}

TEST(D3DEnumeration, WithoutAWindowOrDirect3DNothingIsListed) {
  EnumeratedFake setup({StandardAdapter("Card")});
  // The answer 1 equals S_FALSE, which SUCCEEDED accepts, so a caller has to compare with S_OK to
  // notice the missing Direct3D object.
  EXPECT_EQ(setup.enumeration.Enumerate(nullptr, nullptr, kEnumerationWindow), 1);
  // A missing window still gives S_OK. Only the empty adapter list tells that nothing was
  // enumerated.
  ASSERT_EQ(setup.run(0), S_OK);
  EXPECT_TRUE(setup.enumeration.adapters().empty());
}

DeviceSettings WantedSettings(bool windowed, UINT width, UINT height) {
  // Fields not set here keep the defaults of DeviceSettings. The adapter format is one of them, so
  // tests that preserve it must fill it in themselves.
  DeviceSettings in;
  in.DeviceType = D3DDEVTYPE_HAL;
  in.pp.Windowed = windowed;
  in.pp.BackBufferWidth = width;
  in.pp.BackBufferHeight = height;
  return in;
}

// The options the device's creation uses: adapter and windowed kept, size
// approached.
MatchOptions CreationOptions() {
  // The remaining options keep their defaults, and single tests tighten or loosen them on the
  // returned copy.
  MatchOptions o;
  o.eAdapterOrdinal = orvix::glrender::D3DDEVICESETTINGS_MATCH_PRESERVE;
  o.eWindowed = orvix::glrender::D3DDEVICESETTINGS_MATCH_PRESERVE;
  o.eResolution = orvix::glrender::D3DDEVICESETTINGS_MATCH_CLOSEST;
  return o;
}

TEST(D3DSettingsSearch, WindowedSettingsFollowTheDesktopAndKeepTheSize) {
  EnumeratedFake setup({StandardAdapter("Card")});
  ASSERT_EQ(setup.run(), S_OK);
  DeviceSettings out;
  const MatchOptions options = CreationOptions();
  ASSERT_EQ(orvix::glrender::FindValidSettings(setup.enumeration, kEnumerationWindow, &out,
                                               WantedSettings(true, 800, 500), &options),
            0);
  EXPECT_EQ(out.AdapterOrdinal, 0u);
  EXPECT_EQ(out.DeviceType, D3DDEVTYPE_HAL);
  EXPECT_EQ(out.AdapterFormat, D3DFMT_X8R8G8B8);
  EXPECT_TRUE(out.pp.Windowed);
  EXPECT_EQ(out.pp.BackBufferWidth, 800u);
  // A windowed size is not pulled to a display mode: 800 x 500 comes back as asked, whereas the
  // full-screen search below moves 810 x 590 to 800 x 600.
  EXPECT_EQ(out.pp.BackBufferHeight, 500u);
  EXPECT_EQ(out.pp.BackBufferCount, 2u);
  // Direct3D 9 requires a refresh rate of zero for a windowed device, which follows the desktop's
  // rate.
  EXPECT_EQ(out.pp.FullScreen_RefreshRateInHz, 0u);
  EXPECT_EQ(out.pp.hDeviceWindow, kEnumerationWindow);
  EXPECT_EQ(out.BehaviorFlags, D3DCREATE_HARDWARE_VERTEXPROCESSING);
  // Depth nearest four times the colour bits: D32, with the discard flag.
  EXPECT_TRUE(out.pp.EnableAutoDepthStencil);
  // With 8 bits a colour channel the target is 4 x 8 = 32 bits. D32 meets it exactly, while a
  // 24-bit depth format would be 8 short.
  EXPECT_EQ(out.pp.AutoDepthStencilFormat, D3DFMT_D32);
  EXPECT_EQ(out.pp.Flags, D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL);
}

TEST(D3DSettingsSearch, FullScreenTakesTheNearestModeOrKeepsTheWantedSize) {
  struct Case {
    UINT width, height;
    bool x8Modes;
    UINT wantWidth, wantHeight, wantRate;
  };
  // The first size is 10 off 800 x 600 in each direction and takes that mode with its 60 Hz. The
  // second has no modes to choose from, so the size stays and the rate becomes 0, which leaves the
  // choice to the driver.
  const Case cases[] = {
      {810, 590, true, 800, 600, 60},
      {1234, 567, false, 1234, 567, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    FakeAdapter adapter = StandardAdapter("Card");
    if (!c.x8Modes) adapter.modes.erase(D3DFMT_X8R8G8B8);
    EnumeratedFake setup({adapter});
    ASSERT_EQ(setup.run(), S_OK);
    MatchOptions options = CreationOptions();
    // Preserving the format holds the search on X8R8G8B8 even when its modes were erased.
    // Otherwise another format that still has modes could be chosen, and the second case would not
    // be reached.
    options.eAdapterFormat = orvix::glrender::D3DDEVICESETTINGS_MATCH_PRESERVE;
    DeviceSettings in = WantedSettings(false, c.width, c.height);
    in.AdapterFormat = D3DFMT_X8R8G8B8;
    DeviceSettings out;
    ASSERT_EQ(orvix::glrender::FindValidSettings(setup.enumeration, kEnumerationWindow, &out, in,
                                                 &options),
              0);
    EXPECT_FALSE(out.pp.Windowed);
    EXPECT_EQ(out.pp.BackBufferWidth, c.wantWidth);
    EXPECT_EQ(out.pp.BackBufferHeight, c.wantHeight);
    EXPECT_EQ(out.pp.FullScreen_RefreshRateInHz, c.wantRate);
  }
}

TEST(D3DSettingsSearch, RefusalsAndFallbacks) {
  // No depth format passes: auto depth off, format unknown.
  {
    EnumeratedFake setup({StandardAdapter("Card")});
    setup.fake.AddCheckRule({"CheckDepthStencilMatch", {}, D3DERR_NOTAVAILABLE});
    ASSERT_EQ(setup.run(), S_OK);
    DeviceSettings out;
    // Null match options are accepted, and the search then works with its own defaults.
    ASSERT_EQ(orvix::glrender::FindValidSettings(setup.enumeration, kEnumerationWindow, &out,
                                                 WantedSettings(true, 640, 480), nullptr),
              0);
    EXPECT_FALSE(out.pp.EnableAutoDepthStencil);
    EXPECT_EQ(out.pp.AutoDepthStencilFormat, D3DFMT_UNKNOWN);
    // The discard flag concerns the automatic depth buffer, so it has to go when that buffer is
    // off.
    EXPECT_EQ(out.pp.Flags, 0u);
  }
  // A windowed device whose adapter format differs from the desktop's is
  // never chosen.
  {
    FakeAdapter adapter = StandardAdapter("Card");
    // The desktop is now 16-bit while the request below insists on both windowed and X8R8G8B8.
    // Neither may give way, so no combination is left.
    adapter.desktop.Format = D3DFMT_R5G6B5;
    EnumeratedFake setup({adapter});
    ASSERT_EQ(setup.run(), S_OK);
    MatchOptions options = CreationOptions();
    options.eAdapterFormat = orvix::glrender::D3DDEVICESETTINGS_MATCH_PRESERVE;
    DeviceSettings in = WantedSettings(true, 640, 480);
    in.AdapterFormat = D3DFMT_X8R8G8B8;
    DeviceSettings out;
    EXPECT_EQ(orvix::glrender::FindValidSettings(setup.enumeration, kEnumerationWindow, &out, in,
                                                 &options),
              orvix::glrender::kD3DAppErrNoCompatibleDevices);
    // The same request with a null output gives 1 instead of the no-device error, so the output
    // pointer is checked before the search result is reported.
    EXPECT_EQ(orvix::glrender::FindValidSettings(setup.enumeration, kEnumerationWindow, nullptr, in,
                                                 &options),
              1);
  }
  // Without hardware transform and lighting, asked-for hardware processing
  // becomes software.
  {
    FakeAdapter adapter = StandardAdapter("Card");
    // Zero clears all device capability bits, including the one for hardware transform and
    // lighting.
    adapter.caps[D3DDEVTYPE_HAL].DevCaps = 0;
    EnumeratedFake setup({adapter});
    ASSERT_EQ(setup.run(), S_OK);
    MatchOptions options = CreationOptions();
    // Closest lets the search replace the requested vertex processing with a kind the device
    // supports.
    options.eVertexProcessing = orvix::glrender::D3DDEVICESETTINGS_MATCH_CLOSEST;
    DeviceSettings in = WantedSettings(true, 640, 480);
    in.BehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    DeviceSettings out;
    ASSERT_EQ(orvix::glrender::FindValidSettings(setup.enumeration, kEnumerationWindow, &out, in,
                                                 &options),
              0);
    EXPECT_EQ(out.BehaviorFlags, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
  }
}

}  // namespace
