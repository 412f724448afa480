#pragma once
// The interface of every file system of the virtual file system. Virtual
// paths are "/" separated and rooted at "/"; a "\" in a virtual path means
// "/". Operations that fill a (buffer, size) pair cut their text to size - 1
// bytes plus a terminating zero; with a null buffer they return the size
// needed (length + 1), with a buffer they return 0 unless said otherwise.
// Failures answer false, 0, -1 or null; nothing here throws.
#include <cstddef>
#include <cstdint>

namespace orvix::kernel {

class q5File;
class FileStream;

// Open-mode bits of Open and OpenStream.
enum : uint32_t {
  VFS_OPEN_READ = 2,
  VFS_OPEN_WRITE = 4,
  VFS_OPEN_APPEND = 8,
  VFS_OPEN_KEEP = 16,  // do not truncate on write ("NODESTROY" for scripts)
  VFS_OPEN_TEXT = 32,
};

// The open flags of the kernel's flat functions and the script bindings,
// whose bits 1, 2, 4, 8, 16 stand for read, write, append, keep and text.
constexpr uint32_t KernelModeToOpenFlags(uint32_t kernelMode) { return (kernelMode & 31u) << 1; }

// Kinds of file system (GetType) and the mount types of MountVFS.
enum : int32_t {
  VFS_TYPE_ABSTRACT = 0,
  VFS_TYPE_ROOT = 1,
  VFS_TYPE_PHYSICS = 2,  // mount: a folder of the operating system
  VFS_TYPE_ZIP = 3,      // mount: refused
  VFS_TYPE_BXP = 4,
  VFS_TYPE_ALIAS = 5,  // mount: another directory of the same tree
  VFS_TYPE_REMOTE = 6,
};

// Plain base for now: the object model re-bases it when it lands.
class q5VFS {
 public:
  virtual ~q5VFS() = default;

  virtual int32_t GetType() = 0;
  // Starts a search of a directory. *handle gets a positive handle (0 on
  // failure); returns the first entry's name (valid until the next call on
  // the handle) or null.
  virtual const char* FindFirst(const char* path, uint32_t* handle) = 0;
  // The next entry's name, null at the end.
  virtual const char* FindNext(uint32_t handle) = 0;
  virtual void FindClose(uint32_t handle) = 0;
  virtual bool IsFileExist(const char* path) = 0;
  virtual bool IsDirectory(const char* path) = 0;
  virtual bool IsEmpty(const char* path) = 0;
  virtual bool CreateDirectory(const char* path) = 0;
  // Creates every missing directory along the path.
  virtual bool ForceCreateDir(const char* path) = 0;
  virtual bool Delete(const char* path) = 0;
  // Removes a directory with what is below it; the number of entries removed.
  virtual uint32_t DeleteTree(const char* path) = 0;
  virtual bool Rename(const char* path, const char* newName) = 0;
  virtual bool Copy(const char* source, const char* target) = 0;
  virtual bool DeepCopy(const char* source, const char* target, bool recursive) = 0;
  virtual uint32_t GetTempDir(char* buffer, uint32_t size) = 0;
  virtual uint32_t GetTempFileName(char* buffer, uint32_t size) = 0;
  virtual uint32_t GetCurrentDirectory(char* buffer, uint32_t size) = 0;
  virtual bool SetCurrentDirectory(const char* path) = 0;
  virtual uint32_t GetFullPath(const char* path, char* buffer, uint32_t size) = 0;
  virtual bool IsAbsolutePath(const char* path) = 0;
  virtual bool IsParentOf(const char* parent, const char* child) = 0;
  // The handle goes back to Close of the same file system; null on failure.
  virtual q5File* Open(const char* path, uint32_t mode) = 0;
  virtual void Close(q5File* file) = 0;
  // The stream goes back to CloseStream; null on failure. It bears the
  // names its file system gives it.
  FileStream* OpenStream(const char* path, uint32_t mode, int32_t priority, bool asynchronous) {
    return OpenNamedStream(path, mode, priority, asynchronous, nullptr, nullptr);
  }
  // OpenStream whose stream bears the given name and virtual folder (each
  // when not null) from its creation on, before its load is queued: a root
  // names the streams of the file systems mounted in it by the caller's
  // path, and renaming a stream later would wait for its running load.
  virtual FileStream* OpenNamedStream(const char* path, uint32_t mode, int32_t priority,
                                      bool asynchronous, const char* name,
                                      const char* vfsDirectory) = 0;
  virtual bool LoadStream(FileStream* stream) = 0;
  virtual void CloseStream(FileStream* stream) = 0;
  virtual bool NeedsDownload(FileStream* stream) = 0;
  virtual uint32_t Read(q5File* file, void* buffer, uint32_t count) = 0;
  virtual uint32_t Write(q5File* file, const void* buffer, uint32_t count) = 0;
  virtual int32_t Tell(q5File* file) = 0;
  // origin 0 start, 1 current, 2 end.
  virtual void Seek(q5File* file, int32_t offset, int32_t origin) = 0;
  virtual int32_t GetSize(q5File* file) = 0;
  virtual bool IsFileOpen(const char* path) = 0;
  virtual uint32_t GetOpenFileCount() = 0;
  virtual uint32_t GetFileDir(const char* path, char* buffer, uint32_t size) = 0;
  virtual uint32_t GetFileName(const char* path, char* buffer, uint32_t size) = 0;
  virtual uint32_t ComposePath(const char* directory, const char* name, char* buffer,
                               uint32_t size) = 0;
  virtual bool MountVFS(const char* path, int32_t type, const char* argument) = 0;
  virtual bool UnmountVFS(const char* path) = 0;
  // Length of the real path written (0 when there is none or it does not fit).
  virtual uint32_t MountedPathToReal(const char* path, char* buffer, uint32_t size) = 0;
  virtual uint32_t RealPathToMounted(const char* realPath, char* buffer, uint32_t size) = 0;
  virtual void Refresh() = 0;
  virtual bool IsDriveRoot(const char* path) = 0;
};

// Copies text into a caller's buffer by the buffer convention above: null
// buffer -> length + 1; otherwise cut to size - 1 plus the zero, result 0.
uint32_t CopyToBuffer(const char* text, size_t length, char* buffer, uint32_t size);

}  // namespace orvix::kernel
