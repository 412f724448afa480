// The report archive over minizip.
#include "orvix/crash/czlib.h"

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include "orvix/kernel/logger.h"
#include "platform/clock.h"

namespace orvix::crash {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file's modification time in local time, as the zip entry's date.
zip_fileinfo entryInfo(const char* path) {
  zip_fileinfo info{};
  std::error_code failed;
  const auto written = std::filesystem::last_write_time(path, failed);
  if (failed) return info;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::file_clock::to_sys(written).time_since_epoch());
  std::tm local{};
  if (!platform::localTime(seconds.count(), local)) return info;
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  return info;
}

}  // namespace

CZLib::~CZLib() { close(); }

bool CZLib::open(const char* path) {
  close();
  if (path == nullptr) return false;
  archive_ = zipOpen(path, APPEND_STATUS_CREATE);
  return archive_ != nullptr;
}

void CZLib::close() {
  if (archive_ == nullptr) return;
  zipClose(static_cast<zipFile>(archive_), nullptr);
  archive_ = nullptr;
}

bool CZLib::addFile(const char* path) {
  if (archive_ == nullptr || path == nullptr) return false;
  const char* separator = std::strpbrk(path, "\\/");
  if (separator == nullptr || separator[1] == '\0') {
    kernel::LogError("[CZLib::addFile] No entry name in <%s>.\r\n", path);
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) return false;
  const zip_fileinfo info = entryInfo(path);
  auto* archive = static_cast<zipFile>(archive_);
  if (zipOpenNewFileInZip(archive, separator + 1, &info, nullptr, 0, nullptr, 0, nullptr,
                          Z_DEFLATED, 9) != ZIP_OK)
    return false;
  char block[4096];
  bool written = true;
  for (size_t count; written && (count = std::fread(block, 1, sizeof block, file.get())) > 0;)
    written = zipWriteInFileInZip(archive, block, static_cast<unsigned>(count)) == ZIP_OK;
  written = std::ferror(file.get()) == 0 && written;
  return zipCloseFileInZip(archive) == ZIP_OK && written;
}

}  // namespace orvix::crash
