#pragma once
// The chat channels' file: which chat kinds each tab of the chat log shows.
// The shipped defaults ("default_channel_config.xml") and the player's own
// file ("channel_config.xml") share the form:
//
//   <?xml version="1.0" encoding="gb2312" standalone="yes" ?>
//   <root>
//       <channel id="0">
//           <chat id="0" switch="1" />
//           <chat id="7" switch="0" />
//       </channel>
//   </root>
//
// Reading takes each "id" and "switch" as atoi would (a missing one is 0,
// "switch" other than 0 shows the kind); elements of other names are
// passed over, and a tab or kind given twice keeps its last value. Writing
// lists the tabs and their kinds in ascending order, "id" before "switch",
// each switch as 1 or 0. No files here (channel_config.h opens and saves
// them).
#include <cstdint>
#include <map>

class TiXmlDocument;

namespace client::hud {

// Chat kind to shown; tab id to its kinds.
using ChannelSwitches = std::map<int32_t, bool>;
using ChannelConfig = std::map<int32_t, ChannelSwitches>;

// Adds the document's switches to the configuration (nothing is emptied
// first: a tab read gains or changes the kinds listed for it). False, and
// nothing added, when the document has no "root" element.
bool ReadChannelConfig(const TiXmlDocument& document, ChannelConfig& config);
// The declaration and "root" with every tab of the configuration.
void BuildChannelConfigDocument(const ChannelConfig& config, TiXmlDocument& document);

}  // namespace client::hud
