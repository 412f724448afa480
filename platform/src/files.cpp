#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

bool statPath(const char* path, PathStatus& out) {
  if (path == nullptr) return false;
  struct stat info {};
  if (::stat(path, &info) != 0) return false;
  out.isDirectory = S_ISDIR(info.st_mode);
  out.size = out.isDirectory ? 0 : static_cast<uint64_t>(info.st_size);
  return true;
}

bool listDirectory(const char* path, std::vector<DirectoryEntry>& out) {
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

bool removeDirectory(const char* path) { return path != nullptr && ::rmdir(path) == 0; }

bool movePath(const char* from, const char* to) {
  return from != nullptr && to != nullptr && ::rename(from, to) == 0;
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
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
  }
  ::close(in);
  if (::close(out) != 0) ok = false;
  return ok;
}

std::string temporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  std::string result = (dir != nullptr && dir[0] == '/') ? dir : "/tmp";
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::string workingDirectory() {
  std::string buffer(4096, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

int lastErrorNumber() { return errno; }

File::~File() { close(); }

bool File::open(const char* path, const char* mode) {
  close();
  if (path == nullptr || mode == nullptr) return false;
  // The C runtime here knows no "t"; it is ours to honour on reads.
  std::string hostMode;
  text_ = false;
  writable_ = std::strpbrk(mode, "wa+") != nullptr;
  for (const char* c = mode; *c != '\0'; ++c) {
    if (*c == 't')
      text_ = true;
    else
      hostMode += *c;
  }
  hostMode += 'e';  // close on exec
  file_ = std::fopen(path, hostMode.c_str());
  return file_ != nullptr;
}

void File::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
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
  while (filled < count) {
    const size_t got = std::fread(buffer + filled, 1, count - filled, file_);
    if (got == 0) break;
    size_t out = filled;
    const size_t end = filled + got;
    for (size_t in = filled; in < end; ++in) {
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

int64_t File::tell() {
  if (file_ == nullptr) return -1;
  return static_cast<int64_t>(::ftello(file_));
}

bool File::seek(int64_t offset, int origin) {
  if (file_ == nullptr) return false;
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return false;
  return ::fseeko(file_, static_cast<off_t>(offset), whence[origin]) == 0;
}

int64_t File::size() {
  if (file_ == nullptr) return -1;
  if (writable_) std::fflush(file_);  // the length must count buffered writes
  struct stat info {};
  if (::fstat(::fileno(file_), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

}  // namespace platform
