// The process's current chat links.
#include "client/game/chat/chat_links.h"

namespace cvgame::chat {

namespace {

ChatLinks* g_links = nullptr;

}  // namespace

ChatLinks* chatLinks() { return g_links; }

void setChatLinks(ChatLinks* links) { g_links = links; }

bool chatLinksSet() { return g_links != nullptr; }

}  // namespace cvgame::chat
