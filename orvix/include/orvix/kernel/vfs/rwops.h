#pragma once
// Read/write streams with record-sized reads and writes (item size times
// count), over a memory block or over an open q5File. Images and their codecs
// read and write through them.
#include <cstdint>

namespace orvix::kernel {

class q5File;

class IRWops {
 public:
  virtual ~IRWops() = default;
  virtual int32_t Tell() = 0;
  // origin 0 start, 1 current, 2 end; -1 for other origins.
  virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
  // Whole items read or written.
  virtual uint32_t Read(void* buffer, uint32_t itemSize, uint32_t count) = 0;
  virtual uint32_t Write(const void* buffer, uint32_t itemSize, uint32_t count) = 0;
  virtual uint32_t Size() = 0;
  // The next byte; 0 when none is left (then Eof is true).
  virtual uint8_t ReadByte() = 0;
  virtual bool Eof() = 0;
};

// A stream over a memory block it does not own; the block never grows.
class IRWopsMem : public IRWops {
 public:
  IRWopsMem(void* data, uint32_t size);
  int32_t Tell() override;
  int32_t Seek(int32_t offset, int32_t origin) override;
  uint32_t Read(void* buffer, uint32_t itemSize, uint32_t count) override;
  uint32_t Write(const void* buffer, uint32_t itemSize, uint32_t count) override;
  uint32_t Size() override;
  uint8_t ReadByte() override;
  bool Eof() override { return eof_; }

 private:
  uint32_t fit(uint32_t itemSize, uint32_t count);

  uint8_t* begin_;
  uint8_t* current_;
  uint8_t* end_;
  bool eof_ = false;
};

// A stream over an open file it neither owns nor closes.
class IRWopsVFS : public IRWops {
 public:
  explicit IRWopsVFS(q5File* file) : file_(file) {}
  int32_t Tell() override;
  int32_t Seek(int32_t offset, int32_t origin) override;
  uint32_t Read(void* buffer, uint32_t itemSize, uint32_t count) override;
  uint32_t Write(const void* buffer, uint32_t itemSize, uint32_t count) override;
  uint32_t Size() override;
  uint8_t ReadByte() override;
  bool Eof() override;

 private:
  q5File* file_;
};

// The caller owns the result and gives it to DestroyIRWops.
IRWops* CreateIRWopsMem(void* data, uint32_t size);
IRWops* CreateIRWopsVFS(q5File* file);
// Null is ignored.
void DestroyIRWops(IRWops* stream);

}  // namespace orvix::kernel
