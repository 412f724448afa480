#pragma once
// config.xml as a document: the four sections read into the settings and
// written from them. No files here (user_config.h opens and saves them).
//
//   <?xml version="1.0" encoding="utf-8" standalone="yes" ?>
//   <root>
//     <gameconfig><account value="name" /></gameconfig>
//     <chatconfig><chat id="0" value="text" /> ... id 9</chatconfig>
//     <soundconfig><sound id="0" value="1" /> ... id 3</soundconfig>
//     <displayconfig lod="5" opti_anim="5" ... guiscale="4" />
//   </root>
#include <string>
#include <string_view>

#include "client/config/user_settings.h"

class TiXmlDocument;

namespace client::config {

// A whole decimal integer with optional sign and surrounding blanks;
// values beyond the int range saturate. False (out untouched) for anything
// else, a null text too.
bool parseInteger(const char* text, int& out);
// Text converted between two code pages through UTF-16 into a string of
// its own; bad units become replacement characters rather than failing.
// The same page on both sides still goes through, so that what comes out
// is valid in it. At most maxUnits UTF-16 units are kept, cut at a whole
// character; *cut (when given) tells whether the text was cut.
std::string convertText(const std::string& text, int from, int to,
                        size_t maxUnits = std::u16string::npos, bool* cut = nullptr);

// The code page of a document's declared encoding: 65001 without a
// declaration or encoding (XML's default), 936 for "gb2312", "gbk" and
// "936", 950 for "big5", 65001 for "utf-8"; 0 for a name not known here.
int documentCodePage(const TiXmlDocument& document);

// Reads every section present in the document's "root" into the settings,
// as each page does; a missing section or element leaves its values. Chat
// texts are converted from the document's encoding (an unknown one taken as
// the internal code page) to the internal code page, bytes invalid there
// becoming replacement characters. False (settings unchanged) without
// "root".
bool readConfigDocument(const TiXmlDocument& document, UserSettings& settings,
                        int internalCodePage);
// Parses outside text and reads it as above; false also when the text is
// not a well-formed document.
bool readConfigText(std::string_view text, UserSettings& settings, int internalCodePage);

// Builds the whole document: the declaration and "root" with the four
// sections in their order. Chat texts go out as UTF-8.
void buildConfigDocument(const UserSettings& settings, int internalCodePage,
                         TiXmlDocument& document);
// The printed text of that document.
std::string writeConfigText(const UserSettings& settings, int internalCodePage);

}  // namespace client::config
