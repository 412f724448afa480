#pragma once
// The model resource fuzz targets' file steps: the bytes as a file of an
// in-memory file system, read through the resource's loadFromStream, and
// the round trip through the resource's optimised form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/written_bytes.h"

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

// The resource's optimised form; empty when the writer refuses the model.
template <class Resource>
std::string OptimisedBytes(Resource& model) {
  bool written = false;
  std::string bytes = orvix::test::WrittenBytes(
      [&](orvix::kernel::q5File* file) { written = model.writeOptimised(file); });
  return written ? bytes : std::string();
}

// Writes the accepted model's optimised form, reads it back into a second
// resource and writes that again: the form must read, pass `check`, and
// give the same bytes. A model the writer refuses ends the round unless
// `mustWrite` holds.
template <class Resource, class Check>
void CheckOptimisedRoundTrip(Resource& first, bool mustWrite, Check check, const char* label) {
  auto fail = [label](const char* what) {
    std::fprintf(stderr, "%s broken: %s\n", label, what);
    std::abort();
  };
  const std::string once = OptimisedBytes(first);
  if (once.empty()) {
    if (mustWrite) fail("an accepted model does not write");
    return;
  }
  Resource second;
  if (!LoadModelBytes(second, once) || !second.isOptimised()) fail("a written form does not read");
  check(second);
  if (OptimisedBytes(second) != once) fail("a second round changes the bytes");
}
