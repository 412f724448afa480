#pragma once
// The keyword filter: chat texts must not contain a chat keyword; new
// character, pet and guild names must not contain a name keyword or an
// invalid character and must consist of characters of the allowed ranges.
// Texts are multi-byte in the internal code page; the keyword sets hold
// UTF-16 in lower case (A to Z lowered only). Texts of any length are
// converted whole. Main thread only.
#include <set>
#include <string>
#include <vector>

#include "zephrin/keyword_automaton.h"

namespace zephrin {

class FilterKeyword {
 public:
  struct IncludeRange {
    char16_t first;
    char16_t last;
  };

  // The process-wide filter, built on first use.
  static FilterKeyword& getInstance();

  // Each file is read at most once per filter: the first call sets its flag,
  // whatever the outcome. Problems are reported by Info or Error lines.
  void loadChatFilterString(const char* path);
  void loadNameFilterString(const char* path);

  bool hasChatKeyword(const char* text) const;
  bool hasNameKeyword(const char* text) const;
  // True with no ranges and for an empty text; false for a name longer than
  // kMaxRangeCheckedName units; else whether every unit lies in some range.
  bool isNameInRanges(const char* text) const;
  // True when a character of the invalid-character list occurs in the text
  // (characters compared in UTF-16).
  bool hasInvalidChar(const char* text) const;
  void setInvalidChars(const char* text) { invalidChars_ = text != nullptr ? text : ""; }

  const std::set<std::u16string>& chatKeywords() const { return chatKeywords_; }
  const std::set<std::u16string>& nameKeywords() const { return nameKeywords_; }
  const std::vector<IncludeRange>& includeRanges() const { return includeRanges_; }

  static constexpr size_t kMaxRangeCheckedName = 30;

 private:
  bool chatLoaded_ = false;
  bool nameLoaded_ = false;
  std::string invalidChars_;
  std::set<std::u16string> chatKeywords_;
  std::set<std::u16string> nameKeywords_;
  std::vector<IncludeRange> includeRanges_;
  KeywordAutomaton chatMatcher_;
  KeywordAutomaton nameMatcher_;
};

// The text in UTF-16 with A to Z lowered: the form every check compares.
std::u16string lowerForFilter(const char* text);

// Lowers a zero-terminated multi-byte text in place (A to Z only, through
// UTF-16 so that a trail byte of a double-byte character is never taken
// for a letter). A text that would not fit its own bytes again stays as it
// was. Nothing for null or empty.
void toLowerText(char* text);

}  // namespace zephrin
