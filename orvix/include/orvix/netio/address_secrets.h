#pragma once
// Addresses and HTTP request lines as a log may show them: what a page or
// a server put into a query (an account, a password, a session) never
// reaches a log file.
#include <string>
#include <string_view>

namespace orvix::netio {

// The text with the secrets of its first line hidden: every value of the
// query and of the fragment becomes "***" (names, separators and values
// without "=" stay), and so does the user info of a "scheme://user@host"
// address. The address ends at the line's first blank or at "\r\n" (a
// request line); the rest of the text is kept as it is.
std::string HideAddressSecrets(std::string_view text);

}  // namespace orvix::netio
