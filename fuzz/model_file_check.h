#pragma once
// The check the model file targets share. On arbitrary bytes the buffer read
// and the kernel-file read agree on acceptance, on the bytes consumed and on
// the model they give; a refused file leaves the source where it began. What
// was read writes back to a file that reads again whole, and writing that
// gives the same bytes (a first round may shorten a text cut at a zero byte
// and make the three copies of a face's index block agree).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "support/written_bytes.h"

inline void ModelCheckFail(const char* what) {
  std::fprintf(stderr, "model file broken: %s\n", what);
  std::abort();
}

template <class Model>
std::string ModelWritten(const Model& model) {
  bool ok = false;
  std::string bytes =
      orvix::test::WrittenBytes([&](orvix::kernel::q5File* file) { ok = model.write(file); });
  if (!ok) ModelCheckFail("a model that was read does not write");
  return bytes;
}

template <class Model>
void CheckModelFile(const uint8_t* data, size_t size) {
  using namespace orvix::kernel;
  MemoryStreamBuffer buffer(data, static_cast<uint32_t>(size));
  Model fromBuffer;
  const bool read = fromBuffer.load(&buffer);

  q5AbstractFS fs;
  q5File* out = fs.Open("/model.bin", VFS_OPEN_WRITE);
  if (size > 0) out->Write(data, static_cast<uint32_t>(size));
  fs.Close(out);
  q5File* in = fs.Open("/model.bin", VFS_OPEN_READ);
  Model fromFile;
  const bool readFile = fromFile.load(in);
  const int32_t filePosition = in->Tell();
  fs.Close(in);
  if (read != readFile || static_cast<int32_t>(buffer.position()) != filePosition)
    ModelCheckFail("the buffer and the file read differ");
  if (!read) {
    if (buffer.position() != 0) ModelCheckFail("a refused file moved the position");
    return;
  }
  const std::string once = ModelWritten(fromBuffer);
  if (ModelWritten(fromFile) != once) ModelCheckFail("the buffer and the file models differ");
  if (once.size() > buffer.position()) ModelCheckFail("the written form grew");
  Model again;
  MemoryStreamBuffer second(once.data(), static_cast<uint32_t>(once.size()));
  if (!again.load(&second) || second.position() != once.size())
    ModelCheckFail("a written model does not read back whole");
  if (ModelWritten(again) != once) ModelCheckFail("a second round changes the bytes");
}
