#include "source_file.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "input_checks.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"

namespace orvix::script::debugger::ui {
namespace {

constexpr const char* kCaller = "LuaDebug";
constexpr uint32_t kOpenRead = 1;
constexpr uint32_t kOpenWrite = 2;

bool isVirtual(const std::string& name) { return !name.empty() && name[0] == '/'; }

bool cannot(const char* what, const std::string& name) {
  kernel::LogError("[%s] cannot %s %s.\r\n", kCaller, what, name.c_str());
  return false;
}

}  // namespace

bool ReadSourceFile(const std::string& name, std::string& bytes) {
  if (!CheckSourcePath(name, kCaller)) return false;
  if (isVirtual(name)) {
    kernel::q5File* file = q5Kernel_OpenFile(name.c_str(), kOpenRead);
    if (file == nullptr) return cannot("read", name);
    const int32_t size = file->GetSize();
    bytes.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (!bytes.empty())
      bytes.resize(q5Kernel_ReadFile(file, bytes.data(), static_cast<uint32_t>(bytes.size())));
    q5Kernel_CloseFile(file);
    return true;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) return cannot("read", name);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteSourceFile(const std::string& name, const std::string& bytes) {
  if (!CheckSourcePath(name, kCaller)) return false;
  if (isVirtual(name)) {
    kernel::q5File* file = q5Kernel_OpenFile(name.c_str(), kOpenWrite);
    if (file == nullptr) return cannot("write", name);
    const auto size = static_cast<uint32_t>(bytes.size());
    const bool whole = size == 0 || q5Kernel_WriteFile(file, bytes.data(), size) == size;
    q5Kernel_CloseFile(file);
    return whole || cannot("write all of", name);
  }
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush())
    return cannot("write", name);
  return true;
}

std::string RealSourcePath(const std::string& name) {
  if (!isVirtual(name)) return name;
  std::vector<char> real(4096);
  if (!q5Kernel_MountedPathToReal(name.c_str(), real.data(), static_cast<uint32_t>(real.size())))
    return {};
  return real.data();
}

}  // namespace orvix::script::debugger::ui
