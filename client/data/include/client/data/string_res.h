#pragma once
// The string table: every message the player sees is a key of
// "stringres.xml" in the data folder. Each entry holds its text, the
// outputs it goes to (flags), its colour 0xRRGGBB and the style, rectangle
// and times of the central hint. The same object holds the talk texts (its
// base), the title names of "title.xml" and the use of the keyword filter,
// and turns game values into texts (money, numbers, durations, names).
//
// One object, made on first use; main thread only. Texts returned as
// const char* point into the table (valid until it is loaded again or
// cleared) or into a buffer of the operation (valid until its next call).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/text_format.h"
#include "client/data/text_outputs.h"
#include "zephrin/talk_res.h"

namespace zephrin {
class FilterKeyword;
}

namespace cvdata {

struct StringResEntry {
  std::string text;
  std::u16string wideText;  // converted on the first wide lookup
  uint32_t flags = 0;
  uint32_t colour = 0xFFFFFF;
  std::string style;
  HintRect rect;
  bool hasRect = false;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;
  float showTime = 0.0f;
};

class StringRes : public zephrin::TalkRes {
 public:
  // Output flags of an entry.
  static constexpr uint32_t kNoChatLog = 0x01;
  static constexpr uint32_t kGameHint = 0x02;
  static constexpr uint32_t kMessageBox = 0x04;
  static constexpr uint32_t kCentralHint = 0x08;

  static constexpr const char* kMissingPrefix = "Can't find string: ";

  static StringRes& instance();

  StringRes();

  // Reads "stringres.xml" (also the reload of the game core).
  void load();
  StringResEntry* findEntry(const char* key);
  const char* getString(const char* key);
  const char16_t* getStringW(const char* key);

  void ShowHint(const char* key);
  // Formats the key's text with the arguments through the checked
  // formatter, in room of the text's length plus 512 bytes.
  template <class... Args>
  void ShowHintM(const char* key, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> packed{FormatArg(args)...};
    showHintFormatted(key, std::span<const FormatArg>(packed.data(), packed.size()));
  }
  void showHintFormatted(const char* key, std::span<const FormatArg> args);
  void showHintText(const char* text, uint8_t flags, uint32_t colour, const char* style,
                    const HintRect* rect, float fadeIn, float fadeOut, float showTime);
  void showChatLog(uint32_t channel, const char* text, const char* speaker);
  void clearStrings();

  void loadTitles();
  const char* getTitleString(uint16_t id);

  // Money, numbers and durations.
  void getMoneyString(int32_t amount, std::string& out, int32_t iconSize);
  void getTokenMoneyString(int32_t amount, std::string& out, int32_t iconSize);
  void getNumberInWords(int32_t value, std::string& out);
  const char* getTimeString(int32_t seconds);

  // Names.
  const char* getJobString(int32_t jobBits);
  const char* getPetJobString(int32_t petJobBits);
  const char* getRaceString(int32_t raceBits);
  const char* getSexString(uint8_t sexBits);
  const char* getItemTypeString(int32_t typeBits);
  const char* getProfessionDesc(uint16_t skillId);
  const char* getMakeNPCString(uint32_t placeType);
  const char* getNPCDesc(int32_t n);
  const char* getNPCType(int32_t n);
  const char* getStarString(uint32_t value);

  // Keyword filters.
  void loadKeywordFilters();
  bool hasFilteredKeyword(const std::string& text, bool showMessage, bool checkInvalidChars,
                          bool checkChatKeywords, bool checkNameKeywords);
  bool isNameCharValid(const std::string& name);

  const std::map<std::string, StringResEntry, std::less<>>& entries() const { return entries_; }
  const StringResEntry& defaultEntry() const { return default_; }
  const std::map<uint16_t, std::string>& titleNames() const { return titleNames_; }
  bool filtersLoaded() const { return filtersLoaded_; }

 private:
  void applyAttributes(const TiXmlElement& element, StringResEntry& entry);
  const char* missingText(const char* key);
  void getMoney(int32_t amount, std::string& out, int32_t iconSize, const char* const icons[3]);
  const char* bitNames(int32_t bits, int count, const char* (*keyOf)(int, char*));

  std::map<std::string, StringResEntry, std::less<>> entries_;
  // Entries found lately, by the key's address: most keys are the code's
  // own texts, asked for again and again. The key's text is still
  // compared, as a caller may build keys in one buffer. Emptied whenever
  // the entries change.
  struct RecentKey {
    const char* address = nullptr;
    const std::string* key = nullptr;
    StringResEntry* entry = nullptr;
  };
  static constexpr unsigned kRecentKeyBits = 8;
  std::array<RecentKey, size_t{1} << kRecentKeyBits> recent_{};
  StringResEntry default_;
  std::map<uint16_t, std::string> titleNames_;
  zephrin::FilterKeyword* filter_;
  bool filtersLoaded_ = false;

  std::string missing_;
  std::u16string missingWide_;
  std::string namesBuffer_;
  std::string timeBuffer_;
  FileFailureLog stringsLog_;
  FileFailureLog titlesLog_;
};

// Decimal text grouped by ",", worked in 64 bits so that the most negative
// value keeps its digits.
void formatGroupedNumber(int32_t value, std::string& out);
const char* getGroupedNumberText(int32_t value);

// Property names: the string table's keys, else the script fallback.
namespace ItemID {
const char* getPropertyString(uint16_t propertyId, bool special);
}

// Texts from the scripts.
const char* getUpgradeQualityOperateName(int32_t value);
const char* getAttributeString(int32_t a, int32_t b, int32_t c, bool d, bool e, int32_t f);

}  // namespace cvdata
