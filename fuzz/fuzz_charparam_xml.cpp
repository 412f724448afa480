// charparam.xml from outside, stored as the job parameter table stores it.
// Oracle: the same text stored twice gives the same count, never more rows
// than the text names "row", and none when the text does not parse.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/game/core/char_param_table.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"
#include "zephrin/formula_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zephrin::FormulaManager first;
  zephrin::FormulaManager second;
  const size_t stored = cvgame::storeCharParamXml(first, text);
  if (cvgame::storeCharParamXml(second, text) != stored) std::abort();
  size_t rows = 0;
  for (size_t at = text.find("row"); at != std::string_view::npos; at = text.find("row", at + 1))
    ++rows;
  if (stored > rows) std::abort();
  TiXmlDocument document;
  if (stored != 0 && !orvix::kernel::ParseXmlText(document, text, "the fuzz input")) std::abort();
  return 0;
}
