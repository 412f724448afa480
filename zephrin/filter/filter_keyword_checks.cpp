// The keyword filter's checks and the in-place lowering of multi-byte text.
#include <cstring>

#include "zephrin/filter_keyword.h"
#include "zephrin/wide_text.h"

namespace zephrin {

// Keywords and checked texts both pass through here, so they compare in the same lowered form.
std::u16string lowerForFilter(const char* text) {
  if (text == nullptr) return {};
  std::u16string wide = toWide(text);
  lowerAsciiLetters(wide);
  return wide;
}

bool FilterKeyword::hasChatKeyword(const char* text) const {
  return chatMatcher_.matches(lowerForFilter(text));
}

bool FilterKeyword::hasNameKeyword(const char* text) const {
  return nameMatcher_.matches(lowerForFilter(text));
}

bool FilterKeyword::isNameInRanges(const char* text) const {
  // Without any range there is no restriction.
  if (includeRanges_.empty()) return true;
  const std::u16string wide = toWide(text != nullptr ? text : "");
  // An overlong name is refused unchecked, which bounds the work of the loops below.
  if (wide.size() > kMaxRangeCheckedName) return false;
  for (char16_t unit : wide) {
    // Each unit needs just one range that holds it, both ends included; a single unit outside them
    // all fails the name.
    bool inside = false;
    for (const IncludeRange& range : includeRanges_)
      inside = inside || (range.first <= unit && unit <= range.last);
    if (!inside) return false;
  }
  return true;
}

bool FilterKeyword::hasInvalidChar(const char* text) const {
  if (text == nullptr || invalidChars_.empty()) return false;
  const std::u16string invalid = toWide(invalidChars_);
  return toWide(text).find_first_of(invalid) != std::u16string::npos;
}

void toLowerText(char* text) {
  if (text == nullptr || *text == '\0') return;
  const size_t length = std::strlen(text);
  const std::string lowered = lowerWideAtoZ(std::string_view(text, length));
  // The text is rewritten in its own buffer, so a result longer than the original is not written
  // and the text stays as it was. One that fits also leaves room for the terminator.
  if (lowered.empty() || lowered.size() > length) return;
  std::memcpy(text, lowered.data(), lowered.size());
  text[lowered.size()] = '\0';
}

}  // namespace zephrin
