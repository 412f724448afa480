#pragma once
// What the mail decoders share: the outcome of reading one record, and the
// walk over a counted run of records.
#include <cstdint>
#include <vector>

#include "codec/byte_order.h"
#include "zephrin/message_reader.h"

namespace zephrin::mail {

enum class Read { Complete, Short, Refused };

// The 8-byte mail id as one field: two little-endian words.
inline bool readMailId(MessageReader& cursor, uint32_t (&id)[2]) {
  return cursor.fits(8) && cursor.u32(id[0]) && cursor.u32(id[1]);
}

// Reads up to count records from the cursor's place on, each with
// readOne(record, cursor over the rest) -> Read, and moves the cursor past
// them. A refused record, or one that ends early, ends the run: the early
// one is kept unless nothing of it arrived. Answers the run's last Read.
template <typename Record, typename ReadOne>
Read readRecords(MessageReader& cursor, uint32_t count, std::vector<Record>& records,
                 ReadOne readOne) {
  for (uint32_t i = 0; i < count; ++i) {
    Record record;
    MessageReader rest(cursor.here(), cursor.remaining());
    const Read read = readOne(record, rest);
    if (read == Read::Refused) return read;
    if (rest.position() == 0) return Read::Short;  // nothing of it arrived
    records.push_back(record);
    cursor.skip(rest.position());
    if (read == Read::Short) return read;
  }
  return Read::Complete;
}

}  // namespace zephrin::mail
