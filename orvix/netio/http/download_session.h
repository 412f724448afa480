#pragma once
// One transfer of HTTPDownloadFile: connects (following redirects), reads
// the answer's header, then writes the body into the local file. Lives for
// one call; its connection goes back to the pool when it ends, kept only
// when the answer was read exactly to its end.
#include <memory>
#include <string>

#include "orvix/netio/http_download.h"
#include "platform/files.h"

namespace orvix::netio {

// The bytes a session receives into, made without being cleared: only
// what was received is ever read from it.
class ReceiveBuffer {
 public:
  explicit ReceiveBuffer(size_t size) : bytes_(new char[size]), size_(size) {}
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_;
};

class DownloadSession {
 public:
  DownloadSession(DownloadFileInfo& info, ConnectionPool& pool);
  ~DownloadSession();
  DownloadSession(const DownloadSession&) = delete;
  DownloadSession& operator=(const DownloadSession&) = delete;

  // Sends the request and reads the header; false with info.error set.
  bool connectServer();
  // Writes the body; false with info.error set.
  bool getFile();

 private:
  bool fail(uint32_t error, const char* message);
  bool callBack();
  // Sends the request on a connection (a kept one the server closed
  // meanwhile is replaced) and reads the header.
  bool requestHeader(const HttpUrl& parts, uint32_t address, HeaderParse& parse);
  // Waits at most waitMs for bytes; 0 when the peer closed or nothing came
  // (timedOut_ tells which), -1 on a socket error.
  long receive(char* buffer, size_t size, uint32_t waitMs);
  bool composeLocalPath();
  bool writeBody(uint64_t expected);
  bool writeChunk(const char* data, size_t size);
  bool watchSpeed(size_t chunkBytes, uint32_t now);

  DownloadFileInfo& info_;
  ConnectionPool& pool_;
  platform::Socket socket_ = platform::InvalidSocket;
  uint32_t lastError_ = 0;  // the connection goes back clean only while 0
  bool timedOut_ = false;
  bool answerReadWhole_ = false;
  DownloadProgress progress_;
  std::string url_;
  ReceiveBuffer buffer_;
  size_t received_ = 0;
  ResponseHeader header_;
  platform::File file_;
  std::string localPath_;
  bool fileOpened_ = false;
  uint64_t fileOffset_ = 0;
  uint32_t timeoutMs_;
  uint32_t createdMs_;
  uint32_t lastChunkMs_;
  bool slow_ = false;
  uint32_t slowSinceMs_ = 0;
};

}  // namespace orvix::netio
