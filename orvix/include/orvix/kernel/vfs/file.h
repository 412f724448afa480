#pragma once
// The handle of a file opened through a file system's Open. Every operation
// goes back to the file system that opened it; that file system's Close
// destroys the handle.
#include <cstdint>
#include <string>

namespace orvix::kernel {

class q5VFS;

class q5File {
 public:
  q5File(q5VFS* fs, uint32_t nativeHandle) : fs_(fs), nativeHandle_(nativeHandle) {}
  virtual ~q5File() = default;
  q5File(const q5File&) = delete;
  q5File& operator=(const q5File&) = delete;

  // Bytes read; fewer than a non-zero count set the end-of-file flag.
  virtual uint32_t Read(void* buffer, uint32_t count);
  // Bytes written; fewer than a non-zero count set the end-of-file flag.
  virtual uint32_t Write(const void* buffer, uint32_t count);
  virtual int32_t Tell();
  // Moves, then the flag tells whether the position is the size. Returns the position.
  virtual int32_t Seek(int32_t offset, int32_t origin);
  virtual int32_t GetSize();
  virtual bool IsEof() { return eof_; }

  // Texts are copied; null clears.
  void setName(const char* text) { name_ = text != nullptr ? text : ""; }
  void setDirectory(const char* text) { directory_ = text != nullptr ? text : ""; }
  void setVfsDirectory(const char* text) { vfsDirectory_ = text != nullptr ? text : ""; }
  void setPath(const std::string& path) { path_ = path; }
  void setMode(uint32_t mode) { mode_ = mode; }
  void setRecord(void* record) { record_ = record; }

  const char* name() const { return name_.c_str(); }
  const char* directory() const { return directory_.c_str(); }
  const char* vfsDirectory() const { return vfsDirectory_.c_str(); }
  const std::string& path() const { return path_; }
  uint32_t mode() const { return mode_; }
  void* record() const { return record_; }
  uint32_t nativeHandle() const { return nativeHandle_; }
  q5VFS* fs() const { return fs_; }

 private:
  void* record_ = nullptr;  // the opening file system's data for this handle
  q5VFS* fs_;
  uint32_t nativeHandle_;
  uint32_t mode_ = 0;
  std::string name_;
  std::string directory_;
  std::string vfsDirectory_;
  std::string path_;
  bool eof_ = false;
};

}  // namespace orvix::kernel
