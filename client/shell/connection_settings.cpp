// The launch settings of the client connection.
#include "client/shell/connection_settings.h"

#include <string.h>

namespace client::shell {

// Copies the launch settings into the connection, leaving its own values where a setting was not
// given; the password is handed over only for an automatic login, and the settings' copy is wiped
// either way.
void ApplyConnectionSettings(LaunchSettings& settings, cvgame::net::CClientNetIO& connection) {
  if (settings.haveServerAddress) connection.sServerIP = settings.serverAddress;
  if (settings.haveServerPort) connection.nServerPort = settings.serverPort;
  if (settings.haveClientVersion) connection.nClientVersion = settings.clientVersion;
  if (settings.haveEncrypt) connection.bEncrypt = settings.encrypt ? 1 : 0;
  connection.bAutoLogin = 0;
  if (!settings.account.empty()) connection.sAccount = settings.account;
  if (settings.autoLogin) {
    connection.sPassword = settings.password;
    connection.bAutoLogin = 1;
  }
  // clear() alone would leave the characters in memory, and explicit_bzero is a write the compiler
  // may not drop.
  if (!settings.password.empty())
    explicit_bzero(settings.password.data(), settings.password.size());
  settings.password.clear();
}

}  // namespace client::shell
