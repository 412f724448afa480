#pragma once
// The goods of the glass-ball gamble shop as "gamable.xml" in the data
// folder lists them: root "root", one "good" per good with the decimal
// attributes "icon" and "price" (read as atoi reads them), and inside it
// "prompt" elements whose "value" is one hint line of its tooltip. A good
// without "icon" or "price" and a prompt without a value (or with an
// empty one) are logged and skipped. No test framework.
#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

namespace client::dialogs {

struct GamableGood {
  uint32_t icon = 0;
  // Glass balls a purchase costs.
  uint32_t price = 0;
  std::vector<std::string> prompts;
};

// The goods of the document in file order; none, with a log line, when it
// has no "root" element.
std::vector<GamableGood> ReadGamableGoods(const TiXmlDocument& document);

}  // namespace client::dialogs
