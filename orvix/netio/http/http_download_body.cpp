// The body step of a transfer: where it is written, the writes, progress
// calls and the slow-transfer watchdog.
#include <algorithm>

#include "download_report.h"
#include "download_session.h"

namespace orvix::netio {
namespace {
constexpr size_t kLongestLocalPath = 4095;
constexpr double kSlowKilobytesPerSecond = 4.0;

// The file name at the end of a URL's path (the query cut off); empty when
// it is no plain name.
std::string UrlFileName(const std::string& url) {
  HttpUrl parts;
  if (!SplitHttpUrl(url, parts)) return {};
  std::string path = parts.path.substr(0, parts.path.find('?'));
  std::string name = path.substr(path.rfind('/') + 1);
  if (name == "." || name == ".." || name.find('\\') != std::string::npos) return {};
  return name;
}
}  // namespace

// A save path ending in "\\" names a folder: the file in it takes the name at
// the end of the caller's URL (never of a redirect's), when the caller left
// room for the whole path.
bool DownloadSession::composeLocalPath() {
  localPath_ = info_.savePath;
  if (localPath_.back() != '\\') return true;
  std::string name = UrlFileName(info_.url);
  if (name.empty()) return fail(kDownloadBadUrl, "Error:[GetFile]no file name in the URL\r\n");
  localPath_.back() = '/';
  localPath_ += name;
  if (localPath_.size() > kLongestLocalPath)
    return fail(kDownloadFileFailed, "Error:[GetFile]path too long\r\n");
  if (info_.savePathSize < localPath_.size() + 1) {
    info_.savePathSize = static_cast<uint32_t>(localPath_.size() + 1);
    return fail(kDownloadSavePathRoom, nullptr);
  }
  info_.savePath = localPath_;
  return true;
}

bool DownloadSession::getFile() {
  const uint64_t asked = (info_.flags & DLF_RANGE_START) != 0 ? info_.rangeStart : 0;
  const bool head = (info_.flags & DLF_HEAD) != 0;
  bool accepted = header_.status == 206 || (header_.status == 200 && asked == 0);
  // A part that starts elsewhere than asked would land at the wrong offset.
  if (header_.status == 206 && !head && header_.rangeFirst != asked) accepted = false;
  const size_t waiting = received_ - header_.headerLength;
  if (!accepted) {
    info_.error = kDownloadBadStatus;
    ReportDownload(
        "m_pDownloadFileInfo->dwHTTPStatusCode = %d, m_pDownloadFileInfo->dwResumePos=%llu \r\n",
        header_.status, static_cast<unsigned long long>(info_.rangeStart));
    ReportDownload("%.*s", static_cast<int>(std::min<size_t>(received_, 8000)), buffer_.data());
    if ((info_.flags & DLF_KEEP_ERROR_BODY) == 0 || waiting == 0) {
      lastError_ = 1;
      return false;
    }
    localPath_ = info_.errorFilePath;
    fileOffset_ = 0;
    return writeBody(header_.hasContentLength ? header_.contentLength : waiting);
  }
  if (!composeLocalPath()) return false;
  if (head) {
    answerReadWhole_ = true;
    return true;
  }
  if (!header_.hasContentLength)
    return fail(kDownloadReceiveFailed, "Error:[ConnectServer]no length\r\n");
  uint64_t expected = header_.contentLength;
  if ((info_.flags & DLF_RANGE_END) != 0 && info_.rangeEnd >= info_.rangeStart)
    expected = std::min(expected, info_.rangeEnd - info_.rangeStart + 1);
  fileOffset_ = header_.status == 206 ? asked : 0;
  if (expected == 0) {
    answerReadWhole_ = header_.contentLength == 0;
    return true;
  }
  return writeBody(expected);
}

// Writes expected body bytes from the waiting ones on; error 7 stays when
// this is the body of an unexpected answer.
bool DownloadSession::writeBody(uint64_t expected) {
  if (!file_.open(localPath_.c_str(), "r+b") && !file_.open(localPath_.c_str(), "w+b")) {
    ReportDownload("[GetFile]Error:create file: %s failed\r\n", localPath_.c_str());
    return fail(kDownloadFileFailed, nullptr);
  }
  fileOpened_ = true;
  progress_.kind = DownloadProgress::kChunkWritten;
  progress_.localPath = localPath_;
  progress_.resumePos = fileOffset_;
  progress_.fileSize = info_.fileSize;
  progress_.status = info_.status;
  size_t waiting = received_ - header_.headerLength;
  const char* body = buffer_.data() + header_.headerLength;
  uint64_t written = 0;
  for (;;) {
    const size_t take = static_cast<size_t>(std::min<uint64_t>(waiting, expected - written));
    if (take != 0 && !writeChunk(body, take)) return false;
    written += take;
    if (written >= expected) {
      // Reusable only when the answer ended exactly where we stopped reading.
      answerReadWhole_ = take == waiting && expected == header_.contentLength;
      return true;
    }
    const long n = receive(buffer_.data(), buffer_.size(), timeoutMs_);
    if (n <= 0) {
      ReportDownload("[GetFile]Error:Receive file: %s failed!\r\n", localPath_.c_str());
      return fail(kDownloadReceiveFailed, nullptr);
    }
    body = buffer_.data();
    waiting = static_cast<size_t>(n);
  }
}

bool DownloadSession::writeChunk(const char* data, size_t size) {
  const uint64_t offset = fileOffset_ + info_.downloaded;
  if (file_.writeAt(offset, data, size) != size) {
    const bool diskFull = platform::isDiskFullError(platform::lastErrorNumber());
    lastError_ = 1;
    ReportDownload("[CHTTPDownloadFile::GetFile]Can't write to file:%s!\r\n", localPath_.c_str());
    if (diskFull) NoticeDiskFull(info_.savePath.c_str());
    return fail(kDownloadFileFailed, nullptr);
  }
  info_.downloaded += size;
  const uint32_t now = DownloadNow();
  progress_.elapsedMs = now - createdMs_;
  progress_.chunkBytes = static_cast<uint32_t>(size);
  progress_.chunk = data;
  progress_.chunkOffset = offset;
  if (!callBack()) return fail(kDownloadStopped, nullptr);
  return watchSpeed(size, now);
}

// Bytes per millisecond (kilobytes per second) of the chunk since the one
// before; a slow stretch longer than the limit ends the transfer.
bool DownloadSession::watchSpeed(size_t chunkBytes, uint32_t now) {
  const uint32_t spent = now - lastChunkMs_;
  lastChunkMs_ = now;
  const double speed =
      spent == 0 ? kSlowKilobytesPerSecond : static_cast<double>(chunkBytes) / spent;
  if (speed >= kSlowKilobytesPerSecond) {
    slow_ = false;
    return true;
  }
  if (!slow_) {
    slow_ = true;
    slowSinceMs_ = now;
    return true;
  }
  if (now - slowSinceMs_ <= g_slowTransferLimitMs.load()) return true;
  ReportDownload("[CHTTPDownloadFile::GetFile]%s Too slow spd=%fKB/s!\r\n", localPath_.c_str(),
                 speed);
  lastError_ = platform::SocketFault;
  return fail(kDownloadTooSlow, nullptr);
}

}  // namespace orvix::netio
