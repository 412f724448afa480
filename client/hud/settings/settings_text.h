#pragma once
// The pages' texts between the user settings file and the program: a value
// of an element converted from its document's encoding into the internal
// code page, and an internal text as the file's UTF-8. Each gives a string
// of its own; bytes invalid in their code page become replacement
// characters, so a text read and saved again comes back the same.
#include <cstddef>
#include <string>

class TiXmlElement;

namespace client::hud {

// At most maxUnits UTF-16 units are kept, cut at a whole character; *cut
// (when given) tells whether the text was cut.
std::string textFromElement(const TiXmlElement& element, const char* value,
                            size_t maxUnits = std::u16string::npos, bool* cut = nullptr);
std::string textForFile(const std::string& text);

}  // namespace client::hud
