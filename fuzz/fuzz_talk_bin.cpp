// Talk text files in their binary form: any bytes read without reading
// past the data or allocating more than it could describe, and whatever
// was read writes back to a file that reads to the same groups.
#include <cstddef>
#include <cstdint>
#include <string>

#include "quiet_log.h"
#include "support/temp_dir.h"
#include "zephrin/talk_res.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  static const orvix::test::TempDir folder;
  (void)quiet;
  zephrin::TalkRes talk("/none/talk.bin", "/none/talk.xml");
  talk.readBin(std::string(reinterpret_cast<const char*>(data), size));
  size_t texts = 0;
  for (const auto& [id, group] : talk.groups()) {
    if (group.id != id) __builtin_trap();
    texts += group.texts.size();
  }
  if (texts > size / 4) __builtin_trap();  // every text has its length word
  const std::string path = folder.file("round.bin");
  if (!talk.saveToBin(path.c_str())) __builtin_trap();
  zephrin::TalkRes back("/none/talk.bin", "/none/talk.xml");
  back.readBin(orvix::test::TempDir::readFile(path));
  if (talk.groups().empty() != back.groups().empty()) __builtin_trap();
  for (const auto& [id, group] : talk.groups()) {
    if (group.texts.empty()) continue;  // an empty group writes no texts back
    const auto found = back.groups().find(id);
    if (found == back.groups().end() || found->second.texts != group.texts) __builtin_trap();
  }
  return 0;
}
