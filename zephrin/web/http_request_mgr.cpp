// The request manager: the queue of request records and its workers.
#include "zephrin/http_request_mgr.h"

#include <cstring>

#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"
#include "orvix/netio/ts_memory_queue.h"
#include "platform/clock.h"

namespace zephrin {
namespace {
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

constexpr uint32_t kWaitTurnMs = 1000;
constexpr uint32_t kBacklogRequests = 1000;
constexpr uint32_t kReportEveryMs = 10000;
constexpr size_t kCallbackBytes = sizeof(uint64_t);  // the whole address, on every system

void PutBytes(std::vector<char>& record, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  record.insert(record.end(), bytes, bytes + size);
}
template <typename T>
void PutLittle(std::vector<char>& record, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) record.push_back(static_cast<char>(value >> (8 * i)));
}
template <typename T>
T GetLittle(const char* bytes) {
  T value = 0;
  for (size_t i = 0; i < sizeof(T); ++i)
    value |= static_cast<T>(static_cast<T>(static_cast<unsigned char>(bytes[i])) << (8 * i));
  return value;
}

// Texts that go into a request line or the host line as they are: a control
// character or a blank would end the line early and let the rest pose as
// further header lines.
bool FitsOneLine(const char* text) {
  for (const char* c = text; *c != '\0'; ++c)
    if (static_cast<unsigned char>(*c) <= ' ' || *c == 0x7F) return false;
  return true;
}
}  // namespace

HttpRequestMgr::HttpRequestMgr()
    : queue_(std::make_unique<orvix::netio::tsMemoryQueueEx>(kQueueBytes)) {}

HttpRequestMgr::~HttpRequestMgr() {
  shutdown();
  if (semaphore_ != 0) q5Kernel_CloseHandle(semaphore_);
}

HttpRequestMgr& HttpRequestMgr::instance() {
  static HttpRequestMgr manager;
  return manager;
}

bool HttpRequestMgr::initialize(int threadCount) {
  if (semaphore_ != 0) {
    LogError("[HttpRequestMgr::initialize]: already initialized.\r\n");
    return false;
  }
  if (threadCount < 1) {
    LogError("[HttpRequestMgr::initialize]: nThreadCount %d invalid.\r\n", threadCount);
    return false;
  }
  if (threadCount > kMaxThreads) {
    LogError("[HttpRequestMgr::initialize]: nThreadCount %d over the upper limit %d.\r\n",
             threadCount, kMaxThreads);
    threadCount = kMaxThreads;
  }
  semaphore_ = q5Kernel_CreateSemaphore(0, 1);
  for (int i = 0; i < threadCount; ++i) {
    const platform::Handle thread =
        q5Kernel_BeginThread(&HttpRequestMgr::workerEntry, 0, this, nullptr);
    if (thread != 0) threads_.push_back(thread);
  }
  LogInfo("[HttpRequestMgr::initialize]: nThreadCount: %d \r\n", threadCount);
  return true;
}

bool HttpRequestMgr::addHttpGetRequest(HttpGetCallback callback, const void* userData,
                                       uint32_t userDataLength, const char* host, uint16_t port,
                                       const char* path, const HttpQueryParams* params) {
  return addHttpRequest("GET", callback, userData, userDataLength, host, port, path, params);
}

bool HttpRequestMgr::addHttpRequest(const char* method, HttpGetCallback callback,
                                    const void* userData, uint32_t userDataLength, const char* host,
                                    uint16_t port, const char* path,
                                    const HttpQueryParams* params) {
  if (method == nullptr || host == nullptr || path == nullptr || !FitsOneLine(method) ||
      !FitsOneLine(host) || !FitsOneLine(path)) {
    LogError(
        "[HttpRequestMgr::addHttpGetRequest]: request refused, host or path not one line. \r\n");
    return false;
  }
  const std::string text = BuildHttpRequestText(method, host, port, path, params);

  const bool withData = callback != nullptr && userData != nullptr && userDataLength != 0;
  const uint64_t recordSize = text.size() + 1 + std::strlen(host) + 1 + sizeof(uint16_t) +
                              (callback != nullptr ? kCallbackBytes : 0) +
                              (withData ? sizeof(uint32_t) + uint64_t{userDataLength} : 0);
  if (recordSize >= kRecordBytes) {
    LogError("[HttpRequestMgr::addHttpGetRequest]: _RequestBuffer overflow. \r\n");
    return false;
  }
  // Each call assembles its own record, so several threads may add at once.
  std::vector<char> record;
  record.reserve(static_cast<size_t>(recordSize));
  PutBytes(record, text.c_str(), text.size() + 1);
  PutBytes(record, host, std::strlen(host) + 1);
  PutLittle<uint16_t>(record, port);
  if (callback != nullptr) PutLittle<uint64_t>(record, reinterpret_cast<uintptr_t>(callback));
  if (withData) {
    PutLittle<uint32_t>(record, userDataLength);
    PutBytes(record, userData, userDataLength);
  }
  if (queue_->write(record.data(), static_cast<uint32_t>(record.size())) == record.size() &&
      semaphore_ != 0)
    q5Kernel_ReleaseSemaphore(semaphore_, 1, nullptr);
  requestStat(true);
  return true;
}

bool HttpRequestMgr::requestStat(bool isRequest) {
  if (isRequest)
    requests_ += 1;
  else
    resolved_ += 1;
  const uint32_t requests = requests_.load();
  const uint32_t resolved = resolved_.load();
  if (requests <= resolved + kBacklogRequests) return false;
  uint32_t (*tick)() = tick_.load();
  const uint32_t now = tick != nullptr ? tick() : platform::monotonicMilliseconds();
  if (reported_.load() && now - lastReportMs_.load() <= kReportEveryMs) return true;
  reported_ = true;
  lastReportMs_ = now;
  LogInfo("http resolved/request: %d/%d,will give answer after a long while!\r\n", resolved,
          requests);
  return true;
}

void HttpRequestMgr::shutdown() {
  stopping_ = true;
  if (semaphore_ != 0) q5Kernel_ReleaseSemaphore(semaphore_, 1, nullptr);
  for (platform::Handle thread : threads_) {
    q5Kernel_WaitForSingleObject(thread, platform::Infinite);
    q5Kernel_CloseHandleThread(thread);
  }
  threads_.clear();
}

void HttpRequestMgr::setTimeouts(uint32_t connectMs, uint32_t answerMs) {
  connectTimeoutMs_ = connectMs;
  answerTimeoutMs_ = answerMs;
}

void HttpRequestMgr::setClock(uint32_t (*tick)()) { tick_ = tick; }

unsigned HttpRequestMgr::workerEntry(void* self) {
  static_cast<HttpRequestMgr*>(self)->workerLoop();
  return 0;
}

void HttpRequestMgr::workerLoop() {
  orvix::kernel::EnableExceptionHandler();
  const uint32_t id = platform::currentThreadId();
  LogInfo("[HttpThread]: %d \n", id);
  std::vector<char> record(kRecordBytes);
  for (;;) {
    const uint32_t waited = q5Kernel_WaitForSingleObject(semaphore_, kWaitTurnMs);
    if (stopping_) {
      q5Kernel_ReleaseSemaphore(semaphore_, 1, nullptr);  // wakes the next worker to stop
      break;
    }
    if (waited == platform::WaitTimeout) continue;
    if (waited != platform::WaitObject0) break;
    const uint32_t length = queue_->read(record.data(), static_cast<int32_t>(record.size()));
    if (!queue_->isEmpty()) q5Kernel_ReleaseSemaphore(semaphore_, 1, nullptr);
    if (length != 0) handleRecord(record.data(), length);
  }
  LogInfo("[HttpThread]: %d end.\r\n", id);
}

void HttpRequestMgr::handleRecord(const char* record, uint32_t length) {
  const char* end = record + length;
  const size_t textLength = strnlen(record, length);
  if (textLength >= length) {
    LogError("[HttpThread]: sz_url read request buffer overflow. \r\n");
    return;
  }
  const char* host = record + textLength + 1;
  const size_t hostLength = strnlen(host, static_cast<size_t>(end - host));
  if (hostLength + 1 + sizeof(uint16_t) > static_cast<size_t>(end - host)) {
    LogError("[HttpThread]: sz_host and n_port read request buffer overflow. \r\n");
    return;
  }
  const auto port = GetLittle<uint16_t>(host + hostLength + 1);
  const char* rest = host + hostLength + 1 + sizeof(uint16_t);
  if (rest == end) {
    connectAndSendData(host, port, record, static_cast<uint32_t>(textLength + 1), nullptr, nullptr);
    return;
  }
  std::vector<char> answer(kAnswerBytes + 1);
  uint32_t answerLength = kAnswerBytes;
  if (connectAndSendData(host, port, record, static_cast<uint32_t>(textLength + 1), answer.data(),
                         &answerLength) != 0 ||
      answerLength == 0)
    return;
  answer[answerLength] = '\0';
  if (static_cast<size_t>(end - rest) < kCallbackBytes) {
    LogError("[HttpThread]: HttpGetCallback read request buffer overflow. \r\n");
    return;
  }
  const auto callback =
      reinterpret_cast<HttpGetCallback>(static_cast<uintptr_t>(GetLittle<uint64_t>(rest)));
  rest += kCallbackBytes;
  const char* userData = nullptr;
  uint32_t userDataLength = 0;
  if (rest != end) {
    if (end - rest >= 4) userDataLength = GetLittle<uint32_t>(rest);
    if (end - rest < 4 || static_cast<size_t>(end - rest - 4) != userDataLength) {
      LogError("[HttpThread]: incorrect data length. \r\n");
      return;
    }
    userData = rest + 4;
  }
  callback(record, answer.data(), answerLength, userData, userDataLength);
  requestStat(false);
}

}  // namespace zephrin
