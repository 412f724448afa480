// The chat channels' file read into and written from a configuration.
#include "client/hud/common/channel_config_file.h"

#include <tinyxml.h>

#include "orvix/kernel/number_text.h"

namespace client::hud {
namespace {

// A missing attribute reads as 0: an id then means tab or kind 0, and a switch means off.
int32_t integerAttribute(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text != nullptr ? orvix::kernel::ParseIntegerText(text) : 0;
}

}  // namespace

// Merges into config: entries the file does not name stay, and a repeated id takes the later
// value. Only a missing root element gives false, before config is touched. An empty root is a
// valid file.
bool ReadChannelConfig(const TiXmlDocument& document, ChannelConfig& config) {
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) return false;
  for (const TiXmlElement* channel = root->FirstChildElement("channel"); channel != nullptr;
       channel = channel->NextSiblingElement("channel")) {
    // Creates the tab even if it holds no chat elements. Such a tab counts as present, so
    // DlgChannelConfig does not fill it from the defaults.
    ChannelSwitches& switches = config[integerAttribute(*channel, "id")];
    for (const TiXmlElement* chat = channel->FirstChildElement("chat"); chat != nullptr;
         chat = chat->NextSiblingElement("chat"))
      switches[integerAttribute(*chat, "id")] = integerAttribute(*chat, "switch") != 0;
  }
  return true;
}

// Writes the form ReadChannelConfig reads: tab 1 with kind 3 on becomes a channel with id 1
// holding a chat with id 3 and switch 1.
void BuildChannelConfigDocument(const ChannelConfig& config, TiXmlDocument& document) {
  document.Clear();
  document.InsertEndChild(TiXmlDeclaration("1.0", "gb2312", "yes"));
  TiXmlElement root("root");
  for (const auto& [tab, switches] : config) {
    TiXmlElement channel("channel");
    channel.SetAttribute("id", tab);
    for (const auto& [kind, shown] : switches) {
      TiXmlElement chat("chat");
      chat.SetAttribute("id", kind);
      chat.SetAttribute("switch", shown ? 1 : 0);
      // InsertEndChild stores a copy, so an element must be complete before it is inserted. That
      // is why chat goes into channel, channel into root, and root into the document last.
      channel.InsertEndChild(chat);
    }
    root.InsertEndChild(channel);
  }
  document.InsertEndChild(root);
}

}  // namespace client::hud
