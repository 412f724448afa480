// Response headers and URLs of the HTTP downloader. The first byte picks the
// parser. A header that parses whole ends with its blank line inside the
// input, parses the same without the bytes behind it, and every shorter
// prefix of it is incomplete. A URL that splits joins back into a URL that
// splits into the same parts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "orvix/netio/http_download.h"

using orvix::netio::HeaderParse;
using orvix::netio::HttpUrl;
using orvix::netio::ResponseHeader;

namespace {
void checkHeader(const char* data, size_t size) {
  ResponseHeader whole;
  if (orvix::netio::ParseResponseHeader(data, size, whole) != HeaderParse::Complete) return;
  if (whole.headerLength > size || std::string(data + whole.headerLength - 4, 4) != "\r\n\r\n")
    std::abort();
  ResponseHeader cut;
  if (orvix::netio::ParseResponseHeader(data, whole.headerLength, cut) != HeaderParse::Complete ||
      cut.status != whole.status || cut.contentLength != whole.contentLength ||
      cut.fileSize != whole.fileSize || cut.location != whole.location ||
      cut.lastModified != whole.lastModified || cut.rangeFirst != whole.rangeFirst)
    std::abort();
  for (size_t shorter = 0; shorter < whole.headerLength; shorter += 1 + shorter / 8) {
    ResponseHeader part;
    if (orvix::netio::ParseResponseHeader(data, shorter, part) != HeaderParse::Incomplete)
      std::abort();
  }
}

void checkUrl(const char* data, size_t size) {
  HttpUrl parts;
  if (!orvix::netio::SplitHttpUrl(std::string(data, size), parts)) return;
  if (parts.host.empty() || parts.path.size() < 2 || parts.path[0] != '/') std::abort();
  HttpUrl again;
  std::string joined = "http://" + parts.host + ":" + std::to_string(parts.port) + parts.path;
  if (!orvix::netio::SplitHttpUrl(joined, again) || again.host != parts.host ||
      again.port != parts.port || again.path != parts.path)
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* text = reinterpret_cast<const char*>(data + 1);
  if (data[0] & 1)
    checkUrl(text, size - 1);
  else
    checkHeader(text, size - 1);
  return 0;
}
