// "gamable.xml" texts into the gamble shop's goods. The reader's goods
// must be, in order, exactly the file's "good" elements under "root" that
// carry both "icon" and "price", with the numbers atoi reads from them,
// and each good's hint lines the non-empty "value"s of its "prompt"
// elements: no good without an icon and a price from the file, and no
// empty hint line.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/dialogs/items/gamable_goods.h"
#include "quiet_log.h"

namespace {

using client::dialogs::GamableGood;

void fail(const char* what) {
  std::fprintf(stderr, "gamble goods invariant broken: %s\n", what);
  std::abort();
}

// The goods the file states, walked apart from the reader.
std::vector<GamableGood> statedGoods(const TiXmlDocument& document) {
  std::vector<GamableGood> goods;
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) return goods;
  for (const TiXmlElement* good = root->FirstChildElement("good"); good != nullptr;
       good = good->NextSiblingElement("good")) {
    const char* icon = good->Attribute("icon");
    const char* price = good->Attribute("price");
    if (icon == nullptr || price == nullptr) continue;
    GamableGood stated;
    stated.icon = static_cast<uint32_t>(std::atoi(icon));
    stated.price = static_cast<uint32_t>(std::atoi(price));
    for (const TiXmlElement* prompt = good->FirstChildElement("prompt"); prompt != nullptr;
         prompt = prompt->NextSiblingElement("prompt")) {
      const char* value = prompt->Attribute("value");
      if (value != nullptr && value[0] != '\0') stated.prompts.emplace_back(value);
    }
    goods.push_back(stated);
  }
  return goods;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (keepKernelLogPrivate(), true);
  (void)quiet;
  TiXmlDocument document;
  document.Parse(std::string(reinterpret_cast<const char*>(data), size).c_str());
  const std::vector<GamableGood> goods = client::dialogs::ReadGamableGoods(document);
  const std::vector<GamableGood> stated = statedGoods(document);
  if (goods.size() != stated.size()) fail("good count");
  for (size_t i = 0; i < goods.size(); ++i) {
    if (goods[i].icon != stated[i].icon) fail("icon");
    if (goods[i].price != stated[i].price) fail("price");
    if (goods[i].prompts != stated[i].prompts) fail("hint lines");
    for (const std::string& line : goods[i].prompts)
      if (line.empty()) fail("empty hint line");
  }
  return 0;
}
