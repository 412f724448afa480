// The Direct3D 9 core device on the recording fake: creation and its
// statistics, the diagnostic adapter marker, the reference device's exit
// code, loss and recovery, and the end of a search that finds nothing.
#include <gtest/gtest.h>

#include "d3d9_device/d3d9_core_device.h"
#include "support/capture_appender.h"
#include "support/d3d9_fake/fake_d3d9.h"

namespace {

using orvix::glrender::CD3D9CoreDevice;
using orvix::glrender::DeviceSettings;
using orvix::test::d3d9::FakeAdapter;
using orvix::test::d3d9::FakeD3D9;
using orvix::test::d3d9::StandardAdapter;

// In decimal this is 6291457, the window argument seen in the recorded CreateDevice calls.
constexpr HWND kCoreWindow = 0x600001;

// A render device that records the core's callbacks.
class RecordingCallbacks : public orvix::glrender::D3D9CoreCallbacks {
 public:
  std::vector<std::string> calls;
  bool IsDeviceAcceptable(const D3DCAPS9&, D3DFORMAT, D3DFORMAT, bool) override { return true; }
  bool ModifyDeviceSettings(DeviceSettings& settings, const D3DCAPS9&) override {
    calls.push_back("ModifyDeviceSettings");
    // Adds 4 to the behaviour flags. With hardware vertex processing (64) that makes the 68 in the
    // recorded calls, and it puts "(mt)" in the statistics.
    settings.BehaviorFlags |= D3DCREATE_MULTITHREADED;
    return true;
  }
  void WaitRenderIdle() override { calls.push_back("WaitRenderIdle"); }
  HRESULT OnCreateDevice(IDirect3DDevice9*, const D3DSURFACE_DESC&) override {
    calls.push_back("OnCreateDevice");
    return D3D_OK;
  }
  HRESULT OnResetDevice(IDirect3DDevice9*, const D3DSURFACE_DESC& back) override {
    // The back buffer width goes into the record, so the tests also see which size the device was
    // made or reset with.
    calls.push_back("OnResetDevice " + std::to_string(back.Width));
    return D3D_OK;
  }
  void OnLostDevice() override { calls.push_back("OnLostDevice"); }
  void OnDestroyDevice() override { calls.push_back("OnDestroyDevice"); }
};

// The core is declared last and so destroyed first, while the callbacks, the log and the fake it
// may still reach are alive. The fake is installed before create() can run.
struct CoreSetup {
  FakeD3D9 fake;
  RecordingCallbacks callbacks;
  orvix::test::CaptureAppender log;
  CD3D9CoreDevice core;
  explicit CoreSetup(std::vector<FakeAdapter> adapters = {StandardAdapter("Fake Adapter")}) {
    fake.SetAdapters(std::move(adapters));
    fake.Install();
  }
  HRESULT create() { return core.CreateDevice(0, true, 800, 600, &callbacks, kCoreWindow); }
};

TEST(D3D9CoreDevice, WithoutDirect3DCreationFailsWithItsLine) {
  orvix::test::CaptureAppender log;
  // An empty hook stands for a system without Direct3D. The earlier hook is put back at the end,
  // and the checks in between are non-fatal, so a failed one can't skip that step.
  auto previous = platform::d3d9::SetCreationHook({});
  RecordingCallbacks callbacks;
  CD3D9CoreDevice core;
  EXPECT_EQ(core.CreateDevice(0, true, 800, 600, &callbacks, kCoreWindow), 1);
  EXPECT_TRUE(log.contains("[CD3D9CoreDevice::CreateDevice]: D3D creating failed.\n"));
  platform::d3d9::SetCreationHook(std::move(previous));
}

TEST(D3D9CoreDevice, CreationCallsTheRenderDeviceAndReportsTheDevice) {
  CoreSetup setup;
  ASSERT_EQ(setup.create(), 0);
  // The renderer must be idle before anything is made, and settings can be changed only before the
  // device exists. OnResetDevice follows OnCreateDevice on first creation too, so size-dependent
  // resources can be made in that one place.
  EXPECT_EQ(setup.callbacks.calls,
            (std::vector<std::string>{"WaitRenderIdle", "ModifyDeviceSettings", "OnCreateDevice",
                                      "OnResetDevice 800"}));
  // Adapter 0, type 1 (HAL), the window, then the flags. The last call is taken because the
  // enumeration makes a test device of its own earlier.
  EXPECT_EQ(setup.fake.CallsOf("CreateDevice").back(), "CreateDevice(0, 1, 6291457, 68)");
  EXPECT_EQ(setup.core.statistics(), "HAL (hw vp)(mt): Fake Adapter");
  EXPECT_EQ(setup.core.exitCode(), 0);
  EXPECT_TRUE(setup.log.contains("--------->  State : HAL (hw vp)(mt): Fake Adapter\n"));
  EXPECT_TRUE(setup.log.contains(
      "--------->  Dsiplay Format : BackBuffer D3DFMT_A8R8G8B8, Adapter D3DFMT_X8R8G8B8( "
      "(D3DFMT_D32))\n"));
  EXPECT_TRUE(setup.log.contains("--------->  MultiSample :  No Multisample\n"));
  setup.core.Shutdown(0);
  EXPECT_EQ(setup.callbacks.calls.back(), "OnDestroyDevice");
  EXPECT_TRUE(setup.fake.Violations().empty());
}

TEST(D3D9CoreDevice, TheDiagnosticMarkerIsAConfigurationValue) {
  struct Case {
    const char* marker;
    const char* firstCreate;
    bool warned;
  };
  const Case cases[] = {
      {"", "CreateDevice(0, 1, 6291457, 68)", false},
      {"Diagnostic", "CreateDevice(1, 2, 6291457, 68)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    CoreSetup setup({StandardAdapter("Card"), StandardAdapter("Card Diagnostic")});
    // Must be set before creation, which is when the adapter is chosen. "Diagnostic" matches the
    // second adapter's name, so adapter 1 is used with type 2, the reference device, and a warning
    // is logged.
    setup.core.SetDiagnosticAdapterMarker(c.marker);
    ASSERT_EQ(setup.create(), 0);
    const auto creates = setup.fake.CallsOf("CreateDevice");
    EXPECT_EQ(creates.back(), c.firstCreate);
    EXPECT_EQ(setup.log.contains("diagnostic marker"), c.warned);
  }
}

TEST(D3D9CoreDevice, RunningOnTheReferenceDeviceSetsExitCodeEleven) {
  FakeAdapter adapter = StandardAdapter("Card");
  // Without HAL capabilities the first try (type 1) fails and the reference device is used
  // instead.
  adapter.caps.erase(D3DDEVTYPE_HAL);
  CoreSetup setup({adapter});
  // Adapter 0 is tried with HAL first, then with the settings' own type.
  ASSERT_EQ(setup.create(), 0);
  EXPECT_EQ(setup.core.settings()->DeviceType, D3DDEVTYPE_REF);
  // Creation has succeeded, yet the exit code is not zero: 11 reports that the program runs on the
  // reference device.
  EXPECT_EQ(setup.core.exitCode(), 11);
  EXPECT_TRUE(setup.log.contains("CreateDevice type = 1 failed.\r\n"));
  EXPECT_EQ(setup.core.statistics(), "REF (simulated hw vp)(mt)");
}

TEST(D3D9CoreDevice, ALostDeviceWaitsThenResetsOrIsMadeAgain) {
  CoreSetup setup;
  // Lost while being made (the first CreateDevice is the enumeration's
  // test of the reference device): success now, made again on the next frame.
  setup.fake.FailCall("CreateDevice", 2, D3DERR_DEVICELOST);
  // Both of the core's own tries have to fail as lost for create() to end without a device.
  setup.fake.FailCall("CreateDevice", 3, D3DERR_DEVICELOST);
  ASSERT_EQ(setup.create(), 0);
  // A result of 0 therefore doesn't promise a device. Callers have to check device() or
  // deviceLost() before using it.
  EXPECT_EQ(setup.core.device(), nullptr);
  EXPECT_TRUE(setup.core.deviceLost());
  setup.core.CheckLostDevice();
  ASSERT_NE(setup.core.device(), nullptr);

  // Lost later: wait while lost, reset once it may be.
  setup.fake.ScriptResults("TestCooperativeLevel", {D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET});
  setup.core.MarkDeviceLost();
  setup.callbacks.calls.clear();
  setup.core.CheckLostDevice();
  EXPECT_TRUE(setup.core.deviceLost());
  EXPECT_TRUE(setup.callbacks.calls.empty());
  setup.core.CheckLostDevice();
  EXPECT_FALSE(setup.core.deviceLost());
  // OnLostDevice has to come before Reset, so that default-pool resources are gone by then. The
  // device itself is kept, so there is no OnCreateDevice.
  EXPECT_EQ(setup.callbacks.calls, (std::vector<std::string>{"OnLostDevice", "OnResetDevice 800"}));
  EXPECT_EQ(setup.fake.CountOf("Reset"), 1u);
  EXPECT_TRUE(setup.fake.Violations().empty());
}

TEST(D3D9CoreDevice, AFailedSearchAfterADesktopChangeEndsAtOnce) {
  FakeAdapter adapter = StandardAdapter("Card");
  CoreSetup setup({adapter});
  ASSERT_EQ(setup.create(), 0);
  // The desktop moves to a format no combination has.
  adapter.desktop.Format = D3DFMT_X1R5G5B5;
  // The fake holds its own adapter list, so the changed copy has to be handed over again.
  setup.fake.SetAdapters({adapter});
  setup.fake.ScriptResults("TestCooperativeLevel", {D3DERR_DEVICENOTRESET});
  setup.core.MarkDeviceLost();
  setup.fake.ClearCalls();
  setup.core.CheckLostDevice();
  // The failed search releases the Direct3D object as well as the device, so both pointers are
  // null afterwards.
  EXPECT_EQ(setup.core.direct3d(), nullptr);
  EXPECT_EQ(setup.core.device(), nullptr);
  EXPECT_TRUE(setup.log.contains("Error : Could not find any compatible Direct3D devices.\n"));
  // Nothing more is tried: no device change, no mode toggle.
  EXPECT_FALSE(setup.log.contains("lookup valid pixelformat, change device"));
  EXPECT_TRUE(setup.fake.CallsOf("CreateDevice").empty());
  EXPECT_TRUE(setup.fake.CallsOf("GetAdapterDisplayMode").size() <= 2u);
}

TEST(D3D9CoreDevice, ErrorMessagesSetTheirExitCodes) {
  struct Case {
    uint32_t code;
    int32_t exitCode;
    const char* line;
  };
  const Case cases[] = {
      {0x80040901, 2, "Error : Could not initialize Direct3D."},
      {0x80040905, 6, "Error : Failed creating the Direct3D device.\n"},
      {0x80040909, 10, "Error : Incorrect version of Direct3D and/or D3DX.\n"},
      {0x80004005, 1, nullptr},
  };
  // A fresh log and core for each row, so an exit code or line from one message can't pass for the
  // next. The last code is a general failure: it gives exit code 1 and no line.
  for (const Case& c : cases) {
    orvix::test::CaptureAppender log;
    CD3D9CoreDevice core;
    core.DisplayErrorMsg(static_cast<HRESULT>(c.code));
    EXPECT_EQ(core.exitCode(), c.exitCode);
    if (c.line != nullptr)
      EXPECT_TRUE(log.contains(c.line));
    else
      EXPECT_FALSE(log.contains("Error :"));
  }
}

}  // namespace
