#pragma once
// The upload of finished report archives to an FTP server, and the setting
// that names the server ("SEHFtp": user:password@host[/directory][:port]).
// The password is a secret: nothing here logs it or the setting.
#include <optional>
#include <string>
#include <vector>

namespace orvix::crash {

struct FtpTarget {
  std::string user;
  std::string password;
  std::string host;
  int port = 21;
  std::string directory;  // empty: the login folder
};

// The parts of the setting: user name, a colon, password, an at sign, host;
// then "/" and a directory optionally followed by ":" and the port, or ":"
// and the port directly. The port reads like atoi and defaults to 21.
// Nothing for a text without a colon or without an at sign after it.
std::optional<FtpTarget> ParseFtpSetting(const std::string& setting);

// Puts every file (binary, under its own name) into the directory, which is
// made when missing. False (with an Info line naming host and port, never
// the credentials) when the server cannot be reached or logged into or the
// directory cannot be entered; a file that fails is logged and the others
// still go. Connections time out after 120 s.
bool sendDumpInfoFtp(const FtpTarget& target, const std::vector<std::string>& files);

}  // namespace orvix::crash
