#pragma once
// Plain operating-system files for the pack, container and file-list code:
// whole-file reads and writes, positioned reads, folder creation and file
// times. Kept apart from the virtual file system's own file layer so that the
// format readers work on operating-system paths without it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform::packio {

// An open file, closed when the object goes. Not shared between threads
// without a lock of the caller's.
class PackFile {
 public:
  PackFile() = default;
  ~PackFile();
  PackFile(const PackFile&) = delete;
  PackFile& operator=(const PackFile&) = delete;
  PackFile(PackFile&& other) noexcept;
  PackFile& operator=(PackFile&& other) noexcept;

  // Opens with a C runtime mode ("rb", "rb+", "wb"...); false when it can't.
  // Any file open before is closed first.
  bool open(const char* path, const char* mode);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  // Size in bytes taken by seeking to the end; -1 when it can't be told.
  int64_t size();
  // Reads up to count bytes at the offset; returns the bytes read (0 on error).
  size_t readAt(uint64_t offset, void* buffer, size_t count);
  // Writes count bytes at the current position; true when all were written.
  bool write(const void* data, size_t count);

 private:
  std::FILE* file_ = nullptr;
};

// Reads a whole file. False when it can't be opened or read, or is larger
// than maxSize bytes.
bool readWholeFile(const char* path, std::vector<uint8_t>& out, uint64_t maxSize);
// Creates or truncates the file and writes the bytes; false on any failure.
bool writeWholeFile(const char* path, const void* data, size_t size);
// Creates every missing folder of the path up to its last "/" (the file name
// itself is not created). True when the folders exist afterwards.
bool makeParentDirs(const char* path);
// Gives a file the permissions of an ordinary writable file (read-only off).
bool makeWritable(const char* path);
// Sets access and modification time, in seconds since 1970-01-01 UTC.
bool setFileTime(const char* path, uint32_t seconds);
// Modification time in seconds since 1970-01-01 UTC; false when missing.
bool fileModifiedTime(const char* path, uint64_t& seconds);
// Size of a regular file; false when missing.
bool fileSize(const char* path, uint64_t& size);
bool fileExists(const char* path);
bool removeFile(const char* path);

// A lock file beside a file being fetched: whoever holds the lock on its
// first byte fetches the file, other processes wait. The lock belongs to
// this open file (not to the process), so threads of one process exclude
// each other too, and the system drops it when its holder ends.
class LockFile {
 public:
  LockFile() = default;
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Creates or truncates the file for writing. On failure returns false and
  // the system's error number (EMFILE: too many open files, ENOENT: a folder
  // is missing).
  bool open(const char* path, int& error);
  bool isOpen() const { return fd_ >= 0; }
  // Locks the first byte without waiting; false when another holds it.
  bool tryLock();
  void unlock();
  void close();

 private:
  int fd_ = -1;
};

// True when the lock file exists and an open file holds the lock on its
// first byte (of this process or another).
bool lockFileHeld(const char* path);

}  // namespace platform::packio
