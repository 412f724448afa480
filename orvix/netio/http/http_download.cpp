#include <algorithm>
#include <cstdio>
#include <vector>

#include "orvix/netio/download_hooks.h"
#include "orvix/netio/http_download.h"
#include "platform/debug_output.h"
#include "platform/files.h"

namespace orvix::netio {
namespace {
constexpr int kMaxRedirects = 5;
// Kept connections tried before a new one (a site keeps few).
constexpr int kMaxStaleConnections = 8;
constexpr uint32_t kDefaultTimeoutMs = 60000;
constexpr size_t kReceiveChunk = 1048576;

void Report(const char* format, const std::string& value) {
  char line[9000];
  std::snprintf(line, sizeof line, format, value.c_str());
  platform::debugOutput(line);
}

// Reads what is there within the time limit; 0 when the peer closed or
// nothing came, -1 on a socket error.
long ReceiveSome(platform::Socket socket, char* buffer, size_t size, uint32_t timeoutMs) {
  platform::SocketPoll poll{socket, true, false, false, false, false};
  if (platform::pollSockets(&poll, 1, static_cast<int>(timeoutMs)) != 1) return 0;
  return platform::receiveBytes(socket, buffer, size);
}

bool SendAll(platform::Socket socket, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    long n = platform::sendBytes(socket, text.data() + sent, text.size() - sent);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// One held connection: goes back clean only when its answer was read whole.
struct HeldConnection {
  ConnectionPool& pool;
  platform::Socket socket = platform::InvalidSocket;
  bool clean = false;
  void giveBack() {
    if (socket != platform::InvalidSocket) pool.release(socket, clean ? 0 : 1);
    socket = platform::InvalidSocket;
    clean = false;
  }
  ~HeldConnection() { giveBack(); }
};

uint32_t Fail(DownloadFileInfo& info, uint32_t error, const char* text) {
  platform::debugOutput(text);
  info.error = error;
  return error;
}

uint32_t Transfer(DownloadFileInfo& info, ConnectionPool& pool) {
  uint32_t timeoutMs = (info.flags & DLF_TIMEOUT) != 0 ? info.timeoutMs : kDefaultTimeoutMs;
  HeldConnection held{pool};
  std::string url = info.url;
  std::vector<char> buffer(kReceiveChunk);
  ResponseHeader header;
  size_t received = 0;
  for (int redirects = 0;; ++redirects) {
    HttpUrl parts;
    if (!SplitHttpUrl(url, parts)) {
      Report("Error:[ConnectServer]AnalyzeURL %s failed\r\n", url);
      info.error = kDownloadBadUrl;
      return info.error;
    }
    uint32_t address = ConnectionPool::resolve(parts.host.c_str());
    HeaderParse parse = HeaderParse::Incomplete;
    // A kept connection the server has closed meanwhile fails before any
    // answer arrives: the request goes again on another connection.
    for (int kept = 0;; ++kept) {
      bool reused = false;
      if (address != 0) held.socket = pool.require(address, parts.port, parts.host, &reused);
      if (held.socket == platform::InvalidSocket)
        return Fail(info, kDownloadNoConnection, "Error:[ConnectServer]Connect failed\r\n");
      bool sent = SendAll(held.socket, BuildRequest(parts, info));
      received = 0;
      long n = sent ? ReceiveSome(held.socket, buffer.data(), buffer.size(), timeoutMs) : 0;
      if ((!sent || n <= 0) && reused && kept < kMaxStaleConnections) {
        held.giveBack();
        continue;
      }
      if (!sent) return Fail(info, kDownloadNotSent, "Error:[ConnectServer]Request failed\r\n");
      while (n > 0) {
        received += static_cast<size_t>(n);
        parse = ParseResponseHeader(buffer.data(), received, header);
        if (parse != HeaderParse::Incomplete) break;
        n = ReceiveSome(held.socket, buffer.data() + received, buffer.size() - received, timeoutMs);
      }
      if (n <= 0) return Fail(info, kDownloadReceiveFailed, "Error:[ConnectServer]Receive request failed\r\n");
      break;
    }
    if (parse == HeaderParse::Bad) return Fail(info, kDownloadReceiveFailed, "Error:[ConnectServer]bad response header\r\n");
    info.status = static_cast<uint32_t>(header.status);
    if (header.status != 301 && header.status != 302) break;
    held.giveBack();
    // The new address chooses where we read from, never where we write.
    if (redirects + 1 >= kMaxRedirects || header.location.empty())
      return Fail(info, kDownloadBadStatus, "Error:[ConnectServer]too many redirects\r\n");
    url = header.location;
  }
  if (header.status == 404) return Fail(info, kDownloadNotFound, "Error:[ConnectServer] 404.\r\n");
  bool rangeFromElsewhere = (info.flags & DLF_RANGE_START) != 0 && info.rangeStart != 0;
  if (header.status != 206 && !(header.status == 200 && !rangeFromElsewhere))
    return Fail(info, kDownloadBadStatus, "Error:[ConnectServer]unexpected status\r\n");
  // A part that starts elsewhere than asked would land at the wrong offset.
  uint64_t asked = (info.flags & DLF_RANGE_START) != 0 ? info.rangeStart : 0;
  if (header.status == 206 && (info.flags & DLF_HEAD) == 0 && header.rangeFirst != asked)
    return Fail(info, kDownloadBadStatus, "Error:[ConnectServer]part starts elsewhere\r\n");
  info.fileSize = header.fileSize;
  info.lastModified = header.lastModified;
  if (header.lastModified < 0) return Fail(info, kDownloadReceiveFailed, "Error:[ConnectServer]stime is NULL\r\n");
  if ((info.flags & DLF_HEAD) != 0) {
    held.clean = true;
    return kDownloadOk;
  }
  if (!header.hasContentLength) return Fail(info, kDownloadReceiveFailed, "Error:[ConnectServer]no length\r\n");
  uint64_t expected = header.contentLength;
  if ((info.flags & DLF_RANGE_END) != 0 && info.rangeEnd >= info.rangeStart)
    expected = std::min(expected, info.rangeEnd - info.rangeStart + 1);
  if (expected == 0) {
    held.clean = header.contentLength == 0;
    return kDownloadOk;
  }
  platform::File file;
  if (!file.open(info.savePath.c_str(), "r+b") && !file.open(info.savePath.c_str(), "w+b"))
    return Fail(info, kDownloadFileFailed, "[GetFile]Error:create file failed\r\n");
  uint64_t offset = header.status == 206 ? asked : 0;
  if (!file.seek(static_cast<int64_t>(offset), 0)) return Fail(info, kDownloadFileFailed, "[GetFile]Error:seek failed\r\n");
  size_t waiting = received - header.headerLength;
  const char* body = buffer.data() + header.headerLength;
  size_t extra = 0;  // bytes beyond what we asked for, never written
  for (;;) {
    size_t take = static_cast<size_t>(std::min<uint64_t>(waiting, expected - info.downloaded));
    extra = waiting - take;
    if (take != 0 && file.write(body, take) != take) {
      info.error = kDownloadFileFailed;
      break;
    }
    info.downloaded += take;
    AddDownloadedBytes(take);
    if (info.downloaded >= expected) break;
    long n = ReceiveSome(held.socket, buffer.data(), buffer.size(), timeoutMs);
    if (n <= 0) {
      info.error = kDownloadReceiveFailed;
      break;
    }
    body = buffer.data();
    waiting = static_cast<size_t>(n);
  }
  // Reusable only when the answer ended exactly where we stopped reading.
  held.clean = info.error == kDownloadOk && expected == header.contentLength && extra == 0;
  file.close();
  if (info.error != kDownloadOk && (info.flags & DLF_DELETE_ON_FAIL) != 0) platform::removeFile(info.savePath.c_str());
  return info.error;
}

}  // namespace

uint32_t HTTPDownloadFile(DownloadFileInfo& info, ConnectionPool& pool) {
  info.error = kDownloadOk;
  info.downloaded = 0;
  info.status = 0;
  uint32_t result = Transfer(info, pool);
  if (result != kDownloadOk) Report("Error:[HTTPDownloadFile]download failed.URL: %s\r\n", info.url);
  return result;
}

}  // namespace orvix::netio
