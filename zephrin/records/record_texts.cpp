// The texts of the records: the character's text form and the guild tenet.
#include <cstring>

#include "zephrin/game_records.h"

namespace zephrin {
namespace {

// Builds the character's readable text and stores a guild's tenet, each within the size of its
// fixed field. Numbers of the packed character record are first copied out by offset with memcpy,
// because a reference or pointer to a misaligned member must not be used directly.
template <class Field, size_t Offset>
Field packed(const PlayerData& player) {
  Field value;
  std::memcpy(&value, reinterpret_cast<const char*>(&player) + Offset, sizeof value);
  return value;
}
#define PLAYER_FIELD(member) \
  packed<decltype(PlayerData::member), offsetof(PlayerData, member)>(player)

}  // namespace

std::string playerDataText(const PlayerData& player) {
  std::string name = fieldText(player.name);
  // Limits the name to one byte less than its field, the longest text that fits there with an
  // ending zero.
  if (name.size() > sizeof player.name - 1) name.resize(sizeof player.name - 1);
  std::string text = "nDBID = " + std::to_string(PLAYER_FIELD(nDBID));
  text += "\nsName = " + name;
  text += "\ncSex = ";
  // Appended as a character, not as digits like the numbers around it: a value of 49 shows as 1.
  text += static_cast<char>(player.cSex);
  text += "\ncJob = " + std::to_string(PLAYER_FIELD(cJob));
  text += "\nLevel = " + std::to_string(PLAYER_FIELD(Level));
  text += "\ndwExp = " + std::to_string(PLAYER_FIELD(dwExp));
  text += "\nwAddPoint = " + std::to_string(PLAYER_FIELD(wAddPoint));
  text += "\nwStr = " + std::to_string(PLAYER_FIELD(wStr));
  text += "\nwVit = " + std::to_string(PLAYER_FIELD(wVit));
  text += "\nwAgi = " + std::to_string(PLAYER_FIELD(wAgi));
  text += "\nwInt = " + std::to_string(PLAYER_FIELD(wInt));
  text += "\n";
  return text;
}

#undef PLAYER_FIELD

// A null or empty text clears the tenet; a longer one is cut to kRoom bytes. The text must not
// point into guild.tenet, which is cleared before the copy.
void setGuildTenet(GuildData& guild, const char* text) {
  constexpr size_t kRoom = kGuildTenetSize - 1;
  size_t length = 0;
  if (text != nullptr)
    while (length < kRoom && text[length] != '\0') ++length;
  std::memset(guild.tenet, 0, kRoom);
  if (length > 0) std::memcpy(guild.tenet, text, length);
}

}  // namespace zephrin
