#pragma once
// What the tooltip builders share: string-table texts formatted through
// the checked formatter within a line's 256 bytes, the "ItemManager" calls
// of the current item, and the prompt with its current colour.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "script_calls.h"

namespace cvdata::tooltip {

inline constexpr size_t kLineLimit = 255;  // a 256-byte buffer with its zero
inline constexpr uint32_t kStackable = 0x1000 | 0x20000 | 0x40000 | 0x80000;
inline constexpr uint32_t kContainer = 0x2000000;
inline constexpr uint16_t kRecipeFunction = 0x33;
inline constexpr const char* kPersonal = "ItemDBClient::createItemPromptPersonal";
// Coin icons of money texts in tooltips.
inline constexpr int32_t kCoinIconSize = 14;

inline std::string keyText(const char* key) { return StringRes::instance().getString(key); }

inline std::string keyFormat(const char* key, std::initializer_list<FormatArg> args) {
  std::string out;
  FormatChecked(out, kLineLimit, StringRes::instance().getString(key), args);
  return out;
}

inline std::string moneyText(int32_t amount) {
  std::string out;
  StringRes::instance().getMoneyString(amount, out, kCoinIconSize);
  return out;
}

// "ItemManager." + function (main thread only). The names the tooltips
// use, a few dozen, each keep their own text for the run, so a name comes
// back at the same address every time and the script name cache finds it
// without hashing; past that many, one shared buffer valid until the next
// call.
inline const char* itemManagerName(const char* function) {
  constexpr size_t kPrefixLength = sizeof("ItemManager.") - 1;
  constexpr size_t kKept = 48;
  struct Kept {
    const char* function = nullptr;
    std::string dotted;
  };
  static Kept kept[kKept];
  static size_t used = 0;
  static std::string shared;
  for (size_t i = 0; i < used; ++i)
    if (kept[i].function == function &&
        std::strcmp(kept[i].dotted.c_str() + kPrefixLength, function) == 0)
      return kept[i].dotted.c_str();
  std::string& dotted = used < kKept ? kept[used].dotted : shared;
  dotted.assign("ItemManager.");
  dotted += function;
  if (used < kKept) kept[used++].function = function;
  return dotted.c_str();
}

inline int32_t itemManagerNumber(const char* function, const char* label = kPersonal) {
  int32_t value = 0;
  CallDottedNumber(itemManagerName(function), label, value);
  return value;
}

// The prompt with its current colour. Formatted lines are made in one
// buffer that the prompt copies from, so a body of lines formats without a
// string of its own per line.
class Lines {
 public:
  explicit Lines(IPromptLines& prompt) : prompt_(prompt) {}
  void colour(uint32_t rgba) { prompt_.SetColor(rgba); }
  void line(const char* text) { prompt_.AddLine("%s", text); }
  void line(const std::string& text) { line(text.c_str()); }
  // keyFormat(key, args) as a line.
  void keyLine(const char* key, std::initializer_list<FormatArg> args) {
    FormatChecked(text_, kLineLimit, StringRes::instance().getString(key), args);
    line(text_);
  }
  // FormatText(format, args) as a line.
  void formatLine(const char* format, std::initializer_list<FormatArg> args) {
    FormatChecked(text_, SIZE_MAX, format, args);
    line(text_);
  }
  // The key's text as a line.
  void keyTextLine(const char* key) { line(StringRes::instance().getString(key)); }
  void empty() { line(""); }
  // The line buffer, for a line built in parts; the next formatted line
  // replaces it.
  std::string& text() { return text_; }
  void empties(int n) {
    for (int i = 0; i < n; ++i) empty();
  }
  IPromptLines& prompt() { return prompt_; }

 private:
  IPromptLines& prompt_;
  std::string text_;
};

}  // namespace cvdata::tooltip
