// The local side of whole-file downloads: the comparison of a local copy
// with the server's facts, the folders of a local name, and putting a
// verified file in place (unpacked, for executables and libraries).
#include "local_file.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "download_report.h"
#include "orvix/kernel/vfs/cfh_container.h"
#include "orvix/kernel/vfs/remote_entry.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"

namespace orvix::netio {
namespace {
// "exe" or "dll" after the name's last ".", in any case.
bool IsPackedProgram(const char* localName) {
  const char* dot = std::strrchr(localName, '.');
  if (dot == nullptr || std::strlen(dot + 1) != 3) return false;
  return strcasecmp(dot + 1, "exe") == 0 || strcasecmp(dot + 1, "dll") == 0;
}

// The container's unpacked bytes go back into temp, which then replaces the
// name: a program that is running keeps its old file until it ends.
bool UnpackInPlace(const char* temp, const char* localName) {
  uint8_t* unpacked = nullptr;
  const uint32_t length = kernel::CfhLoadFile(temp, false, &unpacked);
  kernel::CfhBuffer owner(unpacked);
  if (unpacked == nullptr) {
    ReportDownload("Error:[HttpDownloadFile]File Error.Can't unpack %s\r\n", localName);
    return false;
  }
  platform::File file;
  if (!file.open(temp, "wb")) {
    ReportDownload("Error:[HttpDownloadFile]File Error.Can't CreateFile %s, ErrorCode=%d \r\n",
                   localName, platform::lastErrorNumber());
    return false;
  }
  if (file.writeAt(0, unpacked, length) != length) {
    const bool diskFull = platform::isDiskFullError(platform::lastErrorNumber());
    ReportDownload("Error:[HttpDownloadFile]File Error.Can't write %s\r\n", localName);
    if (diskFull) NoticeDiskFull(localName);
    return false;
  }
  return true;
}
}  // namespace

bool LocalFileDiffers(const char* localName, int64_t time, uint32_t size, uint32_t* sizeOut) {
  if (sizeOut != nullptr) *sizeOut = 0;
  if (localName == nullptr) return true;
  // A copy counts only when it can be read; its status comes from the same
  // open.
  platform::PathStatus copy;
  const bool readable = platform::statReadableFile(localName, copy);
  return kernel::LocalStatusDiffers(readable ? &copy : nullptr, static_cast<uint64_t>(time), size,
                                    sizeOut);
}

bool CreatePathDir(const char* filePath) {
  if (filePath == nullptr) return false;
  const std::string path = filePath;
  const size_t folderEnd = path.rfind('/');
  if (folderEnd == std::string::npos) return true;
  // Most downloads go into a folder that is there already: one look at it
  // saves walking the path.
  platform::PathStatus parent{};
  if (folderEnd > 0 && platform::statPath(path.substr(0, folderEnd).c_str(), parent) &&
      parent.isDirectory)
    return true;
  for (size_t cut = path.find('/', 1); cut != std::string::npos && cut <= folderEnd;
       cut = path.find('/', cut + 1)) {
    const std::string folder = path.substr(0, cut);
    platform::PathStatus status{};
    if (platform::statPath(folder.c_str(), status) && status.isDirectory) continue;
    if (!platform::makeDirectory(folder.c_str())) {
      ReportDownload("[CreatePathDir]%s\r\n", folder.c_str());
      return false;
    }
  }
  return true;
}

bool PlaceDownloadedFile(const char* temp, const char* localName) {
  const bool program = IsPackedProgram(localName);
  if (program && !UnpackInPlace(temp, localName)) {
    platform::removeFile(temp);
    return false;
  }
  if (!platform::movePath(temp, localName)) {
    ReportDownload("Error:[HttpDownloadFile]File Error.Can't move to %s\r\n", localName);
    if (program) platform::removeFile(temp);
    return false;
  }
  return true;
}

}  // namespace orvix::netio
