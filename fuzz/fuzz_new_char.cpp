// newchar.xml from outside, read as the creation scene reads it (camera
// paths not loaded). Oracle: the same text read twice gives the same
// entries; never more class entries than the text names "classes", nor
// more flights than it names "fly"; every entry's sex is 1 or 2.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "client/shell/new_char_scene.h"
#include "quiet_log.h"
#include "word_count.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int32_t scene = 0, sceneAgain = 0;
  std::vector<client::shell::NewCharClass> classes, classesAgain;
  std::vector<client::shell::NewCharFly> flies, fliesAgain;
  const bool read = client::shell::ReadNewCharText(text, scene, classes, flies);
  if (client::shell::ReadNewCharText(text, sceneAgain, classesAgain, fliesAgain) != read)
    std::abort();
  if (!read) return 0;
  if (scene != sceneAgain || classes.size() != classesAgain.size() ||
      flies.size() != fliesAgain.size())
    std::abort();
  if (classes.size() > WordCount(text, "classes") || flies.size() > WordCount(text, "fly"))
    std::abort();
  for (size_t i = 0; i < classes.size(); ++i) {
    const client::shell::NewCharClass& entry = classes[i];
    if (entry.sex != 1 && entry.sex != 2) std::abort();
    if (entry.classBit != classesAgain[i].classBit || entry.raceBit != classesAgain[i].raceBit)
      std::abort();
    for (uint8_t choice : entry.look)
      if (choice != 0) std::abort();
  }
  return 0;
}
