#pragma once
// luaFile: the script view of a file opened through the root file system.
// Copies share one slot, so closing through any copy closes it for all: a
// closed file answers every request with an Error line and 0 instead of
// reaching a handle that no longer exists. A file that scripts leave open is
// closed when its last copy goes.
#include <cstdint>
#include <memory>

namespace orvix::kernel {

class q5File;
class luaBuffer;

class luaFile {
 public:
  // Takes over an open file (from q5Kernel_OpenFile); null gives a closed one.
  explicit luaFile(q5File* file);

  // The open file, or null once closed.
  q5File* file() const;
  // q5Kernel_CloseFile once; later calls do nothing.
  void Close();

  // The file's size, position and end flag; 0 (false) when closed.
  int32_t Size();
  int32_t GetPosition();
  bool Eof();
  // origin: 0 start, 1 current position, 2 end.
  void Seek(int32_t offset, int32_t origin);
  // readFileToBuffer / writeFileFromBuffer (lua_buffer.h); 0 when closed.
  uint32_t Read(uint32_t count, luaBuffer& buffer, uint32_t offset);
  uint32_t Write(uint32_t count, const luaBuffer& buffer, uint32_t offset);

 private:
  struct Slot;
  // Null (with the Error line naming the operation) when closed.
  q5File* open(const char* operation) const;

  std::shared_ptr<Slot> slot_;
};

}  // namespace orvix::kernel
