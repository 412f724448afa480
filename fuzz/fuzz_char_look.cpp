// charlook.xml from outside, read into the look table. Oracle: the same
// text read twice gives the same looks and effect cases; never more looks
// than the text names "look"; every entry is found under its own id and
// carries its element copy under the name "node".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "client/characters/char_model_config.h"
#include "quiet_log.h"
#include "word_count.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  namespace cc = client::characters;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  cc::ResetCharModelConfigForTest();
  const bool loaded = cc::LoadCharModelConfigText(text);
  const size_t looks = cc::CharModelConfigCount();
  const size_t cases = cc::EffectCaseCount();
  if (!loaded && (looks != 0 || cases != 0)) std::abort();
  if (looks > WordCount(text, "look")) std::abort();
  cc::ResetCharModelConfigForTest();
  if (cc::LoadCharModelConfigText(text) != loaded || cc::CharModelConfigCount() != looks ||
      cc::EffectCaseCount() != cases)
    std::abort();
  for (uint32_t id = 0; id < 64; ++id) {
    const cc::CharModelConfig* entry = cc::GetModelConfig(id);
    if (entry == nullptr) continue;
    if (entry->_nLookID != id && entry->_nLookID != 0) std::abort();
    if (std::strcmp(entry->_xmlNode.Value(), "node") != 0) std::abort();
  }
  cc::ResetCharModelConfigForTest();
  return 0;
}
