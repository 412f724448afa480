// Tooltip content.
#include "orvix/engine/gui/gui_prompt.h"

#include <cstdarg>
#include <cstdio>

#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

constexpr size_t kMaxLineUnits = 511;
constexpr const char* kOverflow = "[SuPrompt::AddLine]Not enough buffer.\r\n";

}  // namespace

void SuPrompt::AddLine(const char* format, ...) {
  if (format == nullptr) return;
  char buffer[kMaxLineUnits + 1];
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (written < 0 || static_cast<size_t>(written) > kMaxLineUnits) {
    orvix::kernel::LogError("%s", kOverflow);
    return;
  }
  addString(buffer);
}

void SuPrompt::AddLineW(const char16_t* text) {
  const std::u16string line = text != nullptr ? std::u16string(text) : std::u16string();
  if (line.size() > kMaxLineUnits) {
    orvix::kernel::LogError("%s", kOverflow);
    return;
  }
  addWString(line);
}

void SuPrompt::addString(const char* text) {
  addWString(InternalToWide(text != nullptr ? text : ""));
}

void SuPrompt::addWString(const std::u16string& text) { lines.push_back({colour, text}); }

void SuPrompt::clear() {
  colour = kDefaultColour;
  lines.clear();
}

}  // namespace orvix::engine
