// The texts of the request manager: query escaping, the parameter list,
// and the web heartbeat's callback.
#include <algorithm>

#include "orvix/kernel/logger.h"
#include "orvix/netio/address_secrets.h"
#include "zephrin/http_request_mgr.h"

namespace zephrin {
namespace {
bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}
}  // namespace

std::string EscapeQueryText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      escaped += c;
      continue;
    }
    escaped += '%';
    escaped += kHex[byte >> 4];
    escaped += kHex[byte & 15];
  }
  return escaped;
}

std::string BuildHttpRequestText(const char* method, const char* host, uint16_t port,
                                 const char* path, const HttpQueryParams* params) {
  std::string text = std::string(method) + " " + path;
  AppendQueryParams(text, params);
  text += " HTTP/1.1\r\nHost: ";
  text += host;
  if (port != 80) text += ":" + std::to_string(port);
  text += "\r\nConnection: keep-alive\r\nAccept: */*\r\n\r\n";
  return text;
}

bool AppendQueryParams(std::string& text, const HttpQueryParams* params) {
  if (params == nullptr || params->empty()) return true;
  bool first = true;
  for (const auto& [name, value] : *params) {
    text += first && text.find('?') == std::string::npos ? '?' : '&';
    first = false;
    text += EscapeQueryText(name);
    text += '=';
    text += EscapeQueryText(value);
  }
  return true;
}

void WebHeartbeatCallback(const char* request, const char* answer, uint32_t answerLength,
                          const void*, uint32_t) {
  const std::string_view received(answer == nullptr ? "" : answer,
                                  answer == nullptr ? 0 : answerLength);
  const std::string firstLine(received.substr(0, std::min(received.find("\r\n"), received.size())));
  orvix::kernel::LogInfo(
      "[httpGetCallback]: http request: \r\n%sreceive: \r\n%s.",
      orvix::netio::HideAddressSecrets(request == nullptr ? "" : request).c_str(),
      firstLine.c_str());
}

}  // namespace zephrin
