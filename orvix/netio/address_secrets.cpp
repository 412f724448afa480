// Hiding the secrets of an address or a request line for the log.
#include "orvix/netio/address_secrets.h"

#include <algorithm>

namespace orvix::netio {
namespace {

constexpr char kHidden[] = "***";

// Copies the line up to its query or fragment (at "from" on return), with
// the user info of an address before "@" hidden.
std::string withoutUserInfo(std::string_view line, size_t& from) {
  from = std::min(line.find_first_of("?#"), line.size());
  const size_t scheme = line.substr(0, from).find("://");
  if (scheme == std::string_view::npos) return std::string(line.substr(0, from));
  const size_t host = scheme + 3;
  const size_t hostEnd = std::min(line.find_first_of("/ ", host), from);
  const size_t at = line.substr(host, hostEnd - host).rfind('@');
  if (at == std::string_view::npos) return std::string(line.substr(0, from));
  return std::string(line.substr(0, host)) + kHidden +
         std::string(line.substr(host + at, from - host - at));
}

}  // namespace

std::string HideAddressSecrets(std::string_view text) {
  const std::string_view line = text.substr(0, std::min(text.find("\r\n"), text.size()));
  size_t i = 0;
  std::string hidden = withoutUserInfo(line, i);
  // The query's "?", "&" and "#" start a name; its value runs from the first
  // "=" to the next "&" or "#", whatever it holds ("=" and "?" too).
  bool inValue = false;
  for (; i < line.size() && line[i] != ' '; ++i) {
    const char c = line[i];
    if (c == '&' || c == '#') {
      inValue = false;
    } else if (c == '=' && !inValue) {
      inValue = true;
      hidden += '=';
      hidden += kHidden;
      continue;
    }
    if (!inValue) hidden += c;
  }
  hidden.append(text.substr(i));
  return hidden;
}

}  // namespace orvix::netio
