// "charkeyframe.xml" read by the keyframe model node. Whatever the text,
// the reader answers without crashing, files every record under its own id,
// and reading the same text again into the tables it made changes nothing:
// a table holds only what the text says, a later record of an id replacing
// an earlier one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

namespace {

using orvix::engine::ActionTable;
using orvix::engine::KeyframeActionTables;

void fail(const char* what) {
  std::fprintf(stderr, "keyframe action tables broken: %s\n", what);
  std::abort();
}

void checkIds(const ActionTable& table) {
  for (const auto& [id, action] : table)
    if (action.id != id) fail("action under another id");
}

bool same(const ActionTable& a, const ActionTable& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.animation != j->second.animation) return false;
    // Bit patterns: a NaN time read twice is the same NaN.
    if (std::memcmp(&i->second.time, &j->second.time, sizeof(float)) != 0 ||
        std::memcmp(&i->second.ktime, &j->second.ktime, sizeof(float)) != 0)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepKernelLogPrivate();  // the run's log goes to a private folder
  q5Kernel_GetKernelServer()->Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  KeyframeActionTables once;
  const bool read = orvix::engine::Nkeyframe::readActionConfig(text, size, "/f.xml", once);
  checkIds(once.defaults);
  for (const auto& [file, table] : once.models) checkIds(table);
  KeyframeActionTables twice = once;
  if (orvix::engine::Nkeyframe::readActionConfig(text, size, "/f.xml", twice) != read)
    fail("a second read answered otherwise");
  if (!same(once.defaults, twice.defaults)) fail("default table changed on a second read");
  if (once.models.size() != twice.models.size()) fail("model tables added on a second read");
  for (const auto& [file, table] : once.models) {
    auto other = twice.models.find(file);
    if (other == twice.models.end() || !same(table, other->second))
      fail("model table changed on a second read");
  }
  return 0;
}
