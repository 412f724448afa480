// charparam.bin from outside, stored as the job parameter table stores it.
// Oracle: a reference reader written here from the file's rules (whole
// 312-byte records, the key ranges of the JOB_ID, the base columns divided
// by 256 rounding down, a later row replacing an earlier one) gives the same
// rows under the same keys, and the stored count is its count of keyed rows.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "client/game/core/char_param_table.h"
#include "quiet_log.h"
#include "zephrin/formula_manager.h"

namespace {

int64_t column(const uint8_t* record, int index) {
  uint32_t bits = 0;
  for (int b = 3; b >= 0; --b) bits = bits * 256 + record[index * 4 + b];
  return bits >= 0x80000000u ? static_cast<int64_t>(bits) - 0x100000000ll : bits;
}

bool referenceKey(int64_t job, int64_t& key) {
  if (job > 300000000)
    key = job - 300000000;
  else if (job > 200000000 && job <= 300000000)
    key = 0;
  else if (job > 100000000 && job < 200000000)
    key = 100000000 - job;
  else
    return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  std::map<int64_t, std::array<int64_t, 77>> expected;
  size_t keyed = 0;
  for (size_t at = 0; size - at >= 312; at += 312) {
    int64_t key = 0;
    if (!referenceKey(column(data + at, 0), key)) continue;
    std::array<int64_t, 77>& row = expected[key];
    for (int c = 1; c < 78; ++c) {
      const int64_t value = column(data + at, c);
      const bool base = c >= 6 && (c - 6) % 6 == 0;
      row[static_cast<size_t>(c - 1)] =
          base ? static_cast<int64_t>(std::floor(static_cast<double>(value) / 256.0)) : value;
    }
    ++keyed;
  }
  zephrin::FormulaManager manager;
  if (cvgame::storeCharParamBinary(manager, data, size) != keyed) std::abort();
  for (const auto& [key, row] : expected) {
    const zephrin::CharFormulaParam* stored = manager.getCharParam(static_cast<int32_t>(key));
    if (stored == nullptr) std::abort();
    for (size_t i = 0; i < 77; ++i)
      if (stored->values[i] != row[i]) std::abort();
  }
  return 0;
}
