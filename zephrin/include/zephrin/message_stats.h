#pragma once
// Received-message statistics: messages and payload bytes per message id
// for the life of the process, with the ten ids of largest volume logged at
// Info level at most once a minute.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "zephrin/server_clock.h"

namespace zephrin {

class MessageStatistics {
 public:
  struct Totals {
    uint64_t bytes = 0;
    uint32_t count = 0;
  };

  // The server's script message, counted under 10000 + its script id.
  static constexpr uint16_t kScriptMessageId = 795;
  static constexpr uint32_t kScriptKeyBase = 10000;
  static constexpr uint32_t kReportIntervalMs = 60000;

  explicit MessageStatistics(TickSource tick = nullptr) : tick_(tick) {}

  // Counts one message of size bytes (its id in the first two). A message
  // too short for its id counts under key 0; a script message too short for
  // its script id (the u16 at offset 8) counts under its own id. Reports
  // when more than a minute of ticks passed since the last report (the
  // first call sets the start).
  void count(const uint8_t* message, uint32_t size);
  // The same at a tick the caller read: a receive loop reads the clock once
  // for all the messages it drains. It counts every message received, so it
  // is inline but for a key's first count and the report.
  void count(const uint8_t* message, uint32_t size, uint32_t now) {
    if (!started_) {
      started_ = true;
      last_report_tick_ = now;
    }
    total_.bytes += size;
    total_.count += 1;
    const uint32_t key = keyOf(message, size);
    Page* page = pages_[key / kPageKeys].get();
    Totals& entry = page != nullptr ? (*page)[key % kPageKeys] : firstOfPage(key);
    entry.bytes += size;
    entry.count += 1;
    if (now - last_report_tick_ <= kReportIntervalMs) return;
    last_report_tick_ = now;
    report();
  }

  // The ids are little-endian u16s.
  static uint32_t keyOf(const uint8_t* message, uint32_t size) {
    if (message == nullptr || size < 2) return 0;
    const uint32_t id = message[0] | message[1] << 8;
    if (id == kScriptMessageId && size >= 10)
      return kScriptKeyBase + (message[8] | message[9] << 8);
    return id;
  }
  // The keys counted so far with their totals.
  std::map<uint32_t, Totals> perKey() const;
  const Totals& total() const { return total_; }

 private:
  // Keys run from 0 to kScriptKeyBase + 0xFFFF. Every received message
  // counts, so a key finds its entry by index, in pages of 256 keys made
  // when their first key is counted.
  static constexpr uint32_t kPageKeys = 256;
  static constexpr uint32_t kPages = (kScriptKeyBase + 0xFFFF) / kPageKeys + 1;
  using Page = std::array<Totals, kPageKeys>;

  // Makes the page of a key counted for the first time.
  Totals& firstOfPage(uint32_t key);
  void report();

  TickSource tick_;
  Totals total_;
  std::array<std::unique_ptr<Page>, kPages> pages_;
  bool started_ = false;
  uint32_t last_report_tick_ = 0;
  std::vector<std::pair<uint32_t, Totals>> ranking_;
};

// The process-wide statistics of the client's connection.
MessageStatistics& ConnectionStatistics();

}  // namespace zephrin

// The process-wide statistics of the client's connection; the second form
// takes the tick its caller read.
void statMsg(const uint8_t* message, uint32_t size);
void statMsg(const uint8_t* message, uint32_t size, uint32_t now);
