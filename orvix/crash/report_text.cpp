// The crash report's text.
#include "orvix/crash/report_text.h"

#include <cstdarg>
#include <cstdio>

#include "orvix/kernel/crash_names.h"

namespace orvix::crash {
namespace {

// Each line is cut at 2047 characters.
void appendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& text, const char* format, ...) {
  char line[2048];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  text += line;
}

void appendFrame(std::string& text, size_t number, const platform::StackFrame& frame) {
  appendf(text, "\n %d\n", static_cast<int>(number));
  if (frame.pc == 0) {
    text += "   (-nosymbols- PC == 0)\n";
    return;
  }
  if (!frame.function.empty()) {
    appendf(text, "     %s %+ld bytes\n", frame.function.c_str(), frame.functionOffset);
    appendf(text, "     Sig:  %s %+ld bytes\n", frame.function.c_str(), frame.functionOffset);
    appendf(text, "     Decl: %s\n", frame.function.c_str());
  } else {
    text += "\n";
  }
  if (!frame.file.empty())
    appendf(text, "     Line: %s(%lu) %+ld bytes\n", frame.file.c_str(),
            static_cast<unsigned long>(frame.line), frame.lineOffset);
  if (frame.module.empty()) {
    text += "SymGetModuleInfo): GetLastError = 0\n";
    return;
  }
  appendf(text, "     Mod:  %s, base: %08lxh\n", frame.module.c_str(),
          static_cast<unsigned long>(frame.moduleBase));
  if (frame.function.empty()) {
    appendf(text, ":     Offset: 0x%8.8lx\n", static_cast<unsigned long>(frame.pc));
    appendf(text, ":     Sym:  type: %s, file: %s\n", "-nosymbols-", frame.module.c_str());
  }
}

}  // namespace

std::string CallstackText(const std::vector<platform::StackFrame>& frames) {
  std::string text;
  for (size_t i = 0; i < frames.size(); ++i) appendFrame(text, i, frames[i]);
  return text;
}

std::vector<std::string> SplitForLog(const std::string& report, size_t maxBytes) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (maxBytes > 0 && report.size() - start > maxBytes) {
    // The last frame start inside the allowed part (not at its very start).
    size_t cut = report.rfind("\n ", start + maxBytes);
    while (cut != std::string::npos && cut > start &&
           !(cut + 2 < report.size() && report[cut + 2] >= '0' && report[cut + 2] <= '9'))
      cut = cut == 0 ? std::string::npos : report.rfind("\n ", cut - 1);
    if (cut == std::string::npos || cut <= start) cut = start + maxBytes;
    parts.push_back(report.substr(start, cut - start));
    start = cut;
  }
  parts.push_back(report.substr(start));
  return parts;
}

std::string ExceptionReport(const kernel::CrashRequest& crash,
                            const std::vector<platform::StackFrame>& frames,
                            const std::string& place) {
  std::string report = "Excpetion at: " + place + "\r\n";
  report += "\r\nException Begin ===================================================\r\n";
  report += kernel::GetExceptionName(crash.code);
  report += " ";
  report += kernel::ExceptionAccessDetail(crash.code, crash.access, crash.address);
  report += CallstackText(frames);
  report += "\r\nException End   ===================================================\r\n";
  return report;
}

}  // namespace orvix::crash
