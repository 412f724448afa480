/*
 * Tracks login days, online time and reward flags, filled from a message and then advanced by
 * sampling a clock. Online time grows by the gap between two samples, so both resets take a sample
 * before they zero their counters and clear the flags that EncourageConfig lists for their period.
 */
#include "zephrin/encourage_record.h"

#include "orvix/kernel/logger.h"
#include "zephrin/server_clock.h"

namespace zephrin {
namespace {

// Lowest byte first, whatever the machine's byte order: 01 02 00 00 gives 513.
uint32_t readU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

uint32_t EncourageRecord::now() const { return clock_ != nullptr ? clock_() : getServerTime(); }

uint32_t EncourageRecord::decodeMessage(const uint8_t* payload, uint32_t length) {
  if (payload == nullptr || length < kHeaderSize) {
    orvix::kernel::LogError(
        "[EncourageRecord::decodeMessage] <C> <qorwen> message size<1> error!\r\n");
    return 0;
  }
  // Byte 12 of the header holds the number of bytes that must follow it.
  if (length < kHeaderSize + payload[12]) {
    orvix::kernel::LogError(
        "[EncourageRecord::decodeMessage] <C> <qorwen> message size<2> error!\r\n");
    return 0;
  }
  _nWeeklyLoginDays = payload[0];
  _nWeeklyOnlineTime = readU32(payload + 4);
  _nCurrentOnlineTime = readU32(payload + 8);
  _nLastSampleTime = now();
  if (!flags.decode(payload + kHeaderSize, length - kHeaderSize)) return 0;
  return flags.kBytes;
}

uint32_t EncourageRecord::updateOnlineTime() {
  // Zero stands for not sampled yet; counting then starts now.
  if (_nLastSampleTime == 0) _nLastSampleTime = now();
  const uint32_t current = now();
  // When the clock steps back, say from 100 to 90, nothing is added and counting goes on from 90.
  if (current >= _nLastSampleTime) {
    const uint32_t added = current - _nLastSampleTime;
    _nCurrentOnlineTime += added;
    _nWeeklyOnlineTime += added;
  }
  _nLastSampleTime = current;
  return current;
}

void EncourageRecord::clearFlags(const EncourageConfig& config, int32_t period) {
  if (const std::vector<int32_t>* ids = config.list(period))
    for (int32_t id : *ids) flags.delFlag(static_cast<uint32_t>(id));
}

void EncourageRecord::resetDaily(const EncourageConfig& config) {
  updateOnlineTime();
  _nCurrentOnlineTime = 0;
  clearFlags(config, EncourageConfig::kDaily);
}

void EncourageRecord::resetWeekly(const EncourageConfig& config) {
  updateOnlineTime();
  _nWeeklyLoginDays = 0;
  _nWeeklyOnlineTime = 0;
  clearFlags(config, EncourageConfig::kWeekly);
}

void EncourageRecord::countLoginDay(bool consecutive) {
  // A broken run restarts at 1, because the present login counts as its first day.
  _nWeeklyLoginDays = consecutive ? _nWeeklyLoginDays + 1 : 1;
}

}  // namespace zephrin
