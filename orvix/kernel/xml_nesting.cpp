// The shape of an XML text (its nesting depth, the most attributes of one
// element and the most bytes of their names), measured the way the XML
// reader walks it.
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "orvix/kernel/xml_text.h"

namespace orvix::kernel {

namespace {

constexpr size_t kEnd = std::string_view::npos;

// When the reader takes a UTF-8 sequence as one character: it then steps
// over a '<' or a quote that follows a lead byte, so the scan must too.
enum class Utf8Steps { kFromStart, kNever, kAfterTopDeclaration };

bool isWhiteSpace(unsigned char c) { return std::isspace(c) != 0 || c == '\n' || c == '\r'; }
// The reader takes every byte from 127 up as a letter.
bool startsName(unsigned char c) { return c >= 127 || std::isalpha(c) != 0 || c == '_'; }
bool continuesName(unsigned char c) {
  return c >= 127 || std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.' || c == ':';
}
// The digits of numeric references, in any locale.
bool isDecimalDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(unsigned char c) {
  return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
unsigned char lowered(unsigned char c) {
  return c < 128 ? static_cast<unsigned char>(std::tolower(c)) : c;
}

// One pass over the text. Where the reader would stop with an error the
// scan may go on: what it counts after that point only errs towards more.
// It must never skip text the reader reads as markup, so every construct
// ends exactly where the reader ends it.
class NestingScan {
 public:
  NestingScan(std::string_view text, Utf8Steps steps)
      : text_(text),
        utf8_(steps == Utf8Steps::kFromStart),
        switchAtDeclaration_(steps == Utf8Steps::kAfterTopDeclaration) {}

  XmlTextShape run() {
    size_t i = 0;
    while (i < text_.size()) i = text_[i] == '<' ? afterMarkup(i) : nextTextChar(i);
    return shape_;
  }

 private:
  unsigned char at(size_t i) const {
    return i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0;
  }
  bool startsWith(size_t i, std::string_view prefix) const {
    return text_.substr(std::min(i, text_.size())).substr(0, prefix.size()) == prefix;
  }
  bool startsWithAnyCase(size_t i, std::string_view prefix) const {
    for (size_t k = 0; k < prefix.size(); ++k)
      if (lowered(at(i + k)) != static_cast<unsigned char>(prefix[k])) return false;
    return true;
  }
  size_t past(size_t from, std::string_view terminator) const {
    const size_t found = text_.find(terminator, std::min(from, text_.size()));
    return found == kEnd ? kEnd : found + terminator.size();
  }

  // The next character of text or of a quoted value: in UTF-8 the reader
  // takes the length of a sequence from its lead byte.
  size_t nextChar(size_t i) const {
    if (!utf8_) return i + 1;
    return i + static_cast<size_t>(std::max(TiXmlBase::utf8ByteTable[at(i)], 1));
  }

  // The next character of element text or of a quoted value, where the
  // reader takes '&' for a reference.
  size_t nextTextChar(size_t i) const { return at(i) == '&' ? afterReference(i) : nextChar(i); }

  // A numeric reference "&#digits;" or "&#xhex;" is read up to the first ';'
  // behind it, wherever that lies, when the characters between that ';' and
  // the last '#' (or 'x') before it are all digits: so one can take a quote,
  // a '>' or an end tag with it. Any other '&' is one character; a numeric
  // reference with something else before its ';' stops the reader, which
  // leaves what the scan counts after it free to err towards more.
  size_t afterReference(size_t i) const {
    if (at(i + 1) != '#' || at(i + 2) == 0) return i + 1;
    const bool hex = at(i + 2) == 'x';
    if (hex && at(i + 3) == 0) return i + 1;
    const size_t end = text_.find(';', i + (hex ? 3 : 2));
    if (end == kEnd) return i + 1;
    size_t k = end - 1;
    while (at(k) != (hex ? 'x' : '#')) {
      if (!(hex ? isHexDigit(at(k)) : isDecimalDigit(at(k)))) return i + 1;
      --k;
    }
    return end + 1;
  }

  // In UTF-8 the reader also skips byte-order marks and two non-characters
  // wherever it skips white space.
  bool isMark(size_t i) const {
    return at(i) == 0xEF && ((at(i + 1) == 0xBB && at(i + 2) == 0xBF) ||
                             (at(i + 1) == 0xBF && (at(i + 2) & 0xFE) == 0xBE));
  }
  size_t skipWhiteSpace(size_t i) const {
    while (i < text_.size()) {
      if (utf8_ && isMark(i)) {
        i += 3;
        continue;
      }
      if (!isWhiteSpace(at(i))) break;
      ++i;
    }
    return i;
  }

  size_t afterMarkup(size_t i) {
    if (startsWithAnyCase(i, "<?xml")) return afterTopDeclaration(i);
    if (startsWith(i, "<!--")) return past(i + 4, "-->");
    if (startsWith(i, "<![CDATA[")) return past(i + 9, "]]>");
    if (startsWith(i, "</")) {
      depth_ = std::max(0, depth_ - 1);
      return past(i + 2, ">");
    }
    if (startsName(at(i + 1))) return afterStartTag(i + 1);
    // Other "<!" and "<?" forms, and '<' before anything else, are read
    // up to the first '>' whatever quotes they hold.
    return past(i + 1, ">");
  }

  // Only the first declaration of the top level names the encoding.
  size_t afterTopDeclaration(size_t i) {
    const size_t end = afterDeclaration(i + 5);
    if (depth_ == 0 && switchAtDeclaration_) {
      utf8_ = true;
      switchAtDeclaration_ = false;
    }
    return end;
  }

  // A start tag from its name: quoted values may hold '<' and '>'; "/>"
  // closes the element at once. The reader takes no attribute without its
  // '=', so the '=' outside quoted values number at least its attributes
  // (an unquoted value may hold more), also of a tag it stops in; the names
  // before them hold at least the bytes of its attribute names.
  size_t afterStartTag(size_t i) {
    shape_.depth = std::max(shape_.depth, depth_ + 1);
    int attributes = 0;
    size_t nameBytes = 0;
    size_t end = kEnd;
    for (size_t j = i; j < text_.size(); ++j) {
      const char c = text_[j];
      if (c == '"' || c == '\'') {
        j = afterQuoted(j + 1, c);
        if (j == kEnd) break;
        --j;
      } else if (c == '=') {
        ++attributes;
        nameBytes += nameBytesBefore(j);
      } else if (c == '>') {
        if (text_[j - 1] != '/') ++depth_;
        end = j + 1;
        break;
      }
    }
    shape_.attributes = std::max(shape_.attributes, attributes);
    shape_.attributeNameBytes = std::max(shape_.attributeNameBytes, nameBytes);
    return end;
  }

  // The bytes of the name before the '=' at equals. The reader takes the
  // name characters after a blank, then skips white space (and in UTF-8
  // marks) up to the '=': what lies between the last run of name
  // characters and the '=' counts only with the marks it holds, whose bytes
  // may be the end of the name. The walk from one '=' stops at the '=' or
  // the quote before it, so the walks of a tag cover each byte once.
  size_t nameBytesBefore(size_t equals) const {
    size_t k = equals;
    size_t bytes = 0;
    while (k > 0) {
      if (isWhiteSpace(at(k - 1))) {
        --k;
      } else if (utf8_ && k >= 3 && isMark(k - 3)) {
        k -= 3;
        bytes += 3;
      } else {
        break;
      }
    }
    for (; k > 0 && continuesName(at(k - 1)); --k) ++bytes;
    return bytes;
  }

  size_t afterQuoted(size_t i, char quote) const {
    while (i < text_.size()) {
      if (text_[i] == quote) return i + 1;
      i = nextTextChar(i);
    }
    return kEnd;
  }

  // The declaration ends at its first '>' outside the quoted values of
  // "version", "encoding" and "standalone"; other quotes do not count.
  size_t afterDeclaration(size_t i) const {
    while (i < text_.size()) {
      if (text_[i] == '>') return i + 1;
      i = skipWhiteSpace(i);
      if (startsWithAnyCase(i, "version") || startsWithAnyCase(i, "encoding") ||
          startsWithAnyCase(i, "standalone")) {
        i = afterDeclarationValue(i);
        continue;
      }
      while (i < text_.size() && text_[i] != '>' && !isWhiteSpace(at(i))) ++i;
    }
    return kEnd;
  }

  // A name, '=' and a value, quoted or not; the reader gives up (and reads
  // no further markup) where this returns the end.
  size_t afterDeclarationValue(size_t i) const {
    while (continuesName(at(i))) ++i;
    i = skipWhiteSpace(i);
    if (at(i) != '=') return kEnd;
    i = skipWhiteSpace(i + 1);
    const char c = static_cast<char>(at(i));
    if (c == '"' || c == '\'') return afterQuoted(i + 1, c);
    for (; i < text_.size() && !isWhiteSpace(at(i)) && text_[i] != '/' && text_[i] != '>'; ++i)
      if (text_[i] == '"' || text_[i] == '\'') return kEnd;
    return i;
  }

  std::string_view text_;
  bool utf8_;
  bool switchAtDeclaration_;
  int depth_ = 0;
  XmlTextShape shape_;
};

bool startsWithByteOrderMark(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF"; }

}  // namespace

XmlTextShape XmlShape(std::string_view text, TiXmlEncoding encoding) {
  text = text.substr(0, text.find('\0'));
  if (encoding == TIXML_ENCODING_UTF8 ||
      (encoding == TIXML_ENCODING_UNKNOWN && startsWithByteOrderMark(text)))
    return NestingScan(text, Utf8Steps::kFromStart).run();
  const XmlTextShape bytes = NestingScan(text, Utf8Steps::kNever).run();
  if (encoding == TIXML_ENCODING_LEGACY) return bytes;
  // Left to detection, the first declaration of the top level chooses
  // between the two readings (its encoding may even be written with
  // character references); the larger count of each reading counts.
  const XmlTextShape detected = NestingScan(text, Utf8Steps::kAfterTopDeclaration).run();
  return {std::max(bytes.depth, detected.depth), std::max(bytes.attributes, detected.attributes),
          std::max(bytes.attributeNameBytes, detected.attributeNameBytes)};
}

int XmlNestingDepth(std::string_view text, TiXmlEncoding encoding) {
  return XmlShape(text, encoding).depth;
}

}  // namespace orvix::kernel
