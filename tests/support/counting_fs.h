#pragma once
// An in-memory file system that counts the files opened on it, for tests
// of readers that must not open their files again; mount it with
// AbstractFsMount<CountingFS>.
#include <cstdint>
#include <string>

#include "support/late_fs.h"

namespace orvix::test {

class CountingFS : public orvix::kernel::q5AbstractFS {
 public:
  orvix::kernel::q5File* Open(const char* path, uint32_t mode) override {
    ++opens;
    return q5AbstractFS::Open(path, mode);
  }
  // Writes a whole file (folders must exist); false when it cannot.
  bool put(const char* path, const std::string& bytes) {
    orvix::kernel::q5File* file = q5AbstractFS::Open(path, orvix::kernel::VFS_OPEN_WRITE);
    if (file == nullptr) return false;
    Write(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
    Close(file);
    return true;
  }
  int opens = 0;
};

}  // namespace orvix::test
