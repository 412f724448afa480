// The bubbles' services: the installed functions, else the running game's
// players, NPCs and shown pets, and the GUI's size.
#include <utility>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_player.h"
#include "client/dialogs/social/bubbles/chat_bleb.h"
#include "client/game/world/game.h"
#include "orvix/engine/gui/gui_manager.h"

namespace client::dialogs {

namespace {

using client::characters::CClientCharBase;

CClientCharBase* gameSpeaker(int32_t category, const orvix::kernel::bxMPID& key) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return nullptr;
  switch (category) {
    case 0: return game->LookupPlayer(key);
    case 1: return game->LookupNPC(key);
    case 2: {
      CClientCharBase* player = game->LookupPlayer(key);
      return player != nullptr ? player->GetPetShow() : nullptr;
    }
    default:
      // The players' weapon models are not characters of the game yet.
      return nullptr;
  }
}

SpeechBubbleServices withDefaults(SpeechBubbleServices s) {
  if (!s.speaker) s.speaker = gameSpeaker;
  if (!s.viewSize)
    s.viewSize = [] {
      const orvix::engine::GUIManager* gui = orvix::engine::GUIManager::existing();
      return gui != nullptr ? std::pair<int32_t, int32_t>(gui->getWidth(), gui->getHeight())
                            : std::pair<int32_t, int32_t>(0, 0);
    };
  return s;
}

SpeechBubbleServices& installed() {
  static SpeechBubbleServices services = withDefaults({});
  return services;
}

}  // namespace

void SetSpeechBubbleServices(SpeechBubbleServices services) {
  installed() = withDefaults(std::move(services));
}
const SpeechBubbleServices& InstalledSpeechBubbleServices() { return installed(); }

}  // namespace client::dialogs
