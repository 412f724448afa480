// Reading XML documents from outside text. Every parse of text the program
// did not write itself goes through here.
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

// Parses text (up to its first zero byte, as the reader always stopped there)
// into document. Returns false when the document has an error; the error,
// its row and its column stay in the document.
bool ParseXmlText(TiXmlDocument& document, std::string_view text,
                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// The zero bytes added after the text. A caller of ParseXmlTextInPlace that
// reserves them in its string spares the copy.
inline constexpr size_t kXmlTextPadding = 8;

// As ParseXmlText, on a string the caller gives up: it is cut at its first
// zero byte and the padding appended to it, so no copy of the text is made
// when its capacity holds them.
bool ParseXmlTextInPlace(TiXmlDocument& document, std::string& text,
                         TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Reads the file at the disk path and parses it as ParseXmlText does, after
// turning "\r\n" and lone "\r" into "\n" as the reader's own file loader did.
// A missing or unreadable file is an error of the document.
bool LoadXmlFile(TiXmlDocument& document, const char* diskPath,
                 TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

}  // namespace orvix::kernel
