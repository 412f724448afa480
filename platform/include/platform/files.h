#pragma once
// Files and folders of the host system. Paths are the host's own ("/"
// separated); callers resolve names, cases and working folders before they
// come here. Every function reports failure by its result and never throws.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

struct PathStatus {
  bool isDirectory = false;
  uint64_t size = 0;  // bytes of a file; 0 for a folder
};

// False when the path cannot be examined (missing, no permission).
bool statPath(const char* path, PathStatus& out);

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
// Removes an empty folder.
bool removeDirectory(const char* path);
// Moves or renames a file or folder; an existing target file is replaced.
bool movePath(const char* from, const char* to);
// Copies a file's bytes, replacing the target.
bool copyFile(const char* from, const char* to);

// The folder for temporary files, without a trailing "/" ($TMPDIR or /tmp).
std::string temporaryDirectory();
// The process's working folder, read once by callers that keep their own.
std::string workingDirectory();

// The error number of the calling thread's last failed call.
int lastErrorNumber();

// A buffered file of the C runtime. Open modes are those of fopen; a "t" in
// the mode selects text reading: every CR LF pair arrives as one LF, as the
// runtime of the system the data were made on did. Text writes pass bytes
// unchanged. Positions (tell, seek, size) count the bytes of the file.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool open(const char* path, const char* mode);
  bool isOpen() const { return file_ != nullptr; }
  void close();

  // Bytes read (after line-end conversion in text mode).
  size_t read(void* buffer, size_t count);
  size_t write(const void* buffer, size_t count);
  int64_t tell();
  // origin 0 start, 1 current, 2 end; false for other origins or failure.
  bool seek(int64_t offset, int origin);
  // The file's length in bytes, -1 on failure; the position is unchanged.
  int64_t size();

 private:
  size_t readText(char* buffer, size_t count);

  std::FILE* file_ = nullptr;
  bool text_ = false;
  bool writable_ = false;
};

}  // namespace platform
