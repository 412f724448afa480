// Direct3DCreate9 over the installed creation hook.
#include <mutex>
#include <utility>

#include "platform/d3d9/d3d9.h"

namespace platform::d3d9 {
namespace {

std::mutex& hookMutex() {
  static std::mutex mutex;
  return mutex;
}

CreationHook& installedHook() {
  static CreationHook hook;
  return hook;
}

}  // namespace

CreationHook SetCreationHook(CreationHook hook) {
  std::lock_guard<std::mutex> lock(hookMutex());
  return std::exchange(installedHook(), std::move(hook));
}

bool HasCreationHook() {
  std::lock_guard<std::mutex> lock(hookMutex());
  return static_cast<bool>(installedHook());
}

}  // namespace platform::d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  platform::d3d9::CreationHook hook;
  {
    std::lock_guard<std::mutex> lock(platform::d3d9::hookMutex());
    hook = platform::d3d9::installedHook();
  }
  // The hook runs outside the lock: it may install another hook.
  return hook ? hook(sdkVersion) : nullptr;
}
