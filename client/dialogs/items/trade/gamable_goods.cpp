// The gamble shop's goods read from its data file's document.
#include "client/dialogs/items/gamable_goods.h"

#include <cstdlib>
#include <utility>

#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

constexpr const char* kBadGamableElement = "[DlgGamable::onInitDlg] some error in xml file\r\n";

// The decimal attribute as atoi reads it, held to 32 bits.
uint32_t gamableDecimal(const char* text) { return static_cast<uint32_t>(std::atoi(text)); }

}  // namespace

std::vector<GamableGood> ReadGamableGoods(const TiXmlDocument& document) {
  std::vector<GamableGood> goods;
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) {
    orvix::kernel::LogError("[DlgGamable::onInitDlg]no root. \n");
    return goods;
  }
  for (const TiXmlElement* element = root->FirstChildElement("good"); element != nullptr;
       element = element->NextSiblingElement("good")) {
    const char* icon = element->Attribute("icon");
    const char* price = element->Attribute("price");
    if (icon == nullptr || price == nullptr) {
      orvix::kernel::LogError(kBadGamableElement);
      continue;
    }
    GamableGood good;
    good.icon = gamableDecimal(icon);
    good.price = gamableDecimal(price);
    for (const TiXmlElement* prompt = element->FirstChildElement("prompt"); prompt != nullptr;
         prompt = prompt->NextSiblingElement("prompt")) {
      const char* value = prompt->Attribute("value");
      // An empty line would show as a blank line under the price.
      if (value == nullptr || value[0] == '\0') {
        orvix::kernel::LogError(kBadGamableElement);
        continue;
      }
      good.prompts.emplace_back(value);
    }
    goods.push_back(std::move(good));
  }
  return goods;
}

}  // namespace client::dialogs
