// The chat's text rules (placeholder bodies until they are built).
#include "client/dialogs/social/chat_text.h"

namespace client::dialogs {

void cutAtCharacter(std::string& text, size_t most) {
  if (text.size() > most) text.resize(most);
}

void closeOpenCodes(std::string&) {}

int32_t readChannelPrefix(std::string&, int32_t current, std::string&, bool& targetSet) {
  targetSet = false;
  return current;
}

}  // namespace client::dialogs
