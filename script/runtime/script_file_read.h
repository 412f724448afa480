#pragma once
// A file of the virtual file system opened through the kernel's flat
// functions and closed with the object.
#include <cstdint>
#include <string>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/file.h"

namespace orvix::script {

// Mode bits of q5Kernel_OpenFile.
constexpr uint32_t kScriptOpenRead = 1;
constexpr uint32_t kScriptOpenWrite = 2;
constexpr uint32_t kScriptOpenText = 16;

class OpenedScriptFile {
 public:
  OpenedScriptFile(const char* path, uint32_t mode) : file_(q5Kernel_OpenFile(path, mode)) {}
  ~OpenedScriptFile() {
    if (file_ != nullptr) q5Kernel_CloseFile(file_);
  }
  OpenedScriptFile(const OpenedScriptFile&) = delete;
  OpenedScriptFile& operator=(const OpenedScriptFile&) = delete;

  explicit operator bool() const { return file_ != nullptr; }
  orvix::kernel::q5File* get() const { return file_; }

  // Reads the whole file; the string keeps a zero after the bytes read.
  void readAll(std::string& bytes) {
    const int32_t size = file_->GetSize();
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty())
      bytes.resize(q5Kernel_ReadFile(file_, bytes.data(), static_cast<uint32_t>(bytes.size())));
  }

  bool write(const void* data, uint32_t size) {
    return size == 0 || q5Kernel_WriteFile(file_, data, size) == size;
  }

  // The virtual directory that holds the file.
  std::string directory() const {
    const char* folder = file_->vfsDirectory();
    return folder[0] != '\0' ? folder : file_->directory();
  }

 private:
  orvix::kernel::q5File* file_;
};

}  // namespace orvix::script
