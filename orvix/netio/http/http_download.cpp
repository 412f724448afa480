// HTTPDownloadFile: the record's checks, then the connection step of a
// transfer (request, redirects, response header).
#include <algorithm>
#include <cstdint>

#include "download_report.h"
#include "download_session.h"
#include "orvix/netio/address_secrets.h"
#include "platform/clock.h"

namespace orvix::netio {
namespace {
constexpr int kMaxRedirects = 5;
// Kept connections tried before a new one (a site keeps few).
constexpr int kMaxStaleConnections = 8;
constexpr uint32_t kDefaultTimeoutMs = 60000;
constexpr size_t kReceiveBuffer = 1048576;

// The message of the first fault of the record, null when it is sound.
const char* RecordFault(const DownloadFileInfo& info) {
  if (info.cbSize != sizeof(DownloadFileInfo))
    return "Error:[HTTPDownloadFile]lpDownloadFileInfo->cbSize error\r\n";
  if (info.url.empty() || info.savePath.empty())
    return "Error:[HTTPDownloadFile]!lpDownloadFileInfo->lpszFileURL || "
           "!lpDownloadFileInfo->lpszFileSavePath\r\n";
  if ((info.flags & DLF_KEEP_ERROR_BODY) != 0 && info.errorFilePath.empty())
    return "Error:[HTTPDownloadFile]flag error\r\n";
  if ((info.flags & DLF_CALLBACK) != 0 && info.callback == nullptr)
    return "Error:[HTTPDownloadFile]callback error\r\n";
  if ((info.flags & DLF_RANGE_START) != 0 && (info.flags & DLF_RANGE_END) != 0 &&
      info.rangeStart > info.rangeEnd)
    return "Error:[HTTPDownloadFile]pos error\r\n";
  if (info.reserved != nullptr) return "Error:[HTTPDownloadFile]no lpReserved\r\n";
  return nullptr;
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
}  // namespace

uint32_t HTTPDownloadFile(DownloadFileInfo* info, ConnectionPool& pool) {
  if (info == nullptr) {
    ReportDownload("Error:[HTTPDownloadFile]lpDownloadFileInfo is null\r\n");
    return kDownloadRefused;
  }
  return HTTPDownloadFile(*info, pool);
}

uint32_t HTTPDownloadFile(DownloadFileInfo& info, ConnectionPool& pool) {
  info.error = kDownloadUnchecked;
  if (const char* fault = RecordFault(info)) {
    ReportDownload("%s", fault);
    return kDownloadRefused;
  }
  info.error = kDownloadOk;
  info.status = 0;
  {
    DownloadSession session(info, pool);
    if (!session.connectServer())
      ReportDownload("Error:[HTTPDownloadFile]dlf.ConnectServer error.URL: %s\r\n",
                     HideAddressSecrets(info.url).c_str());
    else if (!session.getFile())
      ReportDownload("Error:[HTTPDownloadFile]dlf.GetFile error.URL: %s\r\n",
                     HideAddressSecrets(info.url).c_str());
  }
  return info.error;
}

DownloadSession::DownloadSession(DownloadFileInfo& info, ConnectionPool& pool)
    : info_(info),
      pool_(pool),
      url_(info.url),
      buffer_(kReceiveBuffer),
      timeoutMs_((info.flags & DLF_TIMEOUT) != 0 ? info.timeoutMs : kDefaultTimeoutMs),
      createdMs_(DownloadNow()),
      lastChunkMs_(createdMs_) {
  info_.downloaded = 0;
  progress_.userData = info.userData;
}

DownloadSession::~DownloadSession() {
  if (fileOpened_) {
    file_.close();
    if (info_.error != kDownloadOk && (info_.flags & DLF_DELETE_ON_FAIL) != 0 &&
        (info_.flags & DLF_KEEP_ERROR_BODY) == 0)
      platform::removeFile(localPath_.c_str());
  }
  if (socket_ == platform::InvalidSocket) return;
  // Kept only when the answer ended exactly where we stopped reading.
  const bool clean = lastError_ == 0 && answerReadWhole_ && !header_.connectionClose;
  pool_.release(socket_, clean ? 0 : 1);
}

bool DownloadSession::fail(uint32_t error, const char* message) {
  if (message != nullptr) ReportDownload("%s", message);
  info_.error = error;
  return false;
}

bool DownloadSession::callBack() {
  if ((info_.flags & DLF_CALLBACK) == 0 || info_.callback(&progress_) != 0) return true;
  lastError_ = 1;  // the answer is left unread
  return false;
}

long DownloadSession::receive(char* buffer, size_t size, uint32_t waitMs) {
  const uint32_t began = platform::monotonicMilliseconds();
  timedOut_ = false;
  // A wait cut short (by a signal) goes on for the rest of its time.
  for (;;) {
    platform::SocketPoll poll{socket_, true, false, false, false, false};
    const uint32_t spent = platform::monotonicMilliseconds() - began;
    const uint32_t left = std::min<uint32_t>(spent >= waitMs ? 0 : waitMs - spent, INT32_MAX);
    const int ready = platform::pollSockets(&poll, 1, static_cast<int>(left));
    if (ready > 0) break;
    if (ready < 0) {
      lastError_ = static_cast<uint32_t>(platform::lastSocketError());
      ReportDownload("[CHTTPDownloadFile::Receive]select error=%d, socket=%d\r\n",
                     static_cast<int>(lastError_), socket_);
      return -1;
    }
    if (platform::monotonicMilliseconds() - began >= waitMs) {
      lastError_ = platform::SocketTimedOut;
      timedOut_ = true;
      ReportDownload("[CHTTPDownloadFile::Receive]select timeout=%d, socket=%d\r\n",
                     static_cast<int>(platform::monotonicMilliseconds() - began), socket_);
      return 0;
    }
  }
  const long n = platform::receiveBytes(socket_, buffer, size);
  if (n < 0) {
    lastError_ = static_cast<uint32_t>(platform::lastSocketError());
    ReportDownload("[CHTTPDownloadFile::Receive]recv error=%d, socket=%d\r\n",
                   static_cast<int>(lastError_), socket_);
  } else if (n == 0) {
    lastError_ = platform::SocketTimedOut;
    ReportDownload("[CHTTPDownloadFile::Receive]recv_ size=0, time=%d, socket=%d\r\n",
                   static_cast<int>(platform::monotonicMilliseconds() - began), socket_);
  }
  return n;
}

bool DownloadSession::requestHeader(const HttpUrl& parts, uint32_t address, HeaderParse& parse) {
  for (int kept = 0;; ++kept) {
    bool reused = false;
    lastError_ = 0;
    socket_ = pool_.require(address, parts.port, parts.host, &reused);
    if (socket_ == platform::InvalidSocket) {
      ReportDownload("[CHTTPDownloadFile::Connect]connect(%s) failed\r\n", parts.host.c_str());
      return fail(kDownloadNoConnection, "Error:[ConnectServer]Connect failed\r\n");
    }
    const bool sent = SendAll(socket_, BuildRequest(parts, info_));
    // The whole header must come within its limit from the request on.
    const uint32_t sentAt = platform::monotonicMilliseconds();
    const uint32_t limit = std::min(timeoutMs_, g_headerTimeLimitMs.load());
    const auto headerWait = [&] {
      const uint32_t spent = platform::monotonicMilliseconds() - sentAt;
      return spent >= limit ? 0u : limit - spent;
    };
    received_ = 0;
    long n = sent ? receive(buffer_.data(), buffer_.size(), headerWait()) : 0;
    // A kept connection the server has closed meanwhile fails before any
    // answer arrives: the request goes again on another connection.
    if ((!sent || n <= 0) && reused && kept < kMaxStaleConnections) {
      pool_.release(socket_, 1);
      socket_ = platform::InvalidSocket;
      continue;
    }
    if (!sent) {
      lastError_ = static_cast<uint32_t>(platform::lastSocketError());
      return fail(kDownloadNotSent, "Error:[ConnectServer]Request failed\r\n");
    }
    while (n > 0) {
      received_ += static_cast<size_t>(n);
      parse = ParseResponseHeader(buffer_.data(), received_, header_);
      if (parse != HeaderParse::Incomplete) break;
      n = receive(buffer_.data() + received_, buffer_.size() - received_, headerWait());
    }
    if (n <= 0 && timedOut_) {
      lastError_ = platform::SocketFault;
      return fail(kDownloadReceiveFailed, "Error:[ConnectServer]GetHTTPHeaderInfo timeout.\r\n");
    }
    if (n <= 0)
      return fail(kDownloadReceiveFailed, "Error:[ConnectServer]Receive request failed\r\n");
    return true;
  }
}

bool DownloadSession::connectServer() {
  for (int redirects = 0;; ++redirects) {
    HttpUrl parts;
    if (!SplitHttpUrl(url_, parts)) {
      ReportDownload("Error:[ConnectServer]AnalyzeURL %s failed\r\n",
                     HideAddressSecrets(url_).c_str());
      return fail(kDownloadBadUrl, nullptr);
    }
    progress_.kind = DownloadProgress::kConnecting;
    progress_.host = parts.host;
    progress_.url = url_;
    progress_.port = parts.port;
    if (!callBack()) return fail(kDownloadStopped, "Error:[ConnectServer]pfnCallback failed\r\n");
    const uint32_t address = ConnectionPool::resolve(parts.host.c_str());
    if (address == 0) {
      ReportDownload("[CHTTPDownloadFile::Connect]gethostbyname(%s) failed\r\n",
                     parts.host.c_str());
      return fail(kDownloadNoConnection, "Error:[ConnectServer]Connect failed\r\n");
    }
    HeaderParse parse = HeaderParse::Incomplete;
    if (!requestHeader(parts, address, parse)) return false;
    if (parse == HeaderParse::Bad) {
      lastError_ = platform::SocketFault;
      return fail(kDownloadReceiveFailed, "Error:[ConnectServer]bad response header\r\n");
    }
    info_.status = static_cast<uint32_t>(header_.status);
    if (header_.status != 301 && header_.status != 302) break;
    // The connection is closed; the new address chooses where we read from,
    // never where we write.
    pool_.release(socket_, 1);
    socket_ = platform::InvalidSocket;
    if (redirects + 1 >= kMaxRedirects || header_.location.empty())
      return fail(kDownloadBadStatus, "Error:[ConnectServer]too many redirects\r\n");
    url_ = header_.location;
  }
  if (header_.status == 404) return fail(kDownloadNotFound, "Error:[ConnectServer] 404.\r\n");
  info_.fileSize = header_.fileSize;
  info_.lastModified = header_.lastModified;
  progress_.contentLength = header_.contentLength;
  const bool whole = header_.status == 200 || header_.status == 206;
  if (whole && header_.lastModified < 0) {
    ReportDownload("%.*s", static_cast<int>(std::min<size_t>(received_, 8000)), buffer_.data());
    lastError_ = platform::SocketFault;
    return fail(kDownloadReceiveFailed, "Error:[ConnectServer]stime is NULL\r\n");
  }
  return true;
}

}  // namespace orvix::netio
