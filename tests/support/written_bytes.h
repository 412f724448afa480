#pragma once
// The bytes a writer puts into a kernel file: the writer gets a real q5File
// of an in-memory file system, and the file's content comes back once it is
// closed. Tests and fuzz targets of the binary forms use it.
#include <functional>
#include <string>

#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"

namespace orvix::test {

inline std::string WrittenBytes(const std::function<void(orvix::kernel::q5File*)>& write) {
  using namespace orvix::kernel;
  q5AbstractFS fs;
  q5File* out = fs.Open("/written.bin", VFS_OPEN_WRITE);
  if (out == nullptr) return {};
  write(out);
  fs.Close(out);
  q5File* in = fs.Open("/written.bin", VFS_OPEN_READ);
  if (in == nullptr) return {};
  std::string bytes(static_cast<size_t>(in->GetSize()), '\0');
  if (!bytes.empty()) in->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  fs.Close(in);
  return bytes;
}

}  // namespace orvix::test
