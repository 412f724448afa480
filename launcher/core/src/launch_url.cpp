// The page's navigations: markers, trusted origins and the launch query.
#include "launcher/core/launch_url.h"

#include <cctype>

#include "orvix/kernel/key_values.h"

namespace launcher::core {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string EscapeUrlComponent(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

std::string AddressOrigin(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0) return "";
  size_t end = url.find_first_of("/?#", scheme + 3);
  if (end == std::string::npos) end = url.size();
  std::string origin = url.substr(0, end);
  if (end == scheme + 3) return "";
  for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

PageCommand ClassifyNavigation(const std::string& url, const std::string& fromPage,
                               const std::string& launchMarker, const std::string& closeMarker,
                               const std::string& launcherUrl, const std::string& loadingUrl) {
  const std::string from = AddressOrigin(fromPage);
  const bool trusted =
      !from.empty() && (from == AddressOrigin(launcherUrl) || from == AddressOrigin(loadingUrl));
  if (!trusted) return PageCommand::kNone;
  if (!launchMarker.empty() && url.find(launchMarker) != std::string::npos)
    return PageCommand::kLaunch;
  if (!closeMarker.empty() && url.find(closeMarker) != std::string::npos)
    return PageCommand::kClose;
  return PageCommand::kNone;
}

bool ParseLaunchQuery(const std::string& url, PageParameters& out) {
  const size_t question = url.find('?');
  if (question == std::string::npos) return false;
  PageParameters read;
  orvix::kernel::SplitKeyValues(url.c_str() + question + 1, read, '&', '=');
  for (auto& [name, value] : read) {
    replaceAll(value, "%3d", "=");
    replaceAll(value, "%20", " ");
    out[name] = value;
  }
  return true;
}

}  // namespace launcher::core
