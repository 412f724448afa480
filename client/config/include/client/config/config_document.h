#pragma once
// What the pages of config.xml read its values with: whole numbers as the
// file holds them, texts converted between code pages, and the code page a
// document declares. No files here (user_config.h opens and saves them).
#include <string>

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

}  // namespace client::config
