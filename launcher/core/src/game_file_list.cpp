// Parsing and checking the page's list of game files.
#include "launcher/core/game_file_list.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "launcher/core/launch_url.h"
#include "orvix/kernel/logger.h"

namespace launcher::core {

namespace {

std::string trimmed(const std::string& text) {
  const char* const blanks = " \r\n\t";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool readSize(const std::string& text, uint32_t& out) {
  const std::string digits = trimmed(text);
  if (digits.empty() || digits.size() > 10) return false;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(digits.c_str(), &end, 10);
  if (*end != 0 || digits[0] == '-' || digits[0] == '+' || value > 0xFFFFFFFFull) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

bool refuse(const char* what, const std::string& field) {
  orvix::kernel::LogError("[ParseGameFileList] %s: \"%s\"; nothing is downloaded or started.\r\n",
                          what, field.c_str());
  return false;
}

}  // namespace

bool CheckGameFileName(std::string& name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty() || name[0] == '/') return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    const std::string component =
        name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (component.empty() || component == "..") return false;
    for (const char c : component)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

bool ParseListTime(const std::string& text, int64_t offsetSeconds, int64_t& out) {
  int year, month, day, hour, minute, second;
  char tail = 0;
  const bool blank = text.find(' ') != std::string::npos;
  const int read = std::sscanf(text.c_str(), blank ? "%d-%d-%d %d:%d:%d%c" : "%d-%d-%d:%d:%d:%d%c",
                               &year, &month, &day, &hour, &minute, &second, &tail);
  if (read != 6) return false;
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
    return false;
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  out = static_cast<int64_t>(::timegm(&fields)) - offsetSeconds;
  return true;
}

bool ParseGameFileList(const std::string& text, int64_t offsetSeconds,
                       std::vector<PatchFileEntry>& out) {
  out.clear();
  std::vector<PatchFileEntry> entries;
  size_t position = 0;
  for (;;) {
    const size_t nameEnd = text.find(';', position);
    if (nameEnd == std::string::npos) break;
    const size_t sizeEnd = text.find(';', nameEnd + 1);
    if (sizeEnd == std::string::npos) break;
    const size_t timeEnd = text.find(';', sizeEnd + 1);
    PatchFileEntry entry;
    entry.name = trimmed(text.substr(position, nameEnd - position));
    const std::string sizeField = text.substr(nameEnd + 1, sizeEnd - nameEnd - 1);
    const std::string timeField = trimmed(text.substr(
        sizeEnd + 1, timeEnd == std::string::npos ? std::string::npos : timeEnd - sizeEnd - 1));
    const std::string shownName = entry.name;
    if (!CheckGameFileName(entry.name))
      return refuse("a game file's name is not a plain relative path", shownName);
    if (!readSize(sizeField, entry.size))
      return refuse("a game file's size does not read", sizeField);
    if (!ParseListTime(timeField, offsetSeconds, entry.time))
      return refuse("a game file's time does not read", timeField);
    entries.push_back(std::move(entry));
    if (timeEnd == std::string::npos) break;
    position = timeEnd + 1;
  }
  out = std::move(entries);
  return true;
}

std::string RemoteGameFileName(const std::string& name, uint32_t packedVersion) {
  std::string out;
  if (packedVersion != 0) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "pv_%u.%u.%u.%u/", packedVersion >> 24,
                  (packedVersion >> 16) & 255, (packedVersion >> 8) & 255, packedVersion & 255);
    out = folder;
  }
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    out += EscapeUrlComponent(
        name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return out;
    out += '/';
    start = slash + 1;
  }
}

uint32_t PackVersion(const std::string& text) {
  unsigned a, b, c, d;
  if (std::sscanf(text.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) != 4) return 0;
  return (a & 255) << 24 | (b & 255) << 16 | (c & 255) << 8 | (d & 255);
}

}  // namespace launcher::core
