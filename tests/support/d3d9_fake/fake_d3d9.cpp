// The test-facing side of the fake: scripting, the log and the checks.
#include "support/d3d9_fake/fake_d3d9.h"

#include "support/d3d9_fake/fake_device.h"

namespace orvix::test::d3d9 {

// Create and the installed hook both build their interfaces with this from one shared world, so
// scripted results and the call log cover them all.
IDirect3D9* MakeFakeDirect3D(std::shared_ptr<FakeD3D9World> world);

// The type is only recorded in the result: HAL and REF get the same limits. Fields not set below
// stay 0, which reads as a capability that is absent.
D3DCAPS9 StandardCaps(D3DDEVTYPE type) {
  D3DCAPS9 caps{};
  caps.DeviceType = type;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                               D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_THREE |
                               D3DPRESENT_INTERVAL_FOUR;
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE;
  caps.TextureCaps = D3DPTEXTURECAPS_MIPMAP;
  caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
  caps.MaxVolumeExtent = 512;
  caps.MaxAnisotropy = 16;
  caps.MaxTextureBlendStages = 8;
  caps.MaxSimultaneousTextures = 8;
  caps.MaxActiveLights = 8;
  caps.MaxUserClipPlanes = 6;
  caps.MaxVertexBlendMatrices = 4;
  caps.MaxStreams = 16;
  caps.MaxStreamStride = 255;
  caps.MaxPrimitiveCount = 0xFFFFF;
  caps.MaxVertexIndex = 0xFFFFFF;
  // Shader model 2.0 for both stages; the macro packs it as 0xFFFE0200 here and 0xFFFF0200 for
  // pixel shaders.
  caps.VertexShaderVersion = D3DVS_VERSION(2, 0);
  caps.MaxVertexShaderConst = 256;
  caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
  caps.NumSimultaneousRTs = 1;
  // The values are positional: caps, dynamic flow depth, temporaries, static flow depth and, for
  // pixel shaders, instruction slots. That makes 12 temporaries in each and 96 pixel slots.
  caps.VS20Caps = D3DVSHADERCAPS2_0{0, 0, 12, 1};
  caps.PS20Caps = D3DPSHADERCAPS2_0{0, 0, 12, 0, 96};
  return caps;
}

// Two formats with three sizes each give six modes, all at 60 Hz.
FakeAdapter StandardAdapter(const std::string& description) {
  FakeAdapter adapter;
  adapter.description = description;
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    // The first element spells out std::pair so that the list has a type; the braced ones after it
    // are converted to it.
    for (auto [width, height] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
      adapter.modes[format].push_back(D3DDISPLAYMODE{width, height, 60, format});
    }
  }
  // Only these two device types get an entry in caps.
  adapter.caps[D3DDEVTYPE_HAL] = StandardCaps(D3DDEVTYPE_HAL);
  adapter.caps[D3DDEVTYPE_REF] = StandardCaps(D3DDEVTYPE_REF);
  return adapter;
}

FakeD3D9::FakeD3D9() : world_(std::make_shared<FakeD3D9World>()) {
  world_->adapters.push_back(StandardAdapter("Fake Adapter"));
}

// Puts back the hook found by the first Install. Without an Install the global hook is left alone.
FakeD3D9::~FakeD3D9() {
  if (installed_) platform::d3d9::SetCreationHook(std::move(previousHook_));
}

// Replaces the whole list, including the standard adapter that the constructor added.
void FakeD3D9::SetAdapters(std::vector<FakeAdapter> adapters) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  world_->adapters = std::move(adapters);
}

void FakeD3D9::AddCheckRule(FakeCheckRule rule) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  world_->checkRules.push_back(std::move(rule));
}

void FakeD3D9::SetOcclusionResult(DWORD visiblePixels) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  world_->occlusionResult = visiblePixels;
}

// Works without Install, and does not go through the hook or its SDK version check.
IDirect3D9* FakeD3D9::Create() { return MakeFakeDirect3D(world_); }

void FakeD3D9::Install() {
  // The hook holds the world weakly, so a hook left in place does not keep it alive; once the
  // world is gone the hook answers null.
  std::weak_ptr<FakeD3D9World> world = world_;
  auto previous = platform::d3d9::SetCreationHook([world](UINT sdkVersion) -> IDirect3D9* {
    auto alive = world.lock();
    if (!alive || sdkVersion != D3D_SDK_VERSION) return nullptr;
    return MakeFakeDirect3D(alive);
  });
  // Only the first call keeps the previous hook. A second one gets this object's own hook back,
  // and saving that would make the destructor restore it instead of the original.
  if (!installed_) previousHook_ = std::move(previous);
  installed_ = true;
}

// Adds the result to the method's queue times over, behind what is already there; a count of 0 or
// less adds nothing.
void FakeD3D9::FailNext(const std::string& method, HRESULT result, int times) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  for (int i = 0; i < times; ++i) world_->queued[method].push_back(result);
}

// Shares the queue with FailNext, so the two can be mixed and keep the order of the calls. Success
// codes can be queued as well, to let a call between two failures through.
void FakeD3D9::ScriptResults(const std::string& method, const std::vector<HRESULT>& results) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  for (HRESULT result : results) world_->queued[method].push_back(result);
}

// Kept apart from the queues, by method and number; a second result for the same pair replaces the
// first.
void FakeD3D9::FailCall(const std::string& method, uint64_t callNumber, HRESULT result) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  world_->byCallNumber[{method, callNumber}] = result;
}

void FakeD3D9::SetCountingOnly(bool countingOnly) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  world_->countingOnly = countingOnly;
}

// The log is copied under the mutex, so later calls do not change what the test holds.
std::vector<std::string> FakeD3D9::Calls() const {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  return world_->calls;
}

std::vector<std::string> FakeD3D9::CallsOf(const std::string& method) const {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  std::vector<std::string> selected;
  for (const std::string& call : world_->calls) {
    // The opening bracket is part of the match: "Lock" selects "Lock(...)" but not
    // "LockRect(...)".
    if (call.compare(0, method.size() + 1, method + "(") == 0) selected.push_back(call);
  }
  return selected;
}

// Reads the counters and not the log, so the number survives ClearCalls. A method without a
// counter gives 0.
uint64_t FakeD3D9::CountOf(const std::string& method) const {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  auto found = world_->counts.find(method);
  return found != world_->counts.end() ? found->second : 0;
}

// Empties the log alone; counts, violations and queued results stay.
void FakeD3D9::ClearCalls() {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  world_->calls.clear();
}

std::vector<std::string> FakeD3D9::Violations() const {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  return world_->violations;
}

// Names each object in the form the buffers use in their violations, such as "VertexBuffer #3", so
// the two can be matched.
std::vector<std::string> FakeD3D9::LiveObjects() const {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  std::vector<std::string> objects;
  for (const auto& [id, kind] : world_->live) objects.push_back(kind + " #" + std::to_string(id));
  return objects;
}

// A null pointer or a surface that is not a FakeSurface gives an empty vector, so a test should
// check the size before the contents.
std::vector<uint8_t> FakeSurfaceBytes(IDirect3DSurface9* surface) {
  auto* fake = dynamic_cast<FakeSurface*>(surface);
  return fake ? fake->level().tightBytes() : std::vector<uint8_t>{};
}

// Empty also when the level is not found, which looks the same as a wrong texture.
std::vector<uint8_t> FakeTextureLevelBytes(IDirect3DTexture9* texture, UINT level) {
  auto* fake = dynamic_cast<FakeTexture*>(texture);
  FakeLevel* found = fake ? fake->level(level) : nullptr;
  return found ? found->tightBytes() : std::vector<uint8_t>{};
}

std::vector<uint8_t> FakeCubeLevelBytes(IDirect3DCubeTexture9* texture, D3DCUBEMAP_FACES face,
                                        UINT level) {
  auto* fake = dynamic_cast<FakeCubeTexture*>(texture);
  FakeLevel* found = fake ? fake->level(face, level) : nullptr;
  return found ? found->tightBytes() : std::vector<uint8_t>{};
}

}  // namespace orvix::test::d3d9
