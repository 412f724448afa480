// Install-record files: what reads is printed again and reads back to the
// same records.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/core/install_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace launcher::core;
  const std::string text(reinterpret_cast<const char*>(data), size);
  InstallRecords records;
  if (!ParseInstallRecords(text, records)) {
    if (!records.empty()) std::abort();
    return 0;
  }
  InstallRecords again;
  if (!ParseInstallRecords(FormatInstallRecords(records), again) || again != records) std::abort();
  return 0;
}
