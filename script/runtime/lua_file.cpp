#include "script/lua_file.h"

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "script/lua_buffer.h"

namespace orvix::kernel {

struct luaFile::Slot {
  explicit Slot(q5File* opened) : file(opened) {}
  ~Slot() {
    if (file != nullptr) q5Kernel_CloseFile(file);
  }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  q5File* file;
};

luaFile::luaFile(q5File* file) : slot_(std::make_shared<Slot>(file)) {}

q5File* luaFile::file() const { return slot_->file; }

void luaFile::Close() {
  if (slot_->file == nullptr) return;
  q5Kernel_CloseFile(slot_->file);
  slot_->file = nullptr;
}

q5File* luaFile::open(const char* operation) const {
  if (slot_->file == nullptr) LogError("[luaFile::%s] the file is closed.\r\n", operation);
  return slot_->file;
}

int32_t luaFile::Size() {
  q5File* file = open("Size");
  return file != nullptr ? file->GetSize() : 0;
}

int32_t luaFile::GetPosition() {
  q5File* file = open("GetPosition");
  return file != nullptr ? file->Tell() : 0;
}

bool luaFile::Eof() {
  q5File* file = open("Eof");
  return file != nullptr && file->IsEof();
}

void luaFile::Seek(int32_t offset, int32_t origin) {
  if (q5File* file = open("Seek")) file->Seek(offset, origin);
}

uint32_t luaFile::Read(uint32_t count, luaBuffer& buffer, uint32_t offset) {
  q5File* file = open("Read");
  return file != nullptr ? readFileToBuffer(file, count, buffer, offset) : 0;
}

uint32_t luaFile::Write(uint32_t count, const luaBuffer& buffer, uint32_t offset) {
  q5File* file = open("Write");
  return file != nullptr ? writeFileFromBuffer(file, count, buffer, offset) : 0;
}

}  // namespace orvix::kernel
