// Records received on the launcher's end of the socket pair: a record that
// reads must encode back to exactly the bytes received.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "launcher/link/link_record.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  using namespace launcher::link;
  LinkRecord record;
  if (!DecodeRecord(data, size, record)) return 0;
  std::vector<uint8_t> again;
  if (record.kind == RecordKind::kPost)
    again = EncodePost(record.code, record.size, record.lparam);
  else if (record.hasData)
    again = EncodeCopy(record.code, record.data.data(), record.size);
  else
    again = EncodeCopyValue(record.code, record.size);
  if (again != std::vector<uint8_t>(data, data + size)) std::abort();
  return 0;
}
