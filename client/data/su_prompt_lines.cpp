// Tooltip lines into the toolkit's prompt.
#include "client/data/su_prompt_lines.h"

#include <cstring>
#include <string>

#include "client/data/text_format.h"

namespace cvdata {

// Formats each tooltip line and hands it to prompt_ through a fixed "%s", so a percent sign in the
// finished text is not read as a conversion.
void SuPromptLines::AddLine(const char* format, const char* text) {
  if (format != nullptr && std::strcmp(format, "%s") == 0) {
    prompt_.AddLine("%s", text != nullptr ? text : "");
    return;
  }
  std::string line;
  FormatChecked(line, SIZE_MAX, format, {text});
  prompt_.AddLine("%s", line.c_str());
}

// Rotates the lowest byte to the top: 0x112233FF becomes 0xFF112233.
void SuPromptLines::SetColor(uint32_t rgba) { prompt_.setColor(rgba >> 8 | rgba << 24); }

}  // namespace cvdata
