#pragma once
// A recording Direct3D 9 in CPU memory for the tests of the Direct3D 9
// device. A FakeD3D9 is one scripted machine: its adapters (descriptions,
// display modes per format, the desktop mode, capabilities per device type,
// CreateDevice results), the answers of the Check* calls by table, and the
// log of every call made on any object it made, in order. Results can be
// injected by method and call number. The fake checks the interface's rules
// (locks inside the level and on block bounds, nothing locked twice,
// read-only locks left unchanged, no Reset while default-pool resources
// live, no object of another device, nothing alive at the device's end) and
// lists every breach in Violations(). All objects are safe to use from any
// thread.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace orvix::test::d3d9 {

// One scripted adapter.
struct FakeAdapter {
  std::string description;
  std::string driver = "fake.so";
  // The display modes listed for each adapter format.
  std::map<D3DFORMAT, std::vector<D3DDISPLAYMODE>> modes;
  D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
  // Capabilities per device type; a type without an entry gives
  // D3DERR_NOTAVAILABLE from GetDeviceCaps.
  std::map<D3DDEVTYPE, D3DCAPS9> caps;
  // CreateDevice answers per device type; D3D_OK when absent.
  std::map<D3DDEVTYPE, HRESULT> createResults;
};

// A hardware device of a typical desktop card: hardware transform and
// lighting, shader model 2, eight stages, 4096-texel textures, every
// presentation interval.
D3DCAPS9 StandardCaps(D3DDEVTYPE type = D3DDEVTYPE_HAL);
// An adapter with HAL and REF capabilities and 640 x 480, 800 x 600 and
// 1024 x 768 at 60 Hz in X8R8G8B8 and R5G6B5; the desktop is 1024 x 768
// X8R8G8B8.
FakeAdapter StandardAdapter(const std::string& description);

// A rule of the Check* table: the arguments of the call in its order, an
// absent one matching any value. The first matching rule answers.
struct FakeCheckRule {
  std::string method;  // "CheckDeviceType", "CheckDeviceFormat", ...
  std::vector<std::optional<uint32_t>> arguments;
  HRESULT result = D3D_OK;
  DWORD qualityLevels = 1;  // CheckDeviceMultiSampleType's answer on success
};

class FakeD3D9World;

class FakeD3D9 {
 public:
  FakeD3D9();
  ~FakeD3D9();
  FakeD3D9(const FakeD3D9&) = delete;
  FakeD3D9& operator=(const FakeD3D9&) = delete;

  // The scripted machine. Changes apply to objects made afterwards and to
  // the answers of later calls.
  void SetAdapters(std::vector<FakeAdapter> adapters);
  void AddCheckRule(FakeCheckRule rule);
  // The visible pixels an occlusion query reports once it has an answer.
  void SetOcclusionResult(DWORD visiblePixels);

  // A new IDirect3D9 on this machine, with one reference for the caller.
  IDirect3D9* Create();
  // Makes Direct3DCreate9 hand out objects of this fake until the fake ends
  // (the hook in place before is put back then).
  void Install();

  // Results by method ("Present", "LockRect", "GetData", ...; the name
  // without the interface): the next `times` calls answer `result` without
  // doing anything else, after any queued before.
  void FailNext(const std::string& method, HRESULT result, int times = 1);
  // The answers of the next calls in order (D3D_OK: the call runs as usual).
  void ScriptResults(const std::string& method, const std::vector<HRESULT>& results);
  // The callNumber-th call of the method counted from the fake's start
  // (1 for the first) answers `result`.
  void FailCall(const std::string& method, uint64_t callNumber, HRESULT result);

  // Counting mode keeps only the number of calls per method (for speed).
  void SetCountingOnly(bool countingOnly);
  // Every call in order, as "Method(arg, arg, ...)": numbers in decimal,
  // objects as "#id" and null as "null".
  std::vector<std::string> Calls() const;
  // The calls of one method.
  std::vector<std::string> CallsOf(const std::string& method) const;
  uint64_t CountOf(const std::string& method) const;
  void ClearCalls();
  // Every breach of the interface's rules, in order.
  std::vector<std::string> Violations() const;
  // Objects made and not yet released, as "Kind #id".
  std::vector<std::string> LiveObjects() const;

  std::shared_ptr<FakeD3D9World> world() const { return world_; }

 private:
  std::shared_ptr<FakeD3D9World> world_;
  bool installed_ = false;
  platform::d3d9::CreationHook previousHook_;
};

// The texels of a surface of the fake, for checks: rows of
// FakeRowBytes(format, width), without the pitch's padding. Empty for a
// surface of another implementation.
std::vector<uint8_t> FakeSurfaceBytes(IDirect3DSurface9* surface);
std::vector<uint8_t> FakeTextureLevelBytes(IDirect3DTexture9* texture, UINT level);
std::vector<uint8_t> FakeCubeLevelBytes(IDirect3DCubeTexture9* texture, D3DCUBEMAP_FACES face,
                                        UINT level);

}  // namespace orvix::test::d3d9
