#pragma once
// A zip archive being written (minizip): files go in one by one, deflated at
// level 9, named by their path without its first component.
namespace orvix::crash {

class CZLib {
 public:
  CZLib() = default;
  // Closes an open archive.
  virtual ~CZLib();
  CZLib(const CZLib&) = delete;
  CZLib& operator=(const CZLib&) = delete;

  // Creates a new archive at the path (replacing a file there); closes one
  // already open first. False when it cannot be created.
  bool open(const char* path);
  // Writes the archive's directory and closes it.
  void close();
  // Adds the file with its modification time (local time). Its entry name is
  // the text after the path's first "\" or "/"; a path without either is
  // refused. False when the file cannot be read or the entry written.
  bool addFile(const char* path);

 private:
  void* archive_ = nullptr;  // minizip's zipFile
};

}  // namespace orvix::crash
