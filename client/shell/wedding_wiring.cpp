// The wedding time table and guest list in the client: the game's
// messages, the update row, the gifts and the NPC service roles.
#include "client/shell/wedding_wiring.h"

#include "client/dialogs/social/wedding_guest_list.h"
#include "client/dialogs/social/wedding_time_table.h"
#include "client/game/handlers/message_handlers.h"
#include "orvix/kernel/points.h"

namespace client::shell {

using client::dialogs::CDlgWeddingGuest;
using client::dialogs::CDlgWeddingTimeTable;

// Routes the wedding messages to the time table and the guest list, and answers the game's calls
// about both dialogs. WireWeddings links the two message handlers; LinkWeddingMessages(false)
// replaces them with empty ones. The handlers fetch their dialog through Instance() when a message
// arrives, while the update, couple and gift calls use existing() and do nothing when it gives
// null.
void LinkWeddingMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgWeddingTimeTable, {});
    cvgame::handlers::setTargetHandler(Target::CDlgWeddingGuest, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgWeddingTimeTable,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return CDlgWeddingTimeTable::Instance()->handle(id, message, length);
      });
  cvgame::handlers::setTargetHandler(
      Target::CDlgWeddingGuest,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return CDlgWeddingGuest::Instance()->handle(id, message, length);
      });
}

void WireWeddings() {
  LinkWeddingMessages(true);
  // The game update's row.
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgWeddingGuest");
}

// Only the guest list's class name is answered here; for another name or operation the result is
// false and answer stays untouched.
bool WeddingDialogCall(std::string_view name, std::string_view operation, int64_t& answer) {
  if (name != CDlgWeddingGuest::kFamilyClass) return false;
  if (operation == "shown") {
    const CDlgWeddingGuest* list = CDlgWeddingGuest::existing();
    // The list is dereferenced only after isShow() holds, so a shown dialog must imply an existing
    // one.
    answer = CDlgWeddingGuest::isShow() && list->waiting() ? 1 : 0;
    return true;
  }
  if (operation == "update") {
    if (CDlgWeddingGuest* list = CDlgWeddingGuest::existing()) list->update();
    answer = 0;
    return true;
  }
  return false;
}

bool WeddingCoupleHas(uint32_t databaseId) {
  const CDlgWeddingTimeTable* table = CDlgWeddingTimeTable::existing();
  // An id of 0 is refused first, as it would otherwise match a slot whose ids are 0.
  if (table == nullptr || databaseId == 0) return false;
  // Only the first slot is compared, so couples in later slots do not count.
  const cvgame::msg::WeddingSlot& wedding = table->slotAt(0);
  return wedding.firstId == databaseId || wedding.secondId == databaseId;
}

void AddWeddingGift(const std::string& giver, uint8_t kind) {
  if (CDlgWeddingTimeTable* table = CDlgWeddingTimeTable::existing())
    table->onWeddingGift(giver, kind);
}

// Returns false for other roles, so the caller can tell that nothing was closed here.
bool CloseWeddingService(std::string_view role) {
  if (role == "wedding") {
    CDlgWeddingTimeTable::hideDialog();
    return true;
  }
  if (role == "wedding2") {
    CDlgWeddingGuest::hideDialog();
    return true;
  }
  return false;
}

}  // namespace client::shell
