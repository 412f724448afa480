#pragma once
// Files and folders of the host system. Paths are the host's own ("/"
// separated); callers resolve names, cases and working folders before they
// come here. Every function reports failure by its result and never throws.
// The disk file system, the packs, the containers and the remote store all
// stand on this one layer.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PathStatus {
  bool isDirectory = false;
  uint64_t size = 0;          // bytes of a file; 0 for a folder
  uint64_t modifiedTime = 0;  // seconds since 1970-01-01 UTC
};

// False when the path cannot be examined (missing, no permission).
bool statPath(const char* path, PathStatus& out);
// The status of a file this process can open for reading, read from the
// opened file (one look, no second walk of the path). False when it cannot
// be opened for reading or is a folder.
bool statReadableFile(const char* path, PathStatus& out);

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// The entries of a folder without "." and "..", in the order the system
// gives them. False when the folder cannot be read.
bool listDirectory(const char* path, std::vector<DirectoryEntry>& out);

// Creates one folder (not its parents).
bool makeDirectory(const char* path);
// Removes a file (not a folder).
bool removeFile(const char* path);
// True when the path names a file (not a folder).
bool fileExists(const char* path);
// Removes an empty folder.
bool removeDirectory(const char* path);
// Moves or renames a file or folder; an existing target file is replaced.
bool movePath(const char* from, const char* to);
// Copies a file's bytes, replacing the target.
bool copyFile(const char* from, const char* to);
// Gives a file the length size, creating it when missing (rw-rw-rw- less
// the process's mask); an existing file keeps its bytes up to that length,
// and a longer length reads as zeros. False with lastErrorNumber() on
// failure: opened says whether the file could be opened for writing.
bool sizeFile(const char* path, uint64_t size, bool& opened);

// The folder for temporary files, without a trailing "/" ($TMPDIR or /tmp).
std::string temporaryDirectory();
// The process's working folder, read once by callers that keep their own.
std::string workingDirectory();

// The error number of the calling thread's last failed call.
int lastErrorNumber();
// True when the error number says the disk is full.
bool isDiskFullError(int errorNumber);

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
// Adds the owner's write bit to a regular file, refusing a symbolic link or
// anything that is not a regular file (checked on the opened file, so the
// path cannot be swapped between the check and the change).
bool makeRegularFileWritable(const char* path);
// Makes a file a program the user may run (rwxr-xr-x).
bool makeExecutable(const char* path);
// Sets access and modification time, in seconds since 1970-01-01 UTC.
bool setFileTime(const char* path, uint32_t seconds);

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
  // True when the path still names this open file (same device and inode):
  // false once the file was deleted, or replaced by another of that name.
  bool isNamedBy(const char* path) const;

 private:
  int fd_ = -1;
};

// A file written straight to the system with no buffer between: each write
// is one system call (more only when the system takes part of the bytes), so
// what was written is in the file even when the process dies right after.
// Not shared between threads without a lock of the caller's.
class DirectFile {
 public:
  DirectFile() = default;
  ~DirectFile();
  DirectFile(const DirectFile&) = delete;
  DirectFile& operator=(const DirectFile&) = delete;

  // Creates the file or empties an existing one, for writing (rw-rw-rw-
  // less the process's mask). Any file open before is closed first.
  bool create(const char* path);
  bool isOpen() const { return fd_ >= 0; }
  void close();
  // True when every byte reached the system; false with nothing open, or
  // on failure with lastErrorNumber().
  bool write(const void* data, size_t size);

 private:
  int fd_ = -1;
};

// True when the lock file exists and an open file holds the lock on its
// first byte (of this process or another).
bool lockFileHeld(const char* path);

// A buffered file of the C runtime. Open modes are those of fopen; a "t" in
// the mode selects text reading: every CR LF pair arrives as one LF, as the
// runtime of the system the data were made on did. Text writes pass bytes
// unchanged. Positions (tell, seek, size) count the bytes of the file.
// Not shared between threads without a lock of the caller's.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // Any file open before is closed first. Folders are refused (the system
  // opens them for reading, but they can't be read).
  bool open(const char* path, const char* mode);
  bool isOpen() const { return file_ != nullptr; }
  void close();

  // Bytes read (after line-end conversion in text mode).
  size_t read(void* buffer, size_t count);
  size_t write(const void* buffer, size_t count);
  int64_t tell();
  // origin 0 start, 1 current, 2 end; false for other origins or failure.
  bool seek(int64_t offset, int origin);
  // Reads up to count bytes at the offset, without line-end folding; the
  // bytes read (0 on error).
  size_t readAt(uint64_t offset, void* buffer, size_t count);
  // The file's length in bytes, -1 on failure; the position is unchanged.
  int64_t size();
  // Writes the bytes at the offset straight to the system (buffered writes
  // go first); the count written, fewer on failure with lastErrorNumber().
  // Threads with files of their own may write parts of one file at once.
  size_t writeAt(uint64_t offset, const void* buffer, size_t count);

 private:
  size_t readText(char* buffer, size_t count);
  void giveBuffer(int64_t blockSize, int64_t fileSize, bool readOnly);

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // the stream's buffer, freed after the stream
  bool text_ = false;
  bool writable_ = false;
};

}  // namespace platform
