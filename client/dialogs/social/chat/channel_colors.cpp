// The channel colour table and its reader.
#include "client/dialogs/social/channel_colors.h"

#include <tinyxml.h>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Loads the colours of the chat channels from an XML file into one shared table and serves them by
// channel id. load() does its work once and later calls return at once, until forget() empties the
// table. color() gives a default colour until a load has succeeded.
constexpr const char* kColorFile = "channelcolor.xml";
constexpr int32_t kOpaque = 255;

// The attribute's integer, or previous when the element lacks it.
int32_t attributeOr(const TiXmlElement& element, const char* name, int32_t previous) {
  int value = 0;
  return element.QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : previous;
}

}  // namespace

ChannelColorTable& ChannelColorTable::shared() {
  static ChannelColorTable table;
  return table;
}

std::array<ChannelColor, ChannelColorTable::kChannels> ChannelColorTable::unloadedEntries() {
  std::array<ChannelColor, kChannels> entries{};
  entries.fill(ChannelColor{1, 0, 0, 0});
  return entries;
}

bool ChannelColorTable::load() {
  if (loaded_) return true;
  TiXmlDocument document;
  cvdata::LoadDataXml(kColorFile, document, failures_);
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) return false;
  int32_t id = 0, red = 0, green = 0, blue = 0;
  for (const TiXmlElement* entry = root->FirstChildElement("fontcolor"); entry != nullptr;
       entry = entry->NextSiblingElement("fontcolor")) {
    // A missing attribute keeps the previous entry's value: after r=255 g=0 b=0, an entry with
    // only id and g=128 becomes 255, 128, 0.
    id = attributeOr(*entry, "id", id);
    red = attributeOr(*entry, "r", red);
    green = attributeOr(*entry, "g", green);
    blue = attributeOr(*entry, "b", blue);
    // The unsigned comparison also catches negative ids, as -1 becomes 4294967295. Entries stored
    // before a bad id stay in place, but loaded_ remains false, so color() does not serve them.
    if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(kChannels)) {
      orvix::kernel::LogInfo("[CDlgChat::loadChannelColors]: channel colour id invalid!");
      return false;
    }
    entries_[static_cast<size_t>(id)] = ChannelColor{red, green, blue, kOpaque};
  }
  loaded_ = true;
  return true;
}

ChannelColor ChannelColorTable::color(int32_t id) const {
  if (!loaded_ || id < 0 || id >= kChannels) return ChannelColor{};
  return entries_[static_cast<size_t>(id)];
}

void ChannelColorTable::forget() {
  entries_ = unloadedEntries();
  loaded_ = false;
  failures_ = cvdata::FileFailureLog{};
}

}  // namespace client::dialogs
