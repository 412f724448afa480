// The trade display configuration of "trade_config.xml".
#include <tinyxml.h>

#include "client/data/data_files.h"
#include "client/data/goods.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace cvdata {
namespace {

// An absent element leaves the colour with the value it had before the call.
void readColour(const TiXmlElement* element, TradeConfigClient::Colour& colour) {
  if (element == nullptr) return;
  const char* names[4] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) ReadField(*element, names[i], colour[i]);
}

}  // namespace

// The constructor loads the file, so the first caller pays for the reading. After a failed load
// the object still exists, and later calls do not try again.
TradeConfigClient& TradeConfigClient::getInstance() {
  static TradeConfigClient config;
  return config;
}

TradeConfigClient::TradeConfigClient() { load(); }

// Both early exits leave prices_ empty and the colours untouched, so find() then answers null for
// any type.
void TradeConfigClient::load() {
  const std::string path = DataFilePath("trade_config.xml");
  std::string bytes;
  FileFailureLog log;
  if (ReadVirtualFile(path.c_str(), bytes, log) != ReadResult::Read) {
    orvix::kernel::LogInfo("[TradeConfigClient::load]Create failed, open %s failed\n",
                           path.c_str());
    return;
  }
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, bytes, path.c_str());
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    orvix::kernel::LogError("[TradeConfigClient::load]no root item. \n");
    return;
  }
  readColour(root->FirstChildElement("color_n"), colourN_);
  readColour(root->FirstChildElement("color_y"), colourY_);
  for (const TiXmlElement* element = root->FirstChildElement("price"); element != nullptr;
       element = element->NextSiblingElement("price")) {
    int32_t id = 0;
    if (!ReadField(*element, "id", id)) continue;
    // The subscript creates the entry on first sight. A second "price" with the same id writes
    // into the same entry, and if it has no "prompt" the earlier prompt stays.
    PriceConfig& config = prices_[id];
    config.type = id;
    ReadField(*element, "icon", config.icon);
    if (const char* prompt = element->Attribute("prompt")) config.prompt = prompt;
  }
}

// Null means the type is not configured, so callers must test the result. The pointer refers into
// prices_ and is not theirs to free.
const PriceConfig* TradeConfigClient::find(int32_t type) const {
  const auto found = prices_.find(type);
  return found != prices_.end() ? &found->second : nullptr;
}

}  // namespace cvdata
