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
  const uint32_t key = keyOf(message, size);
  std::unique_ptr<Page>& page = pages_[key / kPageKeys];
  if (!page) page = std::make_unique<Page>();
  Totals& entry = (*page)[key % kPageKeys];
  entry.bytes += size;
  entry.count += 1;
  if (now - last_report_tick_ <= kReportIntervalMs) return;
  last_report_tick_ = now;
  report();
}

std::map<uint32_t, MessageStatistics::Totals> MessageStatistics::perKey() const {
  std::map<uint32_t, Totals> counted;
  for (uint32_t p = 0; p < kPages; ++p) {
    if (!pages_[p]) continue;
    for (uint32_t k = 0; k < kPageKeys; ++k)
      if ((*pages_[p])[k].count != 0) counted.emplace(p * kPageKeys + k, (*pages_[p])[k]);
  }
  return counted;
}

void MessageStatistics::report() {
  const std::map<uint32_t, Totals> counted = perKey();
  ranking_.assign(counted.begin(), counted.end());
  std::stable_sort(ranking_.begin(), ranking_.end(),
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
