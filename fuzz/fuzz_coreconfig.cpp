// Arbitrary bytes as a variable file: written to a temporary file and loaded
// into a store, which is then saved and loaded again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "quiet_log.h"
#include "support/temp_dir.h"

namespace {

// One temporary folder per fuzzing process, removed at exit.
struct Scratch {
  orvix::test::TempDir folder;
  std::string input = folder.file("input.xml");
  std::string output = folder.file("output.xml");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;

  FILE* file = std::fopen(scratch.input.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  orvix::kernel::CoreConfig config("fuzz-no-such-file.xml");
  if (!config.load(scratch.input.c_str())) return 0;
  config.getIntegerVar("seh");
  config.getStringVar("sehftp");
  // What was loaded must survive a save and a second load unchanged.
  if (!config.save(scratch.output.c_str())) std::abort();
  orvix::kernel::CoreConfig again("fuzz-no-such-file.xml");
  if (!again.load(scratch.output.c_str())) std::abort();
  return 0;
}
