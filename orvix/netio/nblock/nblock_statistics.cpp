// The non-blocking model's traffic lines: received, sent and queued bytes,
// each written at most once every 3 minutes.
#include "nblock/net_tcp_nblock.h"
#include "orvix/kernel/logger.h"

namespace orvix::netio {

using orvix::kernel::LogInfo;

namespace {

constexpr uint32_t kStatPeriodMs = 180000;
constexpr double kMegabyte = 1048576.0;

// Seconds between two ticks, never 0 (a rate over no time would be
// infinite).
double secondsBetween(uint32_t from, uint32_t to) {
  uint32_t elapsed = to - from;
  return (elapsed == 0 ? 1 : elapsed) / 1000.0;
}

}  // namespace

void NetTCPNBlock::receiveStatistics(uint32_t bytes) {
  receivedBytes_ += bytes;
  uint32_t tick = now();
  if (!receiveStatStarted_) {
    receiveStatStarted_ = true;
    receiveStatTick_ = tick;
  }
  if (tick - receiveStatTick_ <= kStatPeriodMs) return;
  totalReceivedMB_ += receivedBytes_ / kMegabyte;
  LogInfo(
      "[NetTCPNBlock::OnIORecvComplete][%08X]Network Stat:current/average receiving speed is "
      ":%f/%f K/S, total received bytes:%f M\r\n",
      static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)),
      receivedBytes_ / 1024.0 / secondsBetween(receiveStatTick_, tick),
      totalReceivedMB_ * 1024 / secondsBetween(firstConnectTick_.load(), tick), totalReceivedMB_);
  receivedBytes_ = 0;
  receiveStatTick_ = tick;
}

void NetTCPNBlock::sendStatistics(uint32_t bytes, uint32_t sendTick, uint32_t tick) {
  avgSendTime_ = (avgSendTime_ + (tick - sendTick)) / 2;
  sentBytes_ += bytes;
  if (!sendStatStarted_) {
    sendStatStarted_ = true;
    sendStatTick_ = tick;
  }
  if (tick - sendStatTick_ <= kStatPeriodMs) return;
  totalSentMB_ += sentBytes_ / kMegabyte;
  LogInfo(
      "[NetTCPNBlock::OnIOSendComplete][[%08X]]Network Stat:current/average sending speed is "
      ":%f/%f K/S,total sent bytes:%f M.Average sending time is:%d ms\r\n",
      static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)),
      sentBytes_ / 1024.0 / secondsBetween(sendStatTick_, tick),
      totalSentMB_ * 1024 / secondsBetween(createTick_, tick), totalSentMB_,
      static_cast<int>(avgSendTime_));
  sentBytes_ = 0;
  sendStatTick_ = tick;
}

// Called with sendListLock_ held.
void NetTCPNBlock::queueStatistics(uint32_t bytes) {
  queuedPacks_ += 1;
  queuedBytes_ += bytes;
  uint32_t tick = now();
  if (queueStatTick_ == 0) queueStatTick_ = tick;
  if (tick - queueStatTick_ <= kStatPeriodMs) return;
  totalQueuedPacks_ += queuedPacks_;
  totalQueuedMB_ += queuedBytes_ / kMegabyte;
  double periodSeconds = secondsBetween(queueStatTick_, tick);
  double totalSeconds = secondsBetween(firstConnectTick_.load(), tick);
  LogInfo(
      "NBlock[%08X]:Current/average adding to send list speed:%f/%f K/S, Total bytes:%f "
      "M.Current/total pack count speed:%f/%f/S.total pack count:%d.\r\n",
      static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)),
      queuedBytes_ / 1024.0 / periodSeconds, totalQueuedMB_ * 1024 / totalSeconds, totalQueuedMB_,
      queuedPacks_ / periodSeconds, totalQueuedPacks_ / totalSeconds,
      static_cast<int>(static_cast<uint32_t>(totalQueuedPacks_)));
  queuedBytes_ = 0;
  queuedPacks_ = 0;
  queueStatTick_ = tick;
}

}  // namespace orvix::netio
