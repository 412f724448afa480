#pragma once
// The page starts the game by navigating to an address that carries the
// launch marker; its query holds the page parameters.
#include <map>
#include <string>

namespace launcher::core {

using PageParameters = std::map<std::string, std::string>;

enum class PageCommand { kNone, kLaunch, kClose };

// What a navigation asks for: the launch marker wins over the close marker
// (both are plain, case-sensitive substrings). A marker counts only on a
// navigation that comes from a page of the origin (scheme, host and port)
// of one of the trusted pages; fromPage is the address of the page that
// navigates.
PageCommand ClassifyNavigation(const std::string& url, const std::string& fromPage,
                               const std::string& launchMarker, const std::string& closeMarker,
                               const std::string& launcherUrl, const std::string& loadingUrl);

// Escapes every byte but letters, digits and "-._~" as "%XX" (a query
// value, or one component of a path).
std::string EscapeUrlComponent(const std::string& text);

// "scheme://host:port" of an address, lower-cased, "" when it has none.
std::string AddressOrigin(const std::string& url);

// The parameters of the text after the first "?": pairs split at "&" and
// "=", names trimmed and lower-cased, values trimmed, then "%3d" becomes
// "=" and "%20" a blank (nothing else is decoded). False when there is no
// "?".
bool ParseLaunchQuery(const std::string& url, PageParameters& out);

}  // namespace launcher::core
