// The process's extension packs.
#include "orvix/kernel/ext_packs.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex& packsLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::map<std::string, bool>& packs() {
  static auto* registered = new std::map<std::string, bool>;
  return *registered;
}

std::string lowerCase(const char* text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

}  // namespace

namespace orvix::kernel {
void ClearExtPacksForTesting() {
  std::lock_guard<std::mutex> guard(packsLock());
  packs().clear();
}
}  // namespace orvix::kernel

bool q5Kernel_AddExtPack(const char* name, const char* value) {
  if (name == nullptr || name[0] == '\0') return false;
  const bool enabled = value != nullptr && std::atoi(value) != 0;
  std::lock_guard<std::mutex> guard(packsLock());
  return packs().emplace(lowerCase(name), enabled).second;
}

bool q5Kernel_IsExtPackEnabled(const char* name) {
  if (name == nullptr) return false;
  std::lock_guard<std::mutex> guard(packsLock());
  const auto found = packs().find(lowerCase(name));
  return found != packs().end() && found->second;
}
