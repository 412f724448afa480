#pragma once
// The shared state of one FakeD3D9: the scripted machine, the call log, the
// injected results, the breaches of the rules and the live objects. Every
// object of the fake holds the world and takes its one lock for each call,
// so the fake is safe from any thread and its log has one order.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/d3d9_fake/fake_d3d9.h"

namespace orvix::test::d3d9 {

class FakeDevice;

// What every object of the fake is besides its interface: an id for the
// log and the device that made it (none for the IDirect3D9).
class FakeObject {
 public:
  FakeObject(uint64_t id, FakeDevice* owner) : fakeId_(id), owner_(owner) {}
  virtual ~FakeObject() = default;
  uint64_t fakeId() const { return fakeId_; }
  FakeDevice* owner() const { return owner_; }
  // Default-pool resources must go before a Reset.
  virtual bool blocksReset() const { return false; }

 private:
  uint64_t fakeId_;
  FakeDevice* owner_;
};

class FakeD3D9World {
 public:
  std::recursive_mutex mutex;

  // The scripted machine.
  std::vector<FakeAdapter> adapters;
  std::vector<FakeCheckRule> checkRules;
  DWORD occlusionResult = 100;

  // Records a call (the caller holds `mutex`) and answers an injected
  // result when one is due.
  std::optional<HRESULT> enter(const std::string& method, const std::string& arguments);
  void violation(const std::string& text);

  // The first rule for the method whose arguments match, if any.
  const FakeCheckRule* findRule(const std::string& method,
                                const std::vector<uint32_t>& arguments) const;

  uint64_t registerObject(const std::string& kind);
  void unregisterObject(uint64_t id);

  // Log and injection state, read through FakeD3D9.
  bool countingOnly = false;
  std::vector<std::string> calls;
  std::map<std::string, uint64_t> counts;
  std::map<std::string, std::deque<HRESULT>> queued;
  std::map<std::pair<std::string, uint64_t>, HRESULT> byCallNumber;
  std::vector<std::string> violations;
  std::map<uint64_t, std::string> live;
  uint64_t nextId = 1;
};

// "#id" for an object of the fake, "null" for none, "foreign" for an
// object of another implementation.
std::string FakeObjectText(const void* object, const FakeObject* fake);

template <typename T>
std::string FakeObjectName(T* object) {
  if (object == nullptr) return "null";
  const auto* fake = dynamic_cast<const FakeObject*>(object);
  return FakeObjectText(object, fake);
}

// The arguments of a call as text, joined by ", ".
inline void AppendFakeArgument(std::string& text, const std::string& value) { text += value; }
inline void AppendFakeArgument(std::string& text, const char* value) {
  text += value ? value : "null";
}
inline void AppendFakeArgument(std::string& text, float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  text += buffer;
}
template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
void AppendFakeArgument(std::string& text, T value) {
  if constexpr (std::is_enum_v<T>) {
    text += std::to_string(static_cast<std::underlying_type_t<T>>(value));
  } else {
    text += std::to_string(value);
  }
}

template <typename... Ts>
std::string FakeArgs(const Ts&... values) {
  std::string text;
  bool first = true;
  ((text += first ? "" : ", ", first = false, AppendFakeArgument(text, values)), ...);
  return text;
}

}  // namespace orvix::test::d3d9
