#pragma once
// The character tag table of "chartag.xml": 46 colour definitions of the
// head texts (ids 0..45; one the file does not define is all zeros) and
// up to ten stored tag elements (ids 0..9), scene descriptions hung over a
// character's head. Read once per run from the data folder (see
// CClientCharBase::loadCharTagConfig); a text loader and a reset serve the
// tests and the fuzz targets. Main thread only.
#include <cstdint>
#include <string_view>

#include "client/characters/client_char_base.h"

class TiXmlDocument;
class TiXmlElement;

namespace client::characters {

inline constexpr int32_t kNameColorDefCount = 46;
inline constexpr int32_t kCharTagCount = 10;

// The table from the document: false, with the table as it was and not
// marked loaded, without a root element "root".
bool readCharTagConfig(const TiXmlDocument& document);
// The same from an XML text; a text that does not parse is refused with an
// Error line.
bool loadCharTagConfigText(std::string_view text);
bool charTagConfigLoaded();
// Every definition zero, every tag gone, and the next use reads again.
void resetCharTagConfig();

// Definition id; all zeros for an id outside 0..45.
const NameColorDef& nameColorDef(int32_t id);
// The stored element of tag id; null for none or an id outside 0..9.
const TiXmlElement* charTagElement(int32_t id);

}  // namespace client::characters
