#include "zephrin/message_stats.h"

#include <algorithm>

#include "codec/byte_order.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"

namespace zephrin {

uint32_t MessageStatistics::keyOf(const uint8_t* message, uint32_t size) {
  if (message == nullptr || size < 2) return 0;
  const uint16_t id = codec::loadU16(message);
  if (id == kScriptMessageId && size >= 10) return kScriptKeyBase + codec::loadU16(message + 8);
  return id;
}

void MessageStatistics::count(const uint8_t* message, uint32_t size) {
  count(message, size, tick_ != nullptr ? tick_() : orvix::kernel::GetTickMs());
}

void MessageStatistics::count(const uint8_t* message, uint32_t size, uint32_t now) {
  if (!started_) {
    started_ = true;
    last_report_tick_ = now;
  }
  total_.bytes += size;
  total_.count += 1;
  Totals& entry = per_key_[keyOf(message, size)];
  entry.bytes += size;
  entry.count += 1;
  if (now - last_report_tick_ <= kReportIntervalMs) return;
  last_report_tick_ = now;
  report();
}

void MessageStatistics::report() {
  ranking_.assign(per_key_.begin(), per_key_.end());
  std::sort(ranking_.begin(), ranking_.end(),
            [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
  const size_t shown = std::min<size_t>(ranking_.size(), 10);
  for (size_t r = 0; r < shown; ++r) {
    const Totals& entry = ranking_[r].second;
    const double bytesShare =
        total_.bytes > 0 ? static_cast<double>(entry.bytes) * 100 / total_.bytes : 0;
    const double countShare =
        total_.count > 0 ? static_cast<double>(entry.count) * 100 / total_.count : 0;
    orvix::kernel::LogInfo(
        "[statMsg]size rank <%d> msg %d size percent:%f, count:%d percent %f\r\n",
        static_cast<int>(r + 1), static_cast<int>(ranking_[r].first), bytesShare,
        static_cast<int>(entry.count), countShare);
  }
}

}  // namespace zephrin

namespace {
zephrin::MessageStatistics& connectionStatistics() {
  static zephrin::MessageStatistics statistics;
  return statistics;
}
}  // namespace

void statMsg(const uint8_t* message, uint32_t size) { connectionStatistics().count(message, size); }

void statMsg(const uint8_t* message, uint32_t size, uint32_t now) {
  connectionStatistics().count(message, size, now);
}
