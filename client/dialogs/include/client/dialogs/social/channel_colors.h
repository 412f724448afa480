#pragma once
// The chat's channel colours of "channelcolor.xml" (configuration folder):
// twelve entries for the channels 0..11 that the chat input and the chat
// log share. Until a load succeeds every lookup is white. Main thread only.
#include <array>
#include <cstdint>

#include "client/data/data_files.h"

namespace client::dialogs {

// A channel's colour (each 0..255).
struct ChannelColor {
  int32_t red = 255;
  int32_t green = 255;
  int32_t blue = 255;
  int32_t alpha = 255;
};

class ChannelColorTable {
 public:
  static constexpr int32_t kChannels = 12;

  // The table the chat uses, one for the process.
  static ChannelColorTable& shared();

  // Reads the file once: each "fontcolor" element of "root" gives "id",
  // "r", "g", "b" (a missing one keeps the previous element's value), alpha
  // 255. A file that does not parse, has no root or holds an id outside
  // 0..11 (an Info line) leaves the table unloaded; false then.
  bool load();
  bool loaded() const { return loaded_; }
  // The entry when loaded and 0 <= id <= 11; white otherwise.
  ChannelColor color(int32_t id) const;
  const std::array<ChannelColor, kChannels>& entries() const { return entries_; }
  // Back to the state before any load.
  void forget();

 private:
  static std::array<ChannelColor, kChannels> unloadedEntries();

  std::array<ChannelColor, kChannels> entries_ = unloadedEntries();
  bool loaded_ = false;
  cvdata::FileFailureLog failures_;
};

}  // namespace client::dialogs
