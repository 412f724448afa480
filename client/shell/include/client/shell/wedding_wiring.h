#pragma once
// The wedding dialogs inside the client: the game's board and slot
// messages reach the time table and the guest batches the guest list (each
// made by its first message), the game update's row ends the guest list's
// waits, the marriage messages' gifts reach the list through the table,
// and the game's closing of the NPC service dialogs hides both. Their
// other services are the dialogs' own defaults, which already read the
// running game. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace client::shell {

// Installs (or removes) the time table's and the guest list's handlers of
// the game's message table.
void LinkWeddingMessages(bool link);
// The handlers, the game update's row.
void WireWeddings();

// The game update's "CDlgWeddingGuest" row: "shown" is 1 while the list is
// shown with a wait to end, "update" ends the waits that have passed.
// False for any other name or operation.
bool WeddingDialogCall(std::string_view name, std::string_view operation, int64_t& answer);

// Whether the time table's wedding (slot 0) is that of the database id;
// false before the table is made.
bool WeddingCoupleHas(uint32_t databaseId);
// A gift at the wedding, to the guest list when the player is in slot 0.
void AddWeddingGift(const std::string& giver, uint8_t kind);
// The NPC service roles of the two dialogs: "wedding" hides the time
// table, "wedding2" the guest list. False for another role.
bool CloseWeddingService(std::string_view role);

}  // namespace client::shell
