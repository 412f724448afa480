// The GM console: a GM's chat line that begins with "/" and whose first
// word is a command runs as that command instead of going out as chat.
// The word is lower-cased; the arguments are what follows its blank.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/game/messages/gm_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/gm_console_targets.h"
#include "gm_console.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {

namespace {

// The configuration integer that lets the console run code of the
// client: "lua", "co" and the local modes of "luarenew".
constexpr const char* kLocalScripts = "GM-LOCAL-SCRIPTS";

GmConsoleTargets& ownTargets() {
  static GmConsoleTargets targets;
  return targets;
}

}  // namespace

uint32_t CGame::gmPermission() const { return m_pUserRecord->dwGMPermission; }

GmConsoleTargets& CGame::consoleTargets() const {
  return services_.console != nullptr ? *services_.console : ownTargets();
}

void CGame::sendGMCommand(const cvgame::msg::GmCommand& command, std::string_view name) {
  std::string own;
  if (name.empty()) {
    own = m_pUser != nullptr
              ? m_pUser->Name
              : cvgame::msg::fieldText(m_pUserRecord->name, sizeof m_pUserRecord->name);
    name = own;
  }
  name = name.substr(0, cvgame::msg::kGmNameBytes);
  cvgame::msg::GmCommand named = command;
  named.nameLength = static_cast<uint32_t>(name.size());
  named.tail.assign(name.begin(), name.end());
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(named, bytes);
  sendPlayerRequest(bytes);
}

int32_t CGame::OnDlgChatBtnSend(const char* line) {
  if (line == nullptr || gmPermission() == 0 || line[0] != '/') return 3;
  return GmConsole(*this).run(line + 1);
}

GmConsole::GmConsole(CGame& game) : game_(game), targets_(game.consoleTargets()) {}

int32_t GmConsole::run(const char* text) {
  const char* blank = std::strchr(text, ' ');
  std::string word(text, blank != nullptr ? static_cast<size_t>(blank - text) : std::strlen(text));
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const GmWord* row = findGmWord(word);
  if (row == nullptr) return 3;
  // Arguments only after a blank that is not the line's last character.
  const char* arguments = blank != nullptr && blank[1] != '\0' ? blank + 1 : nullptr;
  if (row->bit != 0 && (game_.gmPermission() & row->bit) == 0) return 0;
  if (row->needsArguments && arguments == nullptr) return 0;
  runCommand(row->number, arguments);
  return 0;
}

void GmConsole::runCommand(int32_t number, const char* arguments) {
  if (runRequest(number, arguments)) return;
  if (runLocal(number, arguments)) return;
  runScripts(number, arguments);
}

bool GmConsole::localScriptsAllowed(const char* word) const {
  int32_t allowed = 0;
  if (orvix::kernel::CoreConfig::instance().tryGetIntegerVar(kLocalScripts, &allowed) &&
      allowed == 1)
    return true;
  orvix::kernel::LogInfo(
      "[CGame::OnDlgChatBtnSend] %s runs no code of the client while %s is not 1.\r\n", word,
      kLocalScripts);
  return false;
}

void GmConsole::plain(uint8_t code, int32_t a, float b, float c, float d) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::makeGmCommand(code, a, b, c, d), bytes);
  game_.sendPlayerRequest(bytes);
}

void GmConsole::named(uint8_t code, const char* name, int32_t a, float b, float c, float d) {
  game_.sendGMCommand(cvgame::msg::makeGmCommand(code, a, b, c, d), name != nullptr ? name : "");
}

void GmConsole::text(uint8_t code, int32_t a, float b, std::string_view value) {
  cvgame::msg::GmCommand command = cvgame::msg::makeGmCommand(code, a, b);
  command.tail.assign(value.begin(), value.end());
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(command, bytes);
  game_.sendPlayerRequest(bytes);
}

}  // namespace cvgame::world
