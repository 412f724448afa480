#pragma once
// The local player's encouragement record: login days and online time of
// the week and of the day, and which of 256 rewards were received; and the
// script's lists of daily and weekly rewards. Main thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "zephrin/flag_array.h"

namespace zephrin {

// The server clock's seconds now (zephrin::getServerTime unless a test
// hands in its own).
using SecondsSource = uint32_t (*)();

// The reward lists of the script "Encourage.getEncourageListConfigC":
// period 1 daily, 2 weekly.
class EncourageConfig {
 public:
  static constexpr int32_t kDaily = 1;
  static constexpr int32_t kWeekly = 2;

  // Built on first use by a reset; reads the script then.
  static EncourageConfig& getInstance();
  EncourageConfig() { loadConfig(); }

  // The reward ids of a period; null when it has none.
  const std::vector<int32_t>* list(int32_t period) const;

 private:
  void loadConfig();
  std::map<int32_t, std::vector<int32_t>> lists_;
};

class EncourageRecord {
 public:
  static constexpr uint32_t kHeaderSize = 16;

  explicit EncourageRecord(SecondsSource clock = nullptr) : clock_(clock) {}

  // The record message's payload (after the message id): 32 on success, 0
  // on a size error (see the Error lines; the times stay stored once the
  // header was read).
  uint32_t decodeMessage(const uint8_t* payload, uint32_t length);
  // Adds the server-clock seconds since the last update to the day's and
  // the week's online time; a clock that went back adds nothing. The
  // server clock now.
  uint32_t updateOnlineTime();
  void resetDaily(const EncourageConfig& config);
  void resetWeekly(const EncourageConfig& config);
  void resetDaily() { resetDaily(EncourageConfig::getInstance()); }
  void resetWeekly() { resetWeekly(EncourageConfig::getInstance()); }
  void countLoginDay(bool consecutive);

  // The script methods.
  uint32_t getWeeklyOnlineTime() {
    updateOnlineTime();
    return _nWeeklyOnlineTime;
  }
  uint32_t getWeeklyContinuousLogin() const { return _nWeeklyLoginDays; }
  uint32_t getCurrentOnlineTime() {
    updateOnlineTime();
    return _nCurrentOnlineTime;
  }

  uint32_t _nWeeklyLoginDays = 1;
  uint32_t _nWeeklyOnlineTime = 0;
  CArrayForFlag<256, 1> flags;
  uint32_t _nCurrentOnlineTime = 0;
  uint32_t _nLastSampleTime = 0;

 private:
  uint32_t now() const;
  void clearFlags(const EncourageConfig& config, int32_t period);

  SecondsSource clock_;
};

}  // namespace zephrin
