// The expansion of quest texts and the text segment reader.
#include "client/hud/common/mission_text.h"

#include <lauxlib.h>
#include <lua.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "client/data/data_files.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::hud {

using orvix::engine::InternalToWide;

namespace {

// Expands quest texts, in which a "|" and a letter form a code, into a fixed UTF-16 buffer, and
// separately cuts texts into segments. TransformStr converts the bytes and hands them to expand,
// which writes plain runs and replacement pieces through a Run that tracks the space used and asks
// for the player at most once. Replacements come from the player, from Lua, from the services or
// from a string table loaded on first need. The returned pointer aims into the object's own
// buffer, so its text lasts only until the next TransformStr call.
MissionTextServices& services() {
  static MissionTextServices s;
  return s;
}

// The index is the number in the colour code: "|c2|" writes the third entry. reset restores these
// values, and syncQuestDescColor can replace them from Lua.
constexpr const char16_t* kDefaultColours[CStringTransform::kColourCount] = {
    u"\\c7BBFDB", u"\\cff00ff", u"\\cff0000", u"\\c00ff00",
    u"\\cff8000", u"\\c00ffff", u"\\cff8080", u"\\cf3f000"};

// Widens byte by byte, which is right only for ASCII; the callers pass numbers and fixed English
// text.
std::u16string asciiWide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// A code's id: the decimal number directly after the letter (a sign
// accepted). Without digits the id is -1 and nothing is skipped; with
// digits the reader moves past the next "|", and bar is false when there
// is none. A number beyond 32 bits is -1.
struct CodeId {
  int32_t value = -1;
  bool digits = false;
  bool bar = true;
  size_t next = 0;
};

// For "12ab|x" read from index 0 the value is 12 and next is 5, so whatever stands between the
// digits and the bar is skipped. A lone sign counts as no digits, and next stays on the sign.
CodeId readId(std::u16string_view text, size_t at) {
  CodeId id;
  id.next = at;
  size_t i = at;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  bool fits = true;
  const size_t first = i;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    if (fits) value = value * 10 + (text[i] - u'0');
    // Adding digits stops once the value is past 2147483648, so a digit run of any length cannot
    // overflow the 64-bit sum. That bound is one above INT32_MAX because -2147483648 is still a
    // valid id.
    if (value > int64_t{INT32_MAX} + 1) fits = false;
  }
  if (i == first) return id;
  id.digits = true;
  if (negative) value = -value;
  id.value = fits && value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : -1;
  const size_t bar = text.find(u'|', i);
  if (bar == std::u16string_view::npos) {
    id.bar = false;
    return id;
  }
  id.next = bar + 1;
  return id;
}

// The part (from 1) of a "|"-separated text; empty when there is none.
std::u16string partOf(const std::u16string& text, int part) {
  // For "a|b|c" and part 2, start moves to index 2 and the bar at index 3 ends the piece, giving
  // "b".
  size_t start = 0;
  for (int i = 1; i < part; ++i) {
    const size_t bar = text.find(u'|', start);
    if (bar == std::u16string::npos) return {};
    start = bar + 1;
  }
  const size_t end = text.find(u'|', start);
  return text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
}

// The value must equal one of the bits exactly: 4 in {1, 2, 4} gives part 3, while 0 or a
// combination such as 3 gives 0, for which the callers write nothing.
int partByBit(int32_t value, std::initializer_list<int32_t> bits) {
  int part = 1;
  for (int32_t bit : bits) {
    if (value == bit) return part;
    ++part;
  }
  return 0;
}

// Asks Lua for the text of an id. A missing table or function is no error and gives an empty text;
// a failing call is thrown as an exception out of the callback.
std::u16string scriptText(int32_t id) {
  std::u16string text;
  orvix::script::ScriptCall("[CStringTransform::getStrFromLua", [&text, id](lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "StringTransfrom");
    if (!lua_istable(L, -1)) return;
    lua_getfield(L, -1, "getString");
    if (!lua_isfunction(L, -1)) return;
    lua_pushnumber(L, id);
    if (lua_pcall(L, 1, 1, 0) != 0) throw std::runtime_error(lua_tostring(L, -1));
    // A number is accepted as well, since lua_tostring turns it into text. Any other result leaves
    // the text empty.
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)
      text = InternalToWide(lua_tostring(L, -1));
  });
  return text;
}

}  // namespace

void SetMissionTextServices(MissionTextServices s) { services() = std::move(s); }

std::map<int32_t, std::u16string> MissionStringsOf(const TiXmlDocument& document) {
  std::map<int32_t, std::u16string> strings;
  const TiXmlElement* root = document.FirstChildElement("misres");
  if (root == nullptr) return strings;
  for (const TiXmlElement* mis = root->FirstChildElement("mis"); mis != nullptr;
       mis = mis->NextSiblingElement("mis")) {
    int64_t id = 0;
    const char* text = mis->Attribute("str");
    // The id is read as 64 bits and checked before it is narrowed, so a too large one is skipped
    // instead of turning into another id. When an id occurs twice, the later entry wins.
    if (!cvdata::AttributeInteger(*mis, "id", id) || id < INT32_MIN || id > INT32_MAX ||
        text == nullptr)
      continue;
    strings[static_cast<int32_t>(id)] = InternalToWide(text);
  }
  return strings;
}

// ---- the expansion ----

struct CStringTransform::Run {
  char16_t* out = nullptr;
  size_t written = 0;
  // cut means that a piece did not fit, stopped that a numbered code had no closing bar. A nested
  // expansion shares the Run, so either one ends the outer text as well.
  bool cut = false;
  bool stopped = false;
  bool playerRead = false;
  MissionTextPlayer player;

  // Writes ordinary text: each character whole (a surrogate pair is one),
  // up to the first one that does not fit, which ends the output.
  void putText(std::u16string_view text) {
    if (cut) return;
    // One unit stays reserved for the closing zero that TransformStr writes.
    size_t fit = std::min(text.size(), kOutputUnits - 1 - written);
    if (fit < text.size() && fit > 0 && text[fit - 1] >= 0xD800 && text[fit - 1] < 0xDC00 &&
        text[fit] >= 0xDC00 && text[fit] < 0xE000)
      --fit;
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(fit), out + written);
    written += fit;
    // The rest can never fit here, so put only logs and sets cut. That holds after the step back
    // for a surrogate pair too: one unit is free then, but at least two are left to write.
    if (fit < text.size()) put(text.substr(fit));
  }
  // Writes a piece whole, or drops it and everything after it.
  void put(std::u16string_view piece) {
    if (cut) return;
    if (written + piece.size() > kOutputUnits - 1) {
      cut = true;
      orvix::kernel::LogInfo(
          "[CStringTransform::TransformStr]: output full at %d units, the rest dropped\r\n",
          static_cast<int>(written));
      return;
    }
    for (char16_t unit : piece) out[written++] = unit;
  }
  const MissionTextPlayer& who() {
    if (!playerRead) {
      playerRead = true;
      // When the service is absent or fails, the record is set back to its defaults, so
      // half-filled data is not used. playerRead is already set, so a failure is not retried
      // within the same call.
      if (!services().player || !services().player(player)) player = MissionTextPlayer{};
    }
    return player;
  }
};

CStringTransform& CStringTransform::instance() {
  static CStringTransform transform;
  return transform;
}

CStringTransform::CStringTransform() { reset(); }

void CStringTransform::reset() {
  for (int i = 0; i < kColourCount; ++i) colours_[i] = kDefaultColours[i];
  missionStrings_.clear();
}

// Loads the table when it is empty, so a load that gave no strings is tried again on the next
// call. An unknown id gives a visible message instead of an empty text, which makes a missing
// entry show up in the quest text.
std::u16string CStringTransform::missionString(int32_t id) {
  if (missionStrings_.empty()) {
    static cvdata::FileFailureLog failures;
    TiXmlDocument document;
    cvdata::LoadDataXml("missionstr.xml", document, failures);
    missionStrings_ = MissionStringsOf(document);
  }
  const auto found = missionStrings_.find(id);
  if (found != missionStrings_.end()) return found->second;
  char text[48];
  std::snprintf(text, sizeof text, "Can't find string:ID=%d ", id);
  return asciiWide(text);
}

// Walks the text once, copying up to the next bar and then handling the code there. inner is true
// while a mission string is being expanded inside another text.
void CStringTransform::expand(Run& run, std::u16string_view text, bool inner) {
  size_t i = 0;
  while (i < text.size() && !run.stopped && !run.cut) {
    if (text[i] != u'|') {
      const size_t bar = text.find(u'|', i);
      const size_t end = bar == std::u16string_view::npos ? text.size() : bar;
      run.putText(text.substr(i, end - i));
      i = end;
      continue;
    }
    const char16_t letter = i + 1 < text.size() ? text[i + 1] : u'\0';
    // A bar without a known letter after it is ordinary text: the bar is written and the letter
    // follows as a plain character on the next round.
    if (std::u16string_view(u"cgnrjalsp").find(letter) == std::u16string_view::npos ||
        letter == u'\0') {
      run.put(u"|");
      ++i;
      continue;
    }
    const CodeId id = readId(text, i + 2);
    if (id.digits && !id.bar) {
      orvix::kernel::LogError("[CStringTransform::GetID]: Can't find '|'! \r\n");
      run.stopped = true;
      return;
    }
    // A code without digits, such as "|n", ends right after its letter and goes on with id -1. For
    // a colour this writes nothing; for a table lookup it searches for -1.
    i = id.digits ? id.next : i + 2;
    const int32_t n = id.value;
    switch (letter) {
      case u'c':
        if (n >= 0 && n < kColourCount) run.put(colours_[n]);
        break;
      case u'g': {
        int32_t task = -1, widget = -1;
        if (n == 0) {
          if (!services().conversationWidget || !services().conversationWidget(task, widget)) break;
        } else if (n >= 101) {
          // "|g1205|" means task 12 and widget 5, and the smallest direct form, 101, means task 1
          // and widget 1. 0 takes both from the current conversation; 1 to 100 and negative
          // numbers write nothing.
          task = n / 100;
          widget = n % 100;
        } else {
          break;
        }
        const uint32_t gold = services().costGold ? services().costGold(task, widget) : 0;
        run.put(asciiWide(std::to_string(gold)));
        break;
      }
      case u'n': run.put(n == 0 ? InternalToWide(run.who().name.c_str()) : missionString(n)); break;
      case u'r':
        if (const int part = partByBit(run.who().race, {1, 2, 4}); part != 0)
          run.put(partOf(missionString(n), part));
        break;
      case u'j':
        if (const int part = partByBit(run.who().job, {1, 2, 4, 8}); part != 0)
          run.put(partOf(missionString(n), part));
        break;
      case u'a': {
        const std::u16string text = missionString(n);
        if (run.who().sex == 2) {
          run.put(partOf(text, 1));
        } else {
          // For any sex but 2, everything after the first bar is written, further bars included. A
          // text without a bar then writes nothing.
          const size_t bar = text.find(u'|');
          if (bar != std::u16string::npos) run.put(std::u16string_view(text).substr(bar + 1));
        }
        break;
      }
      case u'l': run.put(scriptText(n)); break;
      case u's': {
        const size_t end = text.find(u'|', i);
        const std::u16string_view shown =
            text.substr(i, end == std::u16string_view::npos ? std::u16string_view::npos : end - i);
        // "|s7|name|" becomes "[#7]name[#]". The shown part is copied without expanding it and
        // runs to the end of the text when no bar closes it. The link is put as one piece, so a
        // full buffer drops it whole and leaves no open tag.
        i = end == std::u16string_view::npos ? text.size() : end + 1;
        std::u16string link = u"[#" + asciiWide(std::to_string(n)) + u"]";
        link.append(shown);
        link += u"[#]";
        run.put(link);
        break;
      }
      case u'p':
        // Only this code expands the string it fetches; the others write theirs as it is. A "|p"
        // inside a mission string is ignored, so a string that names itself cannot recurse without
        // end.
        if (!inner) {
          const std::u16string mission = missionString(n);
          expand(run, mission, true);
        }
        break;
      default: break;
    }
  }
}

const char16_t* CStringTransform::TransformStr(const char* text) {
  // Cleared first, so that each early return gives an empty text and not the result of the call
  // before.
  output_[0] = u'\0';
  const size_t size = text != nullptr ? std::char_traits<char>::length(text) : 0;
  if (size == 0) {
    orvix::kernel::LogInfo(
        "[CStringTransform::TransformStr]: transform string failed! nSize = %d \r\n", 0);
    return output_.data();
  }
  if (size > kMostInputBytes) {
    orvix::kernel::LogError(
        "[CStringTransform::TransformStr]: transform string Error! nSize = %d \r\n",
        static_cast<int>(size));
    return output_.data();
  }
  // The internal code page gives at most one unit per byte.
  const int units = orvix::kernel::MultiByteToWide(text, input_.data(), static_cast<int>(size),
                                                   static_cast<int>(input_.size()), -1);
  Run run;
  run.out = output_.data();
  if (units > 0) expand(run, std::u16string_view(input_.data(), static_cast<size_t>(units)), false);
  output_[run.written] = u'\0';
  return output_.data();
}

void CStringTransform::syncQuestDescColor() {
  orvix::script::ScriptCall("CStringTransform::syncQuestDescColor", [this](lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "Task");
    if (!lua_istable(L, -1)) return;
    char name[32];
    for (int i = 0; i < kColourCount; ++i) {
      std::snprintf(name, sizeof name, "QUEST_DESC_COLOR_C%d", i);
      lua_getfield(L, -1, name);
      // Only real Lua strings are taken; a missing entry or a number leaves the present colour as
      // it was.
      if (lua_type(L, -1) == LUA_TSTRING) {
        std::u16string colour = InternalToWide(lua_tostring(L, -1));
        if (colour.size() > kColourUnits) {
          colour.resize(kColourUnits);
          // The cut can fall inside a surrogate pair, and the lone first half is then dropped.
          if (colour.back() >= 0xD800 && colour.back() < 0xDC00) colour.pop_back();
        }
        colours_[i] = std::move(colour);
      }
      // Takes the value off again, so that the table is back on top for the next lua_getfield.
      lua_pop(L, 1);
    }
  });
}

// ---- the segment reader ----

void TextSegmentReader::setText(const char16_t* text) {
  // The reader works on its own copy, so the caller's buffer may go away afterwards. A null
  // pointer gives an empty text.
  input_ = text != nullptr ? std::u16string(text) : std::u16string();
  if (input_.size() > kUnits - 1) input_.resize(kUnits - 1);
  read_ = 0;
}

// "ab|o0|cd" gives "ab" and then "cd"; an "|o" code with another number is dropped without ending
// the segment. An empty result does not prove the end, as a text that starts with "|o0|" has an
// empty first segment. The reference is to a buffer that the next call overwrites.
const std::u16string& TextSegmentReader::nextSegment() {
  output_.clear();
  while (read_ < input_.size()) {
    const char16_t c = input_[read_];
    if (c != u'|') {
      output_ += c;
      ++read_;
      continue;
    }
    ++read_;  // the "|" is dropped
    if (read_ >= input_.size() || input_[read_] != u'o') continue;
    const CodeId id = readId(input_, read_ + 1);
    if (id.digits && !id.bar) {
      orvix::kernel::LogError("[CStringTransform::GetID]: Can't find '|'! \r\n");
      // A numbered code without its bar ends the reading: the text gathered so far is still
      // returned, and later calls give empty segments.
      read_ = input_.size();
      break;
    }
    read_ = id.digits ? id.next : read_ + 1;
    if (id.digits && id.value == 0) break;
  }
  return output_;
}

namespace {
int syncQuestDescColor(lua_State* /*L*/) {
  CStringTransform::instance().syncQuestDescColor();
  return 0;
}
}  // namespace

void RegisterMissionTextScripts(lua_State* L) {
  lua_register(L, "syncQuestDescColor", &syncQuestDescColor);
}

}  // namespace client::hud
