#pragma once
// The steps the inventory's server-message handlers share: the game's user
// and players, string-table hints, sounds, magic effects, the scripts'
// item event and beginners' guide, the NPCs' quest marks and the NPC shop.
// Each step does nothing without a game object. Main thread only.
#include <cstdint>

#include "client/data/string_res.h"
#include "client/game/messages/inventory_messages.h"

namespace client::characters {
class CClientCharBase;
class CClientCharPlayer;
class CClientCharUser;
}  // namespace client::characters
namespace zephrin {
struct ItemInfoClient;
}

namespace client::dialogs::inventory_steps {

// The magic effects of an operation's success and failure on a character.
inline constexpr int32_t kSuccessEffect = 203;
inline constexpr int32_t kFailureEffect = 207;
// The custom script event of an item gained or whose count changed.
inline constexpr uint32_t kItemChangedEvent = 17;

// Decodes the whole message into its record; false, with the record's
// "bad length" line, for a message that is short, long where it must be
// exact, or missing.
template <class Message>
bool readMessage(const uint8_t* message, uint32_t length, Message& record) {
  return cvgame::msg::decode(message, message != nullptr ? length : 0, record) >= 0;
}
// An Error line for a slot of 150 or more; true when refused.
bool refuseSlot(const char* handler, uint8_t slot);

// The local player; null without a game or a user.
client::characters::CClientCharUser* user();
// The player of the message's MPID, the user included; null when not in view.
client::characters::CClientCharPlayer* player(const cvgame::msg::Mpid& mpid);
bool isUser(const client::characters::CClientCharBase* character);

inline void hint(const char* key) { cvdata::StringRes::instance().ShowHint(key); }
template <class... Args>
void hintWith(const char* key, const Args&... args) {
  cvdata::StringRes::instance().ShowHintM(key, args...);
}
// The money text of an amount, as the hints show it.
std::string moneyText(int32_t amount);

// A sound of the sound table, flat.
void playSound(int32_t id);
void playEffect(client::characters::CClientCharBase& character, int32_t effect);
// Custom event 17 with the item id and the slot.
void queueItemChanged(uint32_t itemId, uint8_t slot);
// "BeginnersGuide.Guide.onCEvent" (event, type id, number), skipped when
// the scripts have no guide.
void guideEvent(const char* event, uint32_t typeId, int64_t number);
// The quest marks of every NPC in view, and the NPC shop's page.
void refreshNpcQuestMarks();
void refreshNpcShop();
// The game stage (4 in game); 0 without a game.
int32_t gameStage();

}  // namespace client::dialogs::inventory_steps
