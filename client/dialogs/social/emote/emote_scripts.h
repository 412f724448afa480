#pragma once
// The emote book's calls of the script table "Emote", each under its own
// label; without a script state, table or function nothing is called and
// the neutral answer stands.
#include <cstdint>

#include "client/dialogs/social/emote_dialog.h"
#include "client/game/messages/login_messages.h"

namespace client::dialogs::emote_scripts {

// "Emote.readEmoteInfo"(id): true when it answered a table; "_nIcon",
// "_sName" and "_sDesc" of another type read as 0 or empty.
bool ReadEmoteInfo(uint8_t id, EmoteInfo& out);
// "Emote.checkLearnCondition"(the local player, id, showHint): true only
// for the boolean true.
bool CheckLearnCondition(uint8_t id, bool showHint);
// "Emote.refreshEmoteList"().
void RefreshEmoteList();
// "Emote.doEmote"(the player, emote) when the player is in view.
void DoEmote(const cvgame::msg::Mpid& player, uint8_t emote);

}  // namespace client::dialogs::emote_scripts
