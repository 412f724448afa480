#pragma once
// The opening of the skill book's XML files (skillbase.xml, buffinfo.xml,
// skillres.xml) with their failure lines.
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace client::dialogs {

// Reads the file at the full path as text into the document and answers
// its root element, or null. A file that cannot be opened is the line
// "<openLabel>open <path> failed"; a readable one without the root is
// "<noRootLabel><<path>> is invalid, no root <<root>>" when noRootLabel is
// given, and nothing more when the XML reader refused the text (it wrote
// its own line). A malformed text has no root.
const TiXmlElement* OpenXmlRoot(const std::string& path, TiXmlDocument& document, const char* root,
                                const char* openLabel, const char* noRootLabel);

}  // namespace client::dialogs
