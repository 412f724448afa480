// The system report from Linux's own sources.
#include "orvix/crash/system_report.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/helper_process.h"
#include "platform/process.h"

namespace orvix::crash {
namespace {

std::string wholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of the first "key<separator>value" line, trimmed; "" when none.
std::string field(const std::string& text, const std::string& key, char separator) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t at = line.find(separator, key.size());
    if (at == std::string::npos) continue;
    std::string value = line.substr(at + 1);
    const size_t first = value.find_first_not_of(" \t\"");
    const size_t last = value.find_last_not_of(" \t\"\r");
    return first == std::string::npos ? "" : value.substr(first, last - first + 1);
  }
  return "";
}

int countLines(const std::string& text, const std::string& start) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    count += line.compare(0, start.size(), start) == 0;
  return count;
}

std::string renderer(int timeoutMs) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') return "no display";
  const std::string output = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/orvix-glxinfo-" + std::to_string(platform::processId()) + ".txt";
  const platform::ProgramResult result = platform::runProgram({"glxinfo", "-B"}, output, timeoutMs);
  const std::string text = wholeFile(output);
  std::remove(output.c_str());
  if (!result.started) return "glxinfo not available";
  if (result.timedOut) return "glxinfo timed out";
  const std::string name = field(text, "OpenGL renderer string", ':');
  return name.empty() ? "unknown" : name + " (" + field(text, "OpenGL version string", ':') + ")";
}

}  // namespace

std::string SystemReportText(int timeoutMs) {
  const std::string cpu = wholeFile("/proc/cpuinfo");
  const std::string memory = wholeFile("/proc/meminfo");
  std::string distribution = field(wholeFile("/etc/os-release"), "PRETTY_NAME", '=');
  std::string kernel = wholeFile("/proc/version");
  while (!kernel.empty() && (kernel.back() == '\n' || kernel.back() == '\r')) kernel.pop_back();
  std::string text = "System Information\r\n------------------\r\n";
  text += "Kernel: " + kernel + "\r\n";
  text +=
      "Distribution: " + (distribution.empty() ? std::string("unknown") : distribution) + "\r\n";
  text += "Processor: " + field(cpu, "model name", ':') + "\r\n";
  text += "Processors: " + std::to_string(countLines(cpu, "processor")) + "\r\n";
  text += "Memory: " + field(memory, "MemTotal", ':') + "\r\n";
  text += "Available memory: " + field(memory, "MemAvailable", ':') + "\r\n";
  text += "Swap: " + field(memory, "SwapTotal", ':') + "\r\n";
  text += "OpenGL renderer: " + renderer(timeoutMs) + "\r\n";
  return text;
}

bool WriteSystemReport(const std::string& path, int timeoutMs) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << SystemReportText(timeoutMs);
  out.close();
  return static_cast<bool>(out);
}

}  // namespace orvix::crash
