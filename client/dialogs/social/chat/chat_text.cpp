// The chat's text rules: the character-safe cut, the closing of open
// colour codes and the slash prefixes.
#include "client/dialogs/social/chat_text.h"

#include <cctype>

namespace client::dialogs {

namespace {

// The longest UTF-8 sequence, so a cut steps back at most this minus one.
constexpr size_t kMostSequenceBytes = 4;

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

constexpr int32_t kChannelNormal = 0;
constexpr int32_t kChannelTeam = 1;
constexpr int32_t kChannelGuild = 2;
constexpr int32_t kChannelPlayer = 3;
constexpr int32_t kChannelPublic = 4;
constexpr size_t kPrefixBytes = 3;

}  // namespace

void cutAtCharacter(std::string& text, size_t most) {
  if (text.size() <= most) return;
  // The byte at the cut starts the first character left out; stepping back
  // over continuation bytes finds it. A longer run is no character at all
  // and is cut where it stands.
  size_t cut = most;
  for (size_t back = 1; back < kMostSequenceBytes && cut > 0 && isContinuation(text[cut]); ++back)
    --cut;
  if (isContinuation(text[cut])) cut = most;
  text.resize(cut);
}

void closeOpenCodes(std::string& text) {
  int32_t open = 0;
  size_t at = 0;
  while (at + 1 < text.size()) {
    if (text[at] != '[' || text[at + 1] != '^') {
      ++at;
      continue;
    }
    if (at + 2 < text.size() && text[at + 2] == ']') {
      if (open > 0) --open;
      at += 3;
      continue;
    }
    // A code at the very end opens one too: the closers appended after it
    // must leave nothing open when the line is read again.
    ++open;
    at += 2;
  }
  for (; open > 0; --open) text += "[^]";
}

int32_t readChannelPrefix(std::string& line, int32_t current, std::string& target,
                          bool& targetSet) {
  targetSet = false;
  if (line.size() < kPrefixBytes || line[0] != '/' || line[2] != ' ') return current;
  int32_t channel = -1;
  switch (std::tolower(static_cast<unsigned char>(line[1]))) {
    case 'g': channel = kChannelGuild; break;
    case 's': channel = kChannelNormal; break;
    case 't': channel = kChannelTeam; break;
    case 'w': channel = kChannelPublic; break;
    case 'm': channel = kChannelPlayer; break;
    default: return current;
  }
  line.erase(0, kPrefixBytes);
  if (channel != kChannelPlayer) return channel;
  const size_t space = line.find(' ');
  target = line.substr(0, space);
  targetSet = true;
  line.erase(0, space == std::string::npos ? line.size() : space);
  return channel;
}

OutgoingLine prepareOutgoingLine(std::string& line, size_t most, int32_t current) {
  cutAtCharacter(line, most);
  const size_t before = line.size();
  OutgoingLine out;
  out.channel = readChannelPrefix(line, current, out.target, out.targetSet);
  out.prefixBytes = static_cast<int32_t>(before - line.size());
  return out;
}

}  // namespace client::dialogs
