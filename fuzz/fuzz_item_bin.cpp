// item.bin from outside, read record by record as the item table reads it.
// Oracle (record_stream_check.h): the records read encode back to exactly
// the bytes they came from, and a file cut at byte k keeps exactly the
// records that ended before k.
#include <cstddef>
#include <cstdint>

#include "client/data/item_record.h"
#include "record_stream_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckRecordStream<zephrin::ItemInfoClient>(
      data, size,
      [](const uint8_t* bytes, size_t left, zephrin::ItemInfoClient& info, size_t& used) {
        return cvdata::DecodeItemRecord(bytes, left, info, used) == cvdata::ItemRecordRead::Whole;
      },
      cvdata::EncodeItemRecord);
  return 0;
}
