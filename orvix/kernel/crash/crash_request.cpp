// The crash reporter's input lines, written and read.
#include "orvix/kernel/crash_request.h"

#include <cstdlib>
#include <sstream>

namespace orvix::kernel {
namespace {

void addLine(std::string& text, const char* key, const std::string& value) {
  // A line break inside a value would start a new key: values are cut there.
  text.append(key).append("=").append(value.substr(0, value.find('\n'))).append("\n");
}

}  // namespace

std::string FormatCrashSettings(const CrashRequest& request) {
  std::string text;
  addLine(text, "kerneldir", request.kernelDir);
  addLine(text, "log", request.logPath);
  addLine(text, "version", request.version);
  addLine(text, "addressee", request.addressee);
  addLine(text, "program", request.programName);
  addLine(text, "ftp", request.ftp);
  addLine(text, "dumponly", request.dumpOnly ? "1" : "0");
  addLine(text, "fullmemory", request.fullMemory ? "1" : "0");
  return text;
}

CrashRequest ParseCrashRequest(const std::string& text) {
  CrashRequest request;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    const auto number = [&value](int base) { return std::strtoull(value.c_str(), nullptr, base); };
    if (key == "mode")
      request.mode = value;
    else if (key == "pid")
      request.processId = static_cast<int>(number(10));
    else if (key == "tid")
      request.threadId = static_cast<int>(number(10));
    else if (key == "signal")
      request.signal = static_cast<int>(number(10));
    else if (key == "code")
      request.code = static_cast<uint32_t>(number(10));
    else if (key == "access")
      request.access = value == "0" ? 0 : value == "1" ? 1 : -1;
    else if (key == "address")
      request.address = number(16);
    else if (key == "pc")
      request.programCounter = number(16);
    else if (key == "dumponly")
      request.dumpOnly = value == "1";
    else if (key == "fullmemory")
      request.fullMemory = value == "1";
    else if (key == "kerneldir")
      request.kernelDir = value;
    else if (key == "log")
      request.logPath = value;
    else if (key == "version")
      request.version = value;
    else if (key == "addressee")
      request.addressee = value;
    else if (key == "program")
      request.programName = value;
    else if (key == "ftp")
      request.ftp = value;
    else if (key == "dump")
      request.dumpPath = value;
  }
  return request;
}

}  // namespace orvix::kernel
