// Reading XML documents from outside text. Every parse of XML text in the
// program goes through here: the reader recurses once per nested element
// and takes time quadratic in the nesting, and compares each attribute's
// name with those of every earlier one of its element, so the text's size,
// its nesting, and the attributes of its elements and the bytes of their
// names are checked before it sees the text.
//
// The XML reader's UTF-8 mode takes the length of a character from its first
// byte and steps over that many bytes even when the text ends earlier, so a
// document ending in a cut-off multi-byte sequence (declared UTF-8 or opened
// by a byte-order mark) made it read past the end of its buffer. These
// functions hand it a copy that ends in enough zero bytes for the longest
// step, so every step lands on a terminator; the document reads exactly as
// before otherwise (UTF-8 character references, the byte-order mark and the
// declared encoding keep their meaning).
#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace orvix::kernel {

// The longest XML text read: 32 MiB, far above the largest table, layout or
// scene the game brings (a few MiB at most).
inline constexpr size_t kMaxXmlTextBytes = size_t{32} << 20;
// The deepest element nesting read. Real documents stay below a few dozen
// levels; the reader's stack holds far more than this.
inline constexpr int kMaxXmlNestingDepth = 256;
// The most attributes one element may have. Real elements have well below a
// hundred; at this bound the reader's comparisons still take a moment,
// while an element of a few hundred thousand would hold it for minutes.
inline constexpr int kMaxXmlAttributes = 4096;
// The most bytes the attribute names of one element may hold together: 64
// KiB. Real elements name well below a hundred attributes of a few dozen
// bytes each (a few KiB); an element at the attribute bound still passes
// with names of 16 bytes. The reader compares each new name with every
// earlier one of equal length, a comparison costing at most the name's
// length, so its comparisons for one element cost at most the attribute
// count times these bytes (4,096 x 64 KiB, a fraction of a second), where
// 4,096 names of 8,000 bytes (32 MB, within the size bound) cost it ten
// seconds and more.
inline constexpr size_t kMaxXmlAttributeNameBytes = size_t{64} << 10;

// The deepest element nesting, the most attributes of one element and the
// most bytes the attribute names of one element hold.
struct XmlTextShape {
  int depth = 0;
  int attributes = 0;
  size_t attributeNameBytes = 0;
};

// The shape the reader meets on text (up to its first zero byte) read with
// encoding, found in one pass without parsing. Never less than the reader's
// own: comments, CDATA, declarations, processing instructions, quoted
// attribute values, numeric character references and UTF-8 steps are taken
// as the reader takes them; on malformed text (and for unquoted values
// holding '=' or for a name the reader refuses) it may count more.
XmlTextShape XmlShape(std::string_view text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// The depth of XmlShape.
int XmlNestingDepth(std::string_view text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Parses text (up to its first zero byte, as the reader always stopped there)
// into document. Returns false when the document has an error; the error,
// its row and its column stay in the document. A text longer than
// kMaxXmlTextBytes, nested deeper than kMaxXmlNestingDepth or with an element
// of more than kMaxXmlAttributes attributes or of attribute names holding
// more than kMaxXmlAttributeNameBytes is not parsed:
// one Error line names sourceName (the file, or what the text is), the
// document gets an error and nothing of the text, and XmlTextRefused is true.
// With refusal given, the line is stored there instead of written, for a
// caller that reports a failing file once however often it reads it.
bool ParseXmlText(TiXmlDocument& document, std::string_view text, const char* sourceName,
                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING, std::string* refusal = nullptr);

// The zero bytes added after the text. A caller of ParseXmlTextInPlace that
// reserves them in its string spares the copy.
inline constexpr size_t kXmlTextPadding = 8;

// As ParseXmlText, on a string the caller gives up: it is cut at its first
// zero byte and the padding appended to it, so no copy of the text is made
// when its capacity holds them.
bool ParseXmlTextInPlace(TiXmlDocument& document, std::string& text, const char* sourceName,
                         TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Reads the file at the disk path and parses it as ParseXmlText does, after
// turning "\r\n" and lone "\r" into "\n" as the reader's own file loader did.
// A missing or unreadable file is an error of the document.
bool LoadXmlFile(TiXmlDocument& document, const char* diskPath,
                 TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// True when the document's last parse was refused for the text's size,
// nesting, attributes or attribute names; its Error line is written already, so a reader that
// reports parse errors itself writes no second one.
bool XmlTextRefused(const TiXmlDocument& document);

}  // namespace orvix::kernel
