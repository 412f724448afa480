#pragma once
// Small HTTP requests to web services, sent in the background: the caller
// names host, port, path and query parameters (and optionally a callback
// with a block of its own data); worker threads take the requests from a
// queue, send each over a connection of its own, read one answer and hand it
// to the callback on the worker thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/handles.h"

namespace orvix::netio {
class tsMemoryQueueEx;
}

namespace zephrin {

// (request text, answer bytes (zero behind them), answer length, user data
// or null, user data length); called on a worker thread.
using HttpGetCallback = void (*)(const char* request, const char* answer, uint32_t answerLength,
                                 const void* userData, uint32_t userDataLength);
// Query parameters in order: (name, value).
using HttpQueryParams = std::vector<std::pair<std::string, std::string>>;

class HttpRequestMgr {
 public:
  static constexpr int kMaxThreads = 1000;
  static constexpr uint32_t kRecordBytes = 4096;   // a queued request, whole
  static constexpr uint32_t kAnswerBytes = 16384;  // what one answer may hold
  static constexpr uint32_t kQueueBytes = 131072;

  HttpRequestMgr();
  // Stops the workers; requests still queued are dropped unsent.
  ~HttpRequestMgr();
  HttpRequestMgr(const HttpRequestMgr&) = delete;
  HttpRequestMgr& operator=(const HttpRequestMgr&) = delete;

  // The process's manager, built on first use.
  static HttpRequestMgr& instance();

  // Starts threadCount workers (at most kMaxThreads). False with an Error
  // line when already started or for a count below 1.
  bool initialize(int threadCount);
  // Queues a GET of path with the parameters (escaped) at host:port; with a
  // callback the answer is handed to it together with a copy of userData.
  // False with an Error line when the request does not fit a record or the
  // host or path could break the request's lines.
  bool addHttpGetRequest(HttpGetCallback callback, const void* userData, uint32_t userDataLength,
                         const char* host, uint16_t port, const char* path,
                         const HttpQueryParams* params);
  bool addHttpRequest(const char* method, HttpGetCallback callback, const void* userData,
                      uint32_t userDataLength, const char* host, uint16_t port, const char* path,
                      const HttpQueryParams* params);

  // Connects to host:port, sends length bytes of data, and with an answer
  // buffer reads one answer of at most *answerLength bytes into it (the
  // length read is stored back, 0 when none came). 0 when the connection
  // was made; -3 no socket, -4 the host did not resolve, -5 no connection.
  int32_t connectAndSendData(const char* host, uint16_t port, const char* data, uint32_t length,
                             char* answer, uint32_t* answerLength) const;

  // Counts a request (true) or a handed-over answer (false); true when the
  // backlog (requests without answer) is above 1000, reported at most every
  // 10 s.
  bool requestStat(bool isRequest);

  // Ends the workers (each finishes the request it holds); idempotent.
  void shutdown();

  // Limits of a worker's connect and of its wait for the answer.
  void setTimeouts(uint32_t connectMs, uint32_t answerMs);
  // The clock of the backlog report (null: the monotonic clock).
  void setClock(uint32_t (*tick)());

  uint32_t requestCount() const { return requests_.load(); }
  uint32_t resolvedCount() const { return resolved_.load(); }
  int threadCount() const { return static_cast<int>(threads_.size()); }

 private:
  static unsigned workerEntry(void* self);
  void workerLoop();
  void handleRecord(const char* record, uint32_t length);

  std::atomic<platform::Handle> semaphore_{0};  // set once by initialize
  std::unique_ptr<orvix::netio::tsMemoryQueueEx> queue_;
  std::vector<platform::Handle> threads_;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> requests_{0};
  std::atomic<uint32_t> resolved_{0};
  std::atomic<uint32_t> lastReportMs_{0};
  std::atomic<bool> reported_{false};
  std::atomic<uint32_t> connectTimeoutMs_{10000};
  std::atomic<uint32_t> answerTimeoutMs_{30000};
  std::atomic<uint32_t (*)()> tick_{nullptr};
};

// The request text: "<method> <path>?<params> HTTP/1.1", the host line
// (":<port>" unless 80), "Connection: keep-alive", "Accept: */*" and the
// blank line.
std::string BuildHttpRequestText(const char* method, const char* host, uint16_t port,
                                 const char* path, const HttpQueryParams* params);
// Percent-escapes every byte of text except letters, digits and "-._~".
std::string EscapeQueryText(std::string_view text);
// Appends the parameters as a query ("?" first unless text holds one, "&"
// between pairs), names and values escaped. Always true.
bool AppendQueryParams(std::string& text, const HttpQueryParams* params);

// The web heartbeat's callback: writes the request (its secrets hidden by
// orvix::netio::HideAddressSecrets) and the first line of the answer to the
// log at Info level.
void WebHeartbeatCallback(const char* request, const char* answer, uint32_t answerLength,
                          const void* userData, uint32_t userDataLength);

}  // namespace zephrin
