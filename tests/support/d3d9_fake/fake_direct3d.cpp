// The fake's IDirect3D9: scripted adapters, the Check* table and device
// creation.
#include <algorithm>
#include <cstring>

#include "support/d3d9_fake/fake_device.h"

namespace orvix::test::d3d9 {
namespace {

// Answers come from the world's scripted adapters and rules, read under its lock at each call, so
// a change a test makes to the world shows in the next answer.
class FakeDirect3D final : public FakeRefObject<IDirect3D9> {
 public:
  explicit FakeDirect3D(std::shared_ptr<FakeD3D9World> world)
      : FakeRefObject(std::move(world), nullptr, "Direct3D") {}

  // The return type has no room for an HRESULT, so an injected result is dropped here and in
  // GetAdapterModeCount.
  UINT GetAdapterCount() override {
    Lock lock(world_->mutex);
    world_->enter("GetAdapterCount", "");
    return static_cast<UINT>(world_->adapters.size());
  }

  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                               D3DADAPTER_IDENTIFIER9* identifier) override {
    Lock lock(world_->mutex);
    if (auto injected = world_->enter("GetAdapterIdentifier", FakeArgs(adapter, flags))) {
      return *injected;
    }
    const FakeAdapter* found = adapterAt(adapter);
    if (found == nullptr || identifier == nullptr) return D3DERR_INVALIDCALL;
    *identifier = D3DADAPTER_IDENTIFIER9{};
    copyText(identifier->Description, sizeof identifier->Description, found->description);
    copyText(identifier->Driver, sizeof identifier->Driver, found->driver);
    // Adapter 1 is named ":0.1".
    copyText(identifier->DeviceName, sizeof identifier->DeviceName,
             ":0." + std::to_string(adapter));
    identifier->VendorId = 0x1234;
    // Differs per adapter, so adapters with equal descriptions can still be told apart: adapter 2
    // gets 0x102.
    identifier->DeviceId = 0x100 + adapter;
    return D3D_OK;
  }

  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    Lock lock(world_->mutex);
    world_->enter("GetAdapterModeCount", FakeArgs(adapter, format));
    const auto* modes = modesOf(adapter, format);
    return modes ? static_cast<UINT>(modes->size()) : 0;
  }

  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                           D3DDISPLAYMODE* displayMode) override {
    Lock lock(world_->mutex);
    if (auto injected = world_->enter("EnumAdapterModes", FakeArgs(adapter, format, mode))) {
      return *injected;
    }
    const auto* modes = modesOf(adapter, format);
    // modes is tested first, since the size test dereferences it. With three modes the valid
    // indices are 0 to 2.
    if (modes == nullptr || mode >= modes->size() || displayMode == nullptr) {
      return D3DERR_INVALIDCALL;
    }
    *displayMode = (*modes)[mode];
    return D3D_OK;
  }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override {
    Lock lock(world_->mutex);
    if (auto injected = world_->enter("GetAdapterDisplayMode", FakeArgs(adapter))) {
      return *injected;
    }
    const FakeAdapter* found = adapterAt(adapter);
    if (found == nullptr || displayMode == nullptr) return D3DERR_INVALIDCALL;
    *displayMode = found->desktop;
    return D3D_OK;
  }

  // The list keeps the call's parameter order, since rules are looked up with it, and the adapter
  // must stand first because check reads arguments[0] as the adapter. The cast on windowed is
  // needed: BOOL is a signed int, and a braced list refuses to narrow it to uint32_t.
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                          D3DFORMAT backBufferFormat, BOOL windowed) override {
    return check("CheckDeviceType",
                 {adapter, type, adapterFormat, backBufferFormat, static_cast<uint32_t>(windowed)});
  }

  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
    return check("CheckDeviceFormat",
                 {adapter, type, adapterFormat, usage, resourceType, checkFormat});
  }

  // Doesn't go through check because a rule here also supplies quality levels. A matching rule
  // wins over the defaults. Without one, D3DMULTISAMPLE_NONE succeeds with 1 level,
  // D3DMULTISAMPLE_NONMASKABLE succeeds with 4, and a type such as D3DMULTISAMPLE_4_SAMPLES gives
  // D3DERR_NOTAVAILABLE.
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                     BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType,
                                     DWORD* qualityLevels) override {
    Lock lock(world_->mutex);
    const std::vector<uint32_t> arguments{adapter, type, surfaceFormat,
                                          static_cast<uint32_t>(windowed), multiSampleType};
    if (auto injected = enterCheck("CheckDeviceMultiSampleType", arguments)) return *injected;
    if (adapterAt(adapter) == nullptr) return D3DERR_INVALIDCALL;
    HRESULT result = D3DERR_NOTAVAILABLE;
    DWORD levels = 0;
    if (const FakeCheckRule* rule = world_->findRule("CheckDeviceMultiSampleType", arguments)) {
      result = rule->result;
      levels = rule->qualityLevels;
    } else if (multiSampleType == D3DMULTISAMPLE_NONE) {
      result = D3D_OK;
      levels = 1;
    } else if (multiSampleType == D3DMULTISAMPLE_NONMASKABLE) {
      result = D3D_OK;
      levels = 4;
    }
    // A failed result leaves *qualityLevels unwritten, and a caller that only wants the result may
    // pass null.
    if (SUCCEEDED(result) && qualityLevels != nullptr) *qualityLevels = levels;
    return result;
  }

  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override {
    return check("CheckDepthStencilMatch",
                 {adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat});
  }

  HRESULT CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE type, D3DFORMAT sourceFormat,
                                      D3DFORMAT targetFormat) override {
    return check("CheckDeviceFormatConversion", {adapter, type, sourceFormat, targetFormat});
  }

  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    Lock lock(world_->mutex);
    if (auto injected = world_->enter("GetDeviceCaps", FakeArgs(adapter, type))) return *injected;
    const FakeAdapter* found = adapterAt(adapter);
    if (found == nullptr || caps == nullptr) return D3DERR_INVALIDCALL;
    auto entry = found->caps.find(type);
    // Caps are scripted per device type; a type without an entry counts as not available.
    if (entry == found->caps.end()) return D3DERR_NOTAVAILABLE;
    *caps = entry->second;
    // These two fields are overwritten from the call, so the values scripted for them have no
    // effect here.
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters,
                       IDirect3DDevice9** returnedDevice) override {
    Lock lock(world_->mutex);
    if (auto injected =
            world_->enter("CreateDevice", FakeArgs(adapter, type, focusWindow, behaviorFlags))) {
      return *injected;
    }
    const FakeAdapter* found = adapterAt(adapter);
    if (found == nullptr || parameters == nullptr || returnedDevice == nullptr) {
      return D3DERR_INVALIDCALL;
    }
    // Only a failing scripted result ends the call. A scripted success falls through, so the type
    // still needs caps, and the call a window, to yield a device.
    auto scripted = found->createResults.find(type);
    if (scripted != found->createResults.end() && FAILED(scripted->second)) {
      return scripted->second;
    }
    auto caps = found->caps.find(type);
    if (caps == found->caps.end()) return D3DERR_NOTAVAILABLE;
    // Either window will do, but at least one has to be given.
    if (focusWindow == 0 && parameters->hDeviceWindow == 0) return D3DERR_INVALIDCALL;
    *returnedDevice = new FakeDevice(world_, this, adapter, type, behaviorFlags, *parameters,
                                     caps->second, found->desktop);
    return D3D_OK;
  }

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;

  // Copies as much text as fits and always ends it: with room 4, "abcdef" becomes "abc". room must
  // be at least 1, or room - 1 wraps round.
  static void copyText(char* to, size_t room, const std::string& text) {
    const size_t length = std::min(room - 1, text.size());
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
  }

  // The pointer leads into world_->adapters, so it holds only while that list stays unchanged;
  // callers use it under the lock and don't keep it.
  const FakeAdapter* adapterAt(UINT adapter) const {
    return adapter < world_->adapters.size() ? &world_->adapters[adapter] : nullptr;
  }

  // Null means either an unknown adapter or no mode list for the format; the callers treat the two
  // alike.
  const std::vector<D3DDISPLAYMODE>* modesOf(UINT adapter, D3DFORMAT format) const {
    const FakeAdapter* found = adapterAt(adapter);
    if (found == nullptr) return nullptr;
    auto modes = found->modes.find(format);
    return modes != found->modes.end() ? &modes->second : nullptr;
  }

  // Joins the arguments as decimal numbers, so {0, 1, 22} is passed as "0, 1, 22". It takes no
  // lock itself; both callers hold it already.
  std::optional<HRESULT> enterCheck(const char* method, const std::vector<uint32_t>& arguments) {
    std::string text;
    for (uint32_t value : arguments) text += (text.empty() ? "" : ", ") + std::to_string(value);
    return world_->enter(method, text);
  }

  // A Check* call by the table; D3D_OK when no rule matches.
  HRESULT check(const char* method, const std::vector<uint32_t>& arguments) {
    Lock lock(world_->mutex);
    if (auto injected = enterCheck(method, arguments)) return *injected;
    // The adapter is checked before the rules, so a rule for an adapter the world doesn't have is
    // never reached.
    if (adapterAt(arguments[0]) == nullptr) return D3DERR_INVALIDCALL;
    const FakeCheckRule* rule = world_->findRule(method, arguments);
    return rule ? rule->result : D3D_OK;
  }
};

}  // namespace

// The caller owns the returned COM pointer and gives it up through Release.
IDirect3D9* MakeFakeDirect3D(std::shared_ptr<FakeD3D9World> world) {
  return new FakeDirect3D(std::move(world));
}

}  // namespace orvix::test::d3d9
