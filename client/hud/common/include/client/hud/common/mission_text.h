#pragma once
// The expansion of quest and NPC texts. A text in the internal code page
// holds codes that start with "|" and a letter, most of them followed by a
// decimal id and a closing "|":
//
//   |c id|          a colour of the colour table (0 to 7), else nothing
//   |g id|          a money amount: 0 the current conversation's task
//                   widget, 101 and more task id / 100 with widget id % 100
//   |n id|          0 the player's name, else the mission string id
//   |r id| |j id|   the part of the mission string ("|"-separated) chosen
//                   by the player's race (1, 2, 4) or class (1, 2, 4, 8)
//   |a id|          by sex: the first part for sex 2, else what follows it
//   |l id|          the text of the script's "StringTransfrom.getString"
//   |s id|text|     a link: "[#" id "]" text "[#]"
//   |p id|          the mission string with its own codes expanded (once:
//                   a "|p" inside it gives nothing)
//   | other         "|" itself; the character is read as text
//
// An id with no digits is -1 and nothing is skipped; an id that does not
// fit 32 bits is -1 too. With digits but no later "|" the expansion ends
// there with an Error line. The result is UTF-16 of at most 2047 units; a
// code's expansion (a colour, a link, a name, a surrogate pair) is written
// whole or not at all, and everything after the first piece that does not
// fit is dropped, with one Info line per call. Mission strings come from
// "missionstr.xml" (root "misres", elements "mis" with "id" and "str"),
// read on first use and again while none was read.
//
// The text segment reader cuts NPC and quest texts into pages at their
// "|o0|" codes. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class TiXmlDocument;
struct lua_State;

namespace client::hud {

// The local player as the codes read it.
struct MissionTextPlayer {
  std::string name;  // internal code page
  int32_t sex = 0;
  int32_t race = 0;
  int32_t job = 0;
};

// What the expansion reaches outside. An empty hook answers none.
struct MissionTextServices {
  // The local player; false when there is none.
  std::function<bool(MissionTextPlayer& player)> player;
  // The task and widget of the current NPC conversation; false for none.
  std::function<bool(int32_t& task, int32_t& widget)> conversationWidget;
  // The quest log's cost of a task widget; 0 when empty.
  std::function<uint32_t(int32_t task, int32_t widget)> costGold;
};

void SetMissionTextServices(MissionTextServices services);

// The mission strings of a parsed "missionstr.xml".
std::map<int32_t, std::u16string> MissionStringsOf(const TiXmlDocument& document);

class CStringTransform {
 public:
  // Output units, the terminator included.
  static constexpr size_t kOutputUnits = 2048;
  // The longest input in bytes.
  static constexpr size_t kMostInputBytes = 2046;
  static constexpr int kColourCount = 8;
  static constexpr size_t kColourUnits = 9;

  static CStringTransform& instance();

  // The expanded text; valid until the next call.
  const char16_t* TransformStr(const char* text);
  // Copies the scripts' "Task.QUEST_DESC_COLOR_C0" to "C7" into the colour
  // table (each cut to 9 units); missing or non-text values keep theirs.
  void syncQuestDescColor();

  const std::u16string& colour(int index) const { return colours_[index]; }
  // The mission string, or "Can't find string:ID=<id> ".
  std::u16string missionString(int32_t id);
  // Forgets the mission strings and puts the colours back (tests).
  void reset();

 private:
  CStringTransform();
  struct Run;
  void expand(Run& run, std::u16string_view text, bool inner);

  std::array<std::u16string, kColourCount> colours_;
  std::map<int32_t, std::u16string> missionStrings_;
  std::array<char16_t, kOutputUnits> output_{};
  std::array<char16_t, kMostInputBytes> input_{};
};

class TextSegmentReader {
 public:
  static constexpr size_t kUnits = 2048;

  // The text to cut (cut to 2047 units); reading starts at its beginning.
  void setText(const char16_t* text);
  // The next page: the text up to the next "|o0|" (other "|o" codes and
  // single "|" dropped), or to the end.
  const std::u16string& nextSegment();
  bool atEnd() const { return read_ >= input_.size(); }

 private:
  std::u16string input_;
  std::u16string output_;
  size_t read_ = 0;
};

// "syncQuestDescColor" among the scripts' functions.
void RegisterMissionTextScripts(lua_State* L);

}  // namespace client::hud
