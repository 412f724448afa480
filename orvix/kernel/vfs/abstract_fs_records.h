#pragma once
// Records of open in-memory files and of searches of q5AbstractFS.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"

namespace orvix::kernel {

struct q5AbstractFS::MemFileRecord {
  VfsNode* node = nullptr;    // null until a newly created file is closed
  VfsNode* parent = nullptr;  // the directory that holds (or will hold) the file
  std::string name;
  uint32_t mode = 0;
  int32_t position = 0;
  std::vector<uint8_t> data;  // the handle's own copy; size() is the file size
  std::unique_ptr<q5File> file;
};

struct q5AbstractFS::SearchRecord {
  VfsNode* node = nullptr;                              // the directory searched
  std::list<std::unique_ptr<VfsNode>>::iterator child;  // in-memory searches
  q5VFS* fs = nullptr;  // forwarded searches: the mounted file system
  uint32_t innerHandle = 0;
};

}  // namespace orvix::kernel
