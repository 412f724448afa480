// The shared scanner of the engine's small text formats.
#include "orvix/glrender/token_scanner.h"

#include <cctype>
#include <cstdlib>

#include "orvix/kernel/logger.h"

namespace orvix::glrender::text {

namespace {

constexpr size_t kHexDigitsKept = 8;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters: a negative char passed to isxdigit is undefined behaviour.
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Returns a count, not an end position; 0 when there is no digit at that place or the text has
// ended.
size_t digitsFrom(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return end - at;
}

// Decimal conversion wraps at 32 bits, as an unchecked conversion would.
int32_t decimalValue(std::string_view digits) {
  bool negative = !digits.empty() && digits[0] == '-';
  uint32_t value = 0;
  for (char c : digits.substr(negative ? 1 : 0))
    value = value * 10 + static_cast<uint32_t>(c - '0');
  // Negation is done unsigned, so wrapping stays well defined. "-12" builds 12 and gives -12,
  // while "4294967297" wraps to 1.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace

// Doubles the capacity until the new depth fits, the last step being cut from 12800 to 10000. A
// refused push leaves the depth as it was.
bool SymbolStack::push(size_t count) {
  while (depth_ + count > capacity_) {
    if (capacity_ >= kMaxDepth) return false;
    capacity_ = capacity_ * 2 > kMaxDepth ? kMaxDepth : capacity_ * 2;
  }
  depth_ += count;
  return true;
}

// Groups keyword indices by first byte with a counting sort, so a scan tries only words that can
// match. For "map", "wrap", "min", the 'm' group holds indices 0 and 2, followed by the 'w' group
// with 1.
TokenScanner::TokenScanner(std::string_view text, const ScannerRules& rules)
    : text_(text), rules_(rules) {
  std::array<uint32_t, 256> counts{};
  for (std::string_view word : rules_.keywords)
    if (!word.empty()) ++counts[static_cast<unsigned char>(word[0])];
  for (size_t b = 0; b < counts.size(); ++b) firstStart_[b + 1] = firstStart_[b] + counts[b];
  byFirst_.resize(firstStart_[256]);
  std::array<uint32_t, 256> next{};
  for (size_t b = 0; b < next.size(); ++b) next[b] = firstStart_[b];
  // Going through the table in order keeps each group in table order, so the earlier of two equal
  // keywords is found first.
  for (size_t i = 0; i < rules_.keywords.size(); ++i) {
    const std::string_view word = rules_.keywords[i];
    if (!word.empty())
      byFirst_[next[static_cast<unsigned char>(word[0])]++] = static_cast<int32_t>(i);
  }
}

// Takes one blank or one whole comment per call and returns true if it moved. A comment stops
// before its line feed, which the next call takes and counts.
bool TokenScanner::skipBlankOrComment() {
  if (position_ >= text_.size()) return false;
  const char c = text_[position_];
  if (c == ' ' || c == '\t' || c == '\r') {
    ++position_;
  } else if (c == '\n') {
    ++position_;
    ++line_;
  } else if (c == rules_.commentStart) {
    while (position_ < text_.size() && text_[position_] != '\n') ++position_;
  } else {
    return false;
  }
  return true;
}

// Needs a position inside the text. The longest match wins: with "min" and "minfilter" in the
// table, "minfilter" gives 9. The keyword argument is left untouched when nothing matches.
size_t TokenScanner::keywordLength(int32_t& keyword) const {
  size_t best = 0;
  const std::string_view rest = text_.substr(position_);
  const auto first = static_cast<unsigned char>(text_[position_]);
  for (uint32_t at = firstStart_[first]; at < firstStart_[first + 1]; ++at) {
    const std::string_view word = rules_.keywords[static_cast<size_t>(byFirst_[at])];
    if (word.size() > best && rest.starts_with(word)) {
      best = word.size();
      keyword = byFirst_[at];
    }
  }
  return best;
}

size_t TokenScanner::hexLength() const {
  if (!rules_.numbers) return 0;
  if (text_.compare(position_, 2, "0x") != 0) return 0;
  size_t end = position_ + 2;
  while (end < text_.size() && isHexDigit(text_[end])) ++end;
  // "0x" with no digit after it is not a hex literal, so its "0" is left to the decimal rule.
  return end - position_ > 2 ? end - position_ : 0;
}

// A minus sign counts only when a digit follows. "-1.5" gives 4 and a float, "1." gives 1 and an
// integer with the dot left over, and ".5" is no number.
size_t TokenScanner::numberLength(bool& isFloat) const {
  isFloat = false;
  if (!rules_.numbers) return 0;
  const size_t sign = text_[position_] == '-' ? 1 : 0;
  const size_t whole = digitsFrom(text_, position_ + sign);
  if (whole == 0) return 0;
  const size_t dot = position_ + sign + whole;
  if (dot < text_.size() && text_[dot] == '.') {
    const size_t fraction = digitsFrom(text_, dot + 1);
    if (fraction > 0) {
      isFloat = true;
      return sign + whole + 1 + fraction;
    }
  }
  return sign + whole;
}

// The length includes both quotes. There are no escapes, and a string must close on its own line;
// otherwise the result is 0 and the opening quote is not taken as a string.
size_t TokenScanner::stringLength() const {
  if (text_[position_] != '"') return 0;
  for (size_t end = position_ + 1; end < text_.size(); ++end) {
    if (text_[end] == '"') return end + 1 - position_;
    if (text_[end] == '\n') return 0;
  }
  return 0;
}

Token TokenScanner::hexToken(size_t length) {
  std::string_view digits = text_.substr(position_ + 2, length - 2);
  if (digits.size() > kHexDigitsKept) {
    orvix::kernel::LogInfo("Warning: Hex literal too large, truncated to 32bits.\n");
    // The leading digits are kept, so 0x123456789 becomes 0x12345678. The caller still moves past
    // the whole literal.
    digits = digits.substr(0, kHexDigitsKept);
  }
  uint32_t value = 0;
  for (char c : digits) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    value = value * 16 + static_cast<uint32_t>(isDigit(lower) ? lower - '0' : lower - 'a' + 10);
  }
  Token token;
  token.type = TOKEN_INTEGER;
  // Values above the signed range turn negative: 0xFFFFFFFF gives -1.
  token.integer = static_cast<int32_t>(value);
  return token;
}

Token TokenScanner::next() {
  while (position_ < text_.size()) {
    if (skipBlankOrComment()) continue;
    Token token;
    int32_t keyword = -1;
    bool isFloat = false;
    const size_t keywordSize = keywordLength(keyword);
    const size_t hexSize = hexLength();
    const size_t numberSize = numberLength(isFloat);
    const size_t stringSize = stringLength();
    const char c = text_[position_];
    const bool punct = rules_.punctuation.find(c) != std::string_view::npos;
    // On equal length the keyword wins, so a keyword spelled like a number is still a keyword.
    if (keywordSize > 0 && keywordSize >= hexSize && keywordSize >= numberSize) {
      token.type = TOKEN_KEYWORD;
      token.keyword = keyword;
      position_ += keywordSize;
    } else if (punct) {
      token.type = TOKEN_PUNCT;
      token.punct = c;
      ++position_;
    } else if (hexSize > 0 && hexSize >= numberSize) {
      // For "0x1F" the decimal rule sees only the "0", length 1, against 4 for hex.
      token = hexToken(hexSize);
      position_ += hexSize;
    } else if (numberSize > 0) {
      const std::string_view digits = text_.substr(position_, numberSize);
      token.type = isFloat ? TOKEN_FLOAT : TOKEN_INTEGER;
      // strtod needs terminated text, which a view into the middle of the buffer does not give,
      // hence the temporary string.
      if (isFloat)
        token.number = std::strtod(std::string(digits).c_str(), nullptr);
      else
        token.integer = decimalValue(digits);
      position_ += numberSize;
    } else if (stringSize > 0) {
      token.type = TOKEN_STRING;
      token.text = std::string(text_.substr(position_ + 1, stringSize - 2));
      position_ += stringSize;
    } else {
      if (rules_.formatNamesCharacter) {
        // The format takes the character as a string, so it is wrapped with a terminator.
        const char character[2] = {c, '\0'};
        orvix::kernel::LogInfo(rules_.unknownCharacterFormat, line_, character);
      } else {
        orvix::kernel::LogInfo(rules_.unknownCharacterFormat, line_);
      }
      // Moving on by one character guarantees progress, so unknown input cannot hold the loop in
      // place.
      ++position_;
      continue;
    }
    return token;
  }
  // A default token is TOKEN_END, and further calls at the end of the text keep returning it.
  return Token{};
}

}  // namespace orvix::glrender::text
