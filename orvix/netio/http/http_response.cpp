#include <strings.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "orvix/netio/http_download.h"

namespace orvix::netio {
namespace {
constexpr size_t kLongestHeader = 65536;
constexpr size_t kLongestNumber = 31;
constexpr size_t kLongestText = 8191;

bool ReadUnsigned(const std::string& text, uint64_t& out) {
  if (text.empty() || text.size() > kLongestNumber) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    uint64_t next = value * 10 + static_cast<uint64_t>(c - '0');
    if (next / 10 != value) return false;
    value = next;
  }
  out = value;
  return true;
}
}  // namespace

bool SplitHttpUrl(const std::string& url, HttpUrl& out) {
  static constexpr char kScheme[] = "http://";
  if (url.size() > kLongestText || strncasecmp(url.c_str(), kScheme, sizeof kScheme - 1) != 0)
    return false;
  size_t hostStart = sizeof kScheme - 1;
  size_t pathStart = url.find('/', hostStart);
  if (pathStart == std::string::npos) return false;
  std::string authority = url.substr(hostStart, pathStart - hostStart);
  if (authority.find('@') != std::string::npos)
    authority = authority.substr(authority.rfind('@') + 1);
  out.port = 80;
  size_t colon = authority.find(':');
  if (colon != std::string::npos) {
    uint64_t port = 0;
    if (!ReadUnsigned(authority.substr(colon + 1), port) || port == 0 || port > 65535) return false;
    out.port = static_cast<uint16_t>(port);
    authority.resize(colon);
  }
  out.host = authority;
  out.path = url.substr(pathStart);
  size_t fragment = out.path.find('#');
  if (fragment != std::string::npos) out.path.resize(fragment);
  return !out.host.empty() && out.path.size() > 1;
}

int64_t ParseHttpDate(const char* text) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov"};
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  char month[16] = {};
  if (std::sscanf(text, "%d %15s %d %d:%d:%d", &day, month, &year, &hour, &minute, &second) != 6)
    return -1;
  int monthNumber = 12;
  for (int i = 0; i < 11; ++i)
    if (std::strcmp(month, kMonths[i]) == 0) monthNumber = i + 1;
  std::tm broken{};
  broken.tm_mday = day;
  broken.tm_mon = monthNumber - 1;
  broken.tm_year = year - 1900;
  broken.tm_hour = hour;
  broken.tm_min = minute;
  broken.tm_sec = second;
  return static_cast<int64_t>(timegm(&broken));
}

HeaderParse ParseResponseHeader(const char* data, size_t size, ResponseHeader& out) {
  std::string_view text(data, size);
  size_t end = text.find("\r\n\r\n");
  if (end == std::string_view::npos)
    return size > kLongestHeader ? HeaderParse::Bad : HeaderParse::Incomplete;
  if (end + 4 > kLongestHeader || text.substr(0, 5) != "HTTP/") return HeaderParse::Bad;
  out = ResponseHeader{};
  out.headerLength = end + 4;
  size_t blank = text.find(' ');
  if (blank == std::string_view::npos || blank + 4 > end) return HeaderParse::Bad;
  uint64_t status = 0;
  if (!ReadUnsigned(std::string(text.substr(blank + 1, 3)), status)) return HeaderParse::Bad;
  out.status = static_cast<int>(status);
  size_t line = text.find("\r\n") + 2;
  while (line < end + 2) {
    size_t lineEnd = text.find("\r\n", line);
    std::string_view field = text.substr(line, lineEnd - line);
    line = lineEnd + 2;
    size_t colon = field.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name(field.substr(0, colon));
    std::string_view value = field.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (strcasecmp(name.c_str(), "Content-Length") == 0) {
      if (!ReadUnsigned(std::string(value), out.contentLength)) return HeaderParse::Bad;
      out.hasContentLength = true;
    } else if (strcasecmp(name.c_str(), "Content-Range") == 0) {
      size_t slash = value.find('/');
      if (slash != std::string_view::npos &&
          !ReadUnsigned(std::string(value.substr(slash + 1)), out.fileSize))
        return HeaderParse::Bad;
      size_t blank = value.find(' ');
      size_t dash = value.find('-');
      if (blank != std::string_view::npos && dash != std::string_view::npos && blank < dash &&
          !ReadUnsigned(std::string(value.substr(blank + 1, dash - blank - 1)), out.rangeFirst))
        return HeaderParse::Bad;
    } else if (strcasecmp(name.c_str(), "Location") == 0) {
      if (value.size() > kLongestText) return HeaderParse::Bad;
      out.location = std::string(value);
    } else if (strcasecmp(name.c_str(), "Connection") == 0) {
      out.connectionClose = value.size() >= 5 && strncasecmp(value.data(), "close", 5) == 0;
    } else if (strcasecmp(name.c_str(), "Last-Modified") == 0) {
      // Behind the weekday, its comma and a blank.
      size_t comma = value.find(", ");
      if (comma != std::string_view::npos && value.size() < 64)
        out.lastModified = ParseHttpDate(std::string(value.substr(comma + 2)).c_str());
    }
  }
  if (out.status == 200) out.fileSize = out.contentLength;
  return HeaderParse::Complete;
}

std::string BuildRequest(const HttpUrl& url, const DownloadFileInfo& info) {
  bool head = (info.flags & DLF_HEAD) != 0;
  std::string text =
      std::string(head ? "HEAD " : "GET ") + url.path + " HTTP/1.1\r\nHost: " + url.host + ":" +
      std::to_string(url.port) +
      "\r\nAccept: */*\r\nUser-Agent: GeneralDownloadApplication\r\nConnection: Keep-Alive\r\n";
  if (!head && (info.flags & DLF_RANGE_START) != 0) {
    text += "Range: bytes=" + std::to_string(info.rangeStart) + "-";
    if ((info.flags & DLF_RANGE_END) != 0) text += std::to_string(info.rangeEnd);
    text += "\r\n";
  }
  return text + "\r\n";
}

}  // namespace orvix::netio
