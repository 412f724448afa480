// The shared steps of the inventory's server-message handlers.
#include "inventory_message_steps.h"

#include <luabind/luabind.hpp>

#include <string>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/sound_db.h"
#include "client/game/world/game.h"
#include "client/scripts/cached_functions.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"

namespace client::dialogs::inventory_steps {
namespace {

// The coin icons' size in the hints' money texts.
constexpr int32_t kHintCoinSize = 14;

// Asked for anew on every call and null while there is no game, so each step below tests it before
// use.
cvgame::world::CGame* game() { return cvgame::world::currentGame(); }

}  // namespace

// True means refused, and the calling handler should then leave the message alone. Slot 149 is the
// last to pass; 150 to 255 are logged under the handler's name.
bool refuseSlot(const char* handler, uint8_t slot) {
  if (slot < 150) return false;
  orvix::kernel::LogError("[CDlgItem::%s]: slot %d is out of the inventory\r\n", handler, slot);
  return true;
}

// Null without a game, and possibly null with one, so callers have to test the result.
client::characters::CClientCharUser* user() {
  cvgame::world::CGame* current = game();
  return current != nullptr ? current->getUser() : nullptr;
}

client::characters::CClientCharPlayer* player(const cvgame::msg::Mpid& mpid) {
  cvgame::world::CGame* current = game();
  if (current == nullptr) return nullptr;
  // The two words of the message's id are put together, in their order, into the key the game
  // looks players up by.
  return current->LookupPlayer(orvix::kernel::bxMPID{mpid.words[0], mpid.words[1]});
}

bool isUser(const client::characters::CClientCharBase* character) {
  // The null test matters: without it, a missing character would equal a missing user and count as
  // the user.
  return character != nullptr && character == user();
}

std::string moneyText(int32_t amount) {
  std::string text;
  cvdata::StringRes::instance().getMoneyString(amount, text, kHintCoinSize);
  return text;
}

void playSound(int32_t id) {
  cvdata::SoundDB::instance().playSoundByID(id, true, {0.0f, 0.0f, 0.0f}, false);
}

void playEffect(client::characters::CClientCharBase& character, int32_t effect) {
  // The effect id is narrowed to 16 bits, so it has to lie within -32768 to 32767 to arrive
  // unchanged.
  character.AddMagicEffect(static_cast<int16_t>(effect), 0, 0, nullptr);
}

void queueItemChanged(uint32_t itemId, uint8_t slot) {
  // The event carries the item id first and the slot second; script listeners have to read them in
  // that order.
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(kItemChangedEvent,
                                                             static_cast<int32_t>(itemId), slot);
}

void guideEvent(const char* event, uint32_t typeId, int64_t number) {
  luabind::object& guide = client::scripts::cachedFunction("BeginnersGuide.Guide.onCEvent");
  // Validity is tested before the type, which can only be asked of a valid object. Without the
  // guide's function the event is dropped silently, before any script call is made.
  if (!guide.is_valid() || luabind::type(guide) != LUA_TFUNCTION) return;
  orvix::script::ScriptCall("BeginnersGuide.Guide.onCEvent",
                            [&](lua_State*) { guide(event, typeId, number); });
}

void refreshNpcQuestMarks() {
  if (cvgame::world::CGame* current = game()) current->refreshNpcQuestMarks(nullptr);
}

// The shown shop's page drawn again, unless it waits for a page it asked
// for; a shop that is not there is not made for it.
void refreshNpcShop() {
  cvgame::world::CGame* current = game();
  if (current == nullptr) return;
  cvgame::world::GameDialogPort& port = current->dialogPort();
  // The shown test comes first, so a hidden shop is neither asked about its page nor redrawn.
  if (port.shopShown() && !port.shopWaitingPage()) port.refreshShopPage();
}

int32_t gameStage() {
  cvgame::world::CGame* current = game();
  // 0 stands for no game, so callers cannot tell that apart from a game whose stage is 0.
  return current != nullptr ? current->getStage() : 0;
}

}  // namespace client::dialogs::inventory_steps
