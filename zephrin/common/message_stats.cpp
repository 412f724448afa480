#include "zephrin/message_stats.h"

#include <algorithm>

#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"

namespace zephrin {

void MessageStatistics::count(const uint8_t* message, uint32_t size) {
  count(message, size, tick_ != nullptr ? tick_() : orvix::kernel::GetTickMs());
}

MessageStatistics::Totals& MessageStatistics::firstOfPage(uint32_t key) {
  std::unique_ptr<Page>& page = pages_[key / kPageKeys];
  page = std::make_unique<Page>();
  return (*page)[key % kPageKeys];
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

MessageStatistics& ConnectionStatistics() {
  static MessageStatistics statistics;
  return statistics;
}

}  // namespace zephrin

void statMsg(const uint8_t* message, uint32_t size) {
  zephrin::ConnectionStatistics().count(message, size);
}

void statMsg(const uint8_t* message, uint32_t size, uint32_t now) {
  zephrin::ConnectionStatistics().count(message, size, now);
}
