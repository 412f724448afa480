#pragma once
// The model resource fuzz targets' file step: the bytes as a file of an
// in-memory file system, read through the resource's loadFromStream.
#include <cstdint>
#include <string>

#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"

template <class Resource>
bool LoadModelBytes(Resource& model, const std::string& bytes) {
  orvix::kernel::q5AbstractFS fs;
  orvix::kernel::q5File* out = fs.Open("/m.bin", orvix::kernel::VFS_OPEN_WRITE);
  if (!bytes.empty()) out->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  fs.Close(out);
  orvix::kernel::q5File* in = fs.Open("/m.bin", orvix::kernel::VFS_OPEN_READ);
  const bool read = model.loadFromStream(in);
  fs.Close(in);
  return read;
}
