/*
 * Wraps POSIX and stdio calls for querying, changing, reading, writing and locking files. File
 * goes through a buffered stream and can fold CR LF on reads, DirectFile writes straight to a
 * descriptor, and LockFile holds an advisory lock on one byte. Each of the three owns its handle,
 * closing it in the destructor and before opening another. Failures come back as false, zero or
 * -1; where the system's errno explains one, it has to be read before another call changes it.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// Writes every byte, going on after short writes and interruptions.
bool writeAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    // A return of zero counts as failure too, so the loop cannot spin without progress.
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

bool statPath(const char* path, PathStatus& out) {
  if (path == nullptr) return false;
  struct stat info {};
  // Links are followed: a link reports its target, and a dangling one fails.
  if (::stat(path, &info) != 0) return false;
  out.isDirectory = S_ISDIR(info.st_mode);
  out.size = out.isDirectory ? 0 : static_cast<uint64_t>(info.st_size);
  out.modifiedTime = static_cast<uint64_t>(info.st_mtime);
  return true;
}

bool statReadableFile(const char* path, PathStatus& out) {
  if (path == nullptr) return false;
  // Opening proves that the caller may read the file, which a plain stat would not. The fstat then
  // describes that same file even if the path is renamed meanwhile.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool looked = ::fstat(fd, &info) == 0;
  ::close(fd);
  if (!looked || S_ISDIR(info.st_mode)) return false;
  out.isDirectory = false;
  out.size = static_cast<uint64_t>(info.st_size);
  out.modifiedTime = static_cast<uint64_t>(info.st_mtime);
  return true;
}

bool listDirectory(const char* path, std::vector<DirectoryEntry>& out) {
  // Cleared before any check, so a failed call leaves an empty list and not the previous one.
  out.clear();
  if (path == nullptr) return false;
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return false;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    DirectoryEntry item;
    item.name = entry->d_name;
    if (entry->d_type == DT_DIR) {
      item.isDirectory = true;
    } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      // Some file systems give no type, and a link's type says nothing of its target. With flags 0
      // fstatat follows the link, so a link to a folder counts as a folder and a dangling one as a
      // plain entry.
      struct stat info {};
      item.isDirectory = ::fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    out.push_back(std::move(item));
  }
  ::closedir(dir);
  return true;
}

bool makeDirectory(const char* path) { return path != nullptr && ::mkdir(path, 0777) == 0; }

bool removeFile(const char* path) { return path != nullptr && ::unlink(path) == 0; }

bool fileExists(const char* path) {
  PathStatus status;
  return statPath(path, status) && !status.isDirectory;
}

bool removeDirectory(const char* path) { return path != nullptr && ::rmdir(path) == 0; }

// An existing file at the target is replaced in one step. The rename fails across file systems, as
// nothing is copied.
bool movePath(const char* from, const char* to) {
  return from != nullptr && to != nullptr && ::rename(from, to) == 0;
}

// The opened flag tells a failed open from a failed resize. Without O_TRUNC the content up to the
// new size stays, and any growth reads as zeros.
bool sizeFile(const char* path, uint64_t size, bool& opened) {
  opened = false;
  if (path == nullptr) {
    errno = EINVAL;
    return false;
  }
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  opened = true;
  const bool sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  // Saved because close may overwrite the errno that explains a failed ftruncate.
  const int error = errno;
  ::close(fd);
  errno = error;
  return sized;
}

bool copyFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  const int in = ::open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  if (::fstat(in, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(in);
    return false;
  }
  // The target is emptied here, so a failure further on leaves a partial copy behind.
  const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (!writeAll(out, buffer, static_cast<size_t>(got))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // Some file systems report a failed write only at close, so its result decides too.
  if (::close(out) != 0) ok = false;
  return ok;
}

std::string temporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  // A relative or empty TMPDIR is ignored. Trailing slashes go but a lone one stays: "/var/tmp//"
  // becomes "/var/tmp".
  std::string result = (dir != nullptr && dir[0] == '/') ? dir : "/tmp";
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::string workingDirectory() {
  std::string buffer(4096, '\0');
  // A path that does not fit the buffer with its terminator fails as well and gives the root.
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

int lastErrorNumber() { return errno; }

bool isDiskFullError(int errorNumber) { return errorNumber == ENOSPC; }

File::~File() { close(); }

// The buffer travels with the stream: its heap block keeps its address, so the pointer given to
// setvbuf stays good. The source is left closed.
File::File(File&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      buffer_(std::move(other.buffer_)),
      text_(other.text_),
      writable_(other.writable_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The old stream must be closed while its buffer still exists, since closing flushes through
    // it.
    close();
    file_ = std::exchange(other.file_, nullptr);
    buffer_ = std::move(other.buffer_);
    text_ = other.text_;
    writable_ = other.writable_;
  }
  return *this;
}

bool File::open(const char* path, const char* mode) {
  close();
  if (path == nullptr || mode == nullptr) return false;
  // The C runtime here knows no "t"; it is ours to honour on reads.
  std::string hostMode;
  text_ = false;
  // Any of the three letters allows writing, so "r+b" is writable and "rb" is not.
  writable_ = std::strpbrk(mode, "wa+") != nullptr;
  for (const char* c = mode; *c != '\0'; ++c) {
    if (*c == 't')
      text_ = true;
    else
      hostMode += *c;
  }
  hostMode += 'e';  // close on exec
  file_ = std::fopen(path, hostMode.c_str());
  if (file_ == nullptr) return false;
  struct stat info {};
  // The runtime can open a folder for reading, so it is turned away here. The errno is set after
  // close, which could change it.
  if (::fstat(::fileno(file_), &info) != 0 || S_ISDIR(info.st_mode)) {
    close();
    errno = EISDIR;
    return false;
  }
  // Must come before any read or write, as setvbuf is valid only then. Pipes and devices keep the
  // runtime's own buffer.
  if (S_ISREG(info.st_mode)) giveBuffer(info.st_blksize, info.st_size, !writable_);
  return true;
}

// The stream's buffer, handed over now (the runtime would otherwise examine
// the file once more on the first read or write). Its size is the runtime's
// own choice, the file system's block at most BUFSIZ; a small file (under
// 64 KiB) opened only for reading gets room for all of it and one byte more,
// so that reading it whole takes one system call. Large files keep the small
// buffer: their reads jump about (packs), and each jump refills it.
void File::giveBuffer(int64_t blockSize, int64_t fileSize, bool readOnly) {
  constexpr int64_t kMaxReadBuffer = 64 * 1024;
  const int64_t block = blockSize > 0 && blockSize < BUFSIZ ? blockSize : BUFSIZ;
  int64_t size = block;
  // With a block of 4096, a file of 10000 bytes gets 12288. One of exactly 8192 also gets 12288,
  // which leaves room to see the end in the same call. A file shorter than a block already fits.
  if (readOnly && fileSize >= block && fileSize < kMaxReadBuffer)
    size = (fileSize + block) / block * block;
  buffer_ = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size));
  if (std::setvbuf(file_, buffer_.get(), _IOFBF, static_cast<size_t>(size)) != 0) buffer_.reset();
}

void File::close() {
  if (file_ != nullptr) std::fclose(file_);  // flushes through the buffer first
  file_ = nullptr;
  buffer_.reset();
}

size_t File::read(void* buffer, size_t count) {
  if (file_ == nullptr || buffer == nullptr || count == 0) return 0;
  if (!text_) return std::fread(buffer, 1, count, file_);
  return readText(static_cast<char*>(buffer), count);
}

// Reads raw bytes into the caller's buffer and folds CR LF pairs in place;
// a CR at the end of a chunk looks at the next byte of the file.
size_t File::readText(char* buffer, size_t count) {
  size_t filled = 0;
  // Folding frees room, and the next pass fills it: asked for 4 bytes, "a\r\nb" folds to 3 and one
  // more is read. A short result therefore means the end or an error, as with fread.
  while (filled < count) {
    const size_t got = std::fread(buffer + filled, 1, count - filled, file_);
    if (got == 0) break;
    const size_t end = filled + got;
    // Bytes before the first CR stay where they are.
    const void* cr = std::memchr(buffer + filled, '\r', got);
    if (cr == nullptr) {
      filled = end;
      continue;
    }
    size_t out = static_cast<size_t>(static_cast<const char*>(cr) - buffer);
    // The write index never passes the read index, so folding in place loses nothing. Only a CR
    // right before an LF is dropped: "\r\r\n" becomes "\r\n".
    for (size_t in = out; in < end; ++in) {
      const char c = buffer[in];
      if (c == '\r') {
        if (in + 1 < end) {
          if (buffer[in + 1] == '\n') continue;  // the LF is kept
        } else {
          const int next = std::fgetc(file_);
          if (next == '\n') {
            buffer[out++] = '\n';
            continue;
          }
          // A lone CR is kept, and the byte after it goes back for the next read.
          if (next != EOF) std::ungetc(next, file_);
        }
      }
      buffer[out++] = c;
    }
    filled = out;
  }
  return filled;
}

size_t File::write(const void* buffer, size_t count) {
  if (file_ == nullptr || buffer == nullptr || count == 0) return 0;
  return std::fwrite(buffer, 1, count, file_);
}

// Counts raw bytes of the file, so in text mode it can move further than the number of bytes read
// returned.
int64_t File::tell() {
  if (file_ == nullptr) return -1;
  return static_cast<int64_t>(::ftello(file_));
}

bool File::seek(int64_t offset, int origin) {
  if (file_ == nullptr) return false;
  // Origins 0, 1 and 2 mean the start, the current position and the end.
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return false;
  return ::fseeko(file_, static_cast<off_t>(offset), whence[origin]) == 0;
}

// Reads raw bytes even in text mode and leaves the stream's position after them.
size_t File::readAt(uint64_t offset, void* buffer, size_t count) {
  if (file_ == nullptr || buffer == nullptr || count == 0) return 0;
  // A larger offset would turn negative in the signed off_t.
  if (offset > static_cast<uint64_t>(INT64_MAX)) return 0;
  if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
  return std::fread(buffer, 1, count, file_);
}

size_t File::writeAt(uint64_t offset, const void* buffer, size_t count) {
  if (file_ == nullptr || buffer == nullptr || offset > static_cast<uint64_t>(INT64_MAX)) return 0;
  // Earlier buffered writes must reach the file first, or a later flush could lay them over these
  // bytes.
  if (std::fflush(file_) != 0) return 0;
  const int fd = ::fileno(file_);
  const char* bytes = static_cast<const char*>(buffer);
  size_t written = 0;
  while (written < count) {
    // The position is passed with the call, so the descriptor's own offset does not move.
    const ssize_t n =
        ::pwrite(fd, bytes + written, count - written, static_cast<off_t>(offset + written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  return written;
}

int64_t File::size() {
  if (file_ == nullptr) return -1;
  if (writable_) std::fflush(file_);  // the length must count buffered writes
  struct stat info {};
  if (::fstat(::fileno(file_), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool readWholeFile(const char* path, std::vector<uint8_t>& out, uint64_t maxSize) {
  File file;
  if (!file.open(path, "rb")) return false;
  const int64_t size = file.size();
  // Checked before the resize, so an oversized file costs no memory and leaves out untouched. A
  // short read below returns false with out already resized.
  if (size < 0 || static_cast<uint64_t>(size) > maxSize) return false;
  out.resize(static_cast<size_t>(size));
  if (size == 0) return true;
  return file.readAt(0, out.data(), out.size()) == out.size();
}

bool writeWholeFile(const char* path, const void* data, size_t size) {
  File file;
  if (!file.open(path, "wb")) return false;
  // A size of zero needs no data pointer and leaves an empty file.
  return size == 0 || (data != nullptr && file.write(data, size) == size);
}

bool makeParentDirs(const char* path) {
  if (path == nullptr) return false;
  std::string text(path);
  const size_t last = text.find_last_of('/');
  if (last == std::string::npos || last == 0) return true;
  // Creates each folder up to the last slash: for "a/b/c.txt" the last slash is at 3, so "a" and
  // then "a/b" are made. Starting at 1 skips a leading slash, which would give an empty name.
  for (size_t at = 1; at <= last; ++at) {
    if (at != last && text[at] != '/') continue;
    const std::string folder = text.substr(0, at);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what a plain file in the way gives, so the last folder is looked at once more.
  struct stat info {};
  return ::stat(text.substr(0, last).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeExecutable(const char* path) { return path != nullptr && ::chmod(path, 0755) == 0; }

bool makeWritable(const char* path) {
  struct stat info {};
  if (path == nullptr || ::stat(path, &info) != 0) return false;
  // The mask keeps the permission and special bits and drops the file type: 0444 becomes 0644.
  return ::chmod(path, (info.st_mode & 07777) | S_IWUSR) == 0;
}

bool makeRegularFileWritable(const char* path) {
  if (path == nullptr) return false;
  // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps a FIFO from
  // stalling the open. Checking and changing through one descriptor means both touch the same
  // file.
  const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool ok =
      ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      ((info.st_mode & S_IWUSR) != 0 || ::fchmod(fd, (info.st_mode & 07777) | S_IWUSR) == 0);
  ::close(fd);
  return ok;
}

bool setFileTime(const char* path, uint32_t seconds) {
  if (path == nullptr) return false;
  // The first entry is the access time, the second the modification time; both get the same whole
  // second.
  timeval times[2]{};
  times[0].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_sec = static_cast<time_t>(seconds);
  return ::utimes(path, times) == 0;
}

namespace {

// A lock may reach past the end of a file, so byte 0 works on an empty one. Zeroing the struct
// matters: open file description locks require l_pid to be 0.
struct flock firstByte(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return lock;
}

}  // namespace

DirectFile::~DirectFile() { close(); }

bool DirectFile::create(const char* path) {
  close();
  if (path == nullptr) return false;
  fd_ = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

void DirectFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// False can mean that part of the data was written. A size of zero succeeds on an open file.
bool DirectFile::write(const void* data, size_t size) {
  return fd_ >= 0 && writeAll(fd_, static_cast<const char*>(data), size);
}

LockFile::~LockFile() { close(); }

// Takes no lock; tryLock does that. The error receives the errno value of a failed open, or 0.
bool LockFile::open(const char* path, int& error) {
  close();
  error = 0;
  if (path == nullptr) {
    error = EINVAL;
    return false;
  }
  fd_ = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) error = errno;
  return fd_ >= 0;
}

bool LockFile::tryLock() {
  if (fd_ < 0) return false;
  struct flock lock = firstByte(F_WRLCK);
  // The lock belongs to this open of the file and not to the process, so a second open in the same
  // process conflicts with it. The call never waits; false covers both a lock held elsewhere and
  // an error.
  return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

void LockFile::unlock() {
  if (fd_ < 0) return;
  struct flock lock = firstByte(F_UNLCK);
  ::fcntl(fd_, F_OFD_SETLK, &lock);
}

void LockFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Compares device and inode, so it turns false once the path is deleted or names a new file. A
// lock held here would then not stop those who open the path afresh.
bool LockFile::isNamedBy(const char* path) const {
  if (fd_ < 0 || path == nullptr) return false;
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd_, &opened) != 0 || ::stat(path, &named) != 0) return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool lockFileHeld(const char* path) {
  if (path == nullptr) return false;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock = firstByte(F_WRLCK);
  // The kernel only tests whether a write lock would fit and sets F_UNLCK when nothing stands in
  // the way. A lock held by the caller's own LockFile counts as held, as this is a separate open.
  // The answer can be out of date on return.
  const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace platform
