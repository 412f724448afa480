#pragma once
// What the player reads of the game object's notices: the string table's
// texts and hints (plain and formatted), message boxes, the count-down
// dialog, and the names that the item, level and string tables give. The
// default answers with the process's tables and the toolkit's message
// box; a test or a part that is not built yet answers in its place.
// Main thread only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "client/data/text_format.h"

namespace cvgame::world {

class GameNotices {
 public:
  virtual ~GameNotices() = default;

  // The text of a string-table key (the table's missing text when none).
  virtual std::string text(const char* key);
  // The key's hint; the key's text formatted with the values, as a hint.
  virtual void hint(const char* key);
  virtual void formattedHint(const char* key, std::span<const cvdata::FormatArg> values);
  // A message box without a caption or callbacks: the style (button set
  // and flag 0x100), the flag byte and the time limit in seconds.
  virtual void messageBox(const std::string& text, uint32_t style, bool flag, uint32_t seconds);

  // The item table's name and type bits of an item id (the default
  // record's for an unknown id).
  virtual std::string itemName(uint32_t itemId);
  virtual uint32_t itemType(uint32_t itemId);
  // The level table's name of a map; empty for a map it does not hold.
  virtual std::string levelName(int32_t mapId);
  // The names of the jobs of a job bit mask, joined.
  virtual std::string jobNames(int32_t jobBits);
  // An amount as a money text and as a token-money text (icons of 14).
  virtual std::string money(int32_t amount);
  virtual std::string tokenMoney(int32_t amount);

  // The item mall's text of an entry; none without such an entry.
  virtual std::optional<std::string> mallEntryText(uint32_t entryId);
  // The count-down dialog: started with its text, its seconds and its
  // flag; stopped and cleared.
  virtual void startCountdown(const std::string& text, int32_t seconds, int32_t flag);
  virtual void stopCountdown();
  // True when a name holds a filtered keyword or character (every check
  // of the string table's filter); that filter's box is then shown.
  virtual bool filteredName(const std::string& name);

  // The chat: whether a line hits the chat keyword filter (no box shown),
  // a talk table line (index modulo the group's count; a text naming the
  // group and index when it has none), and a ready text on the hint
  // outputs of the flags (0: the chat system log) in a colour word.
  virtual bool chatKeywordHit(const std::string& line);
  virtual std::string talk(uint32_t groupId, uint32_t index);
  virtual void hintText(const std::string& text, uint8_t flags, uint32_t colour);

  // Formatted hint with the values in order.
  template <class... Values>
  void hintWith(const char* key, const Values&... values) {
    const cvdata::FormatArg packed[] = {cvdata::FormatArg(values)...};
    formattedHint(key, std::span<const cvdata::FormatArg>(packed, sizeof...(Values)));
  }
};

// The process's notices (the default above).
GameNotices& defaultGameNotices();

}  // namespace cvgame::world
