#pragma once
// The checks the fuzz targets of the binary forms share: on arbitrary bytes
// read and seek agree on acceptance and length; a record that was read writes
// back to exactly as many bytes as it consumed, and writing what those bytes
// read back reproduces them after a second round (keys at equal times swap
// places on each read, so one round may reorder them).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "orvix/kernel/vfs/stream_buffer.h"
#include "support/written_bytes.h"

template <typename Record>
std::string WrittenRecord(const Record& record) {
  return orvix::test::WrittenBytes([&](orvix::kernel::q5File* file) { record.write(file); });
}

template <typename Record>
void CheckBinaryForm(const uint8_t* data, size_t size) {
  using orvix::kernel::MemoryStreamBuffer;
  MemoryStreamBuffer reading(data, static_cast<uint32_t>(size));
  MemoryStreamBuffer skipping(data, static_cast<uint32_t>(size));
  Record record;
  const bool read = record.read(&reading);
  const bool skipped = Record::seek(&skipping);
  if (read != skipped || reading.position() != skipping.position()) std::abort();
  if (!read) {
    if (reading.position() != 0) std::abort();
    return;
  }
  const std::string once = WrittenRecord(record);
  if (once.size() != reading.position()) std::abort();
  auto roundTrip = [](const std::string& bytes) {
    MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Record again;
    if (!again.read(&buffer) || buffer.position() != bytes.size()) std::abort();
    return WrittenRecord(again);
  };
  const std::string twice = roundTrip(once);
  if (twice.size() != once.size() || roundTrip(twice) != once) std::abort();
}
