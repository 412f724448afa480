#pragma once
// The NPC service dialogs' operations on the dialog port: each is named by
// its role, and the game closes them all when the user's contact NPC
// changes.
#include <array>
#include <string>
#include <string_view>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The NPC shop's role: the shop goes with the contact.
inline constexpr std::string_view kNpcShopRole = "npcShop";

// The roles in the order the game closes them: the thirteen service
// dialogs are hidden, the two mail dialogs closed when they are shown.
inline constexpr std::array<std::string_view, 15> kNpcServiceRoles = {
    "sale",      "bank",        kNpcShopRole,  "quest",     "bank2",
    "sale2",     "bank3",       "bank4",       "wedding",   "wedding2",
    "buffTimer", "npcService2", "npcService3", "mailInbox", "mailWrite"};

// Whether the role's dialog is closed (the mail dialogs) rather than hidden.
inline bool npcServiceCloses(std::string_view role) {
  return role == "mailInbox" || role == "mailWrite";
}

// The calls of the NPC service dialogs, by role.
class NpcServicesPort : public DialogPortGroup {
 public:
  // Hides the role's dialog, or closes it when it is a mail dialog that
  // is shown.
  virtual void closeNpcService(std::string_view role) {
    std::string operation(role);
    operation += npcServiceCloses(role) ? ".close" : ".hide";
    absent("NpcServiceDialogs", operation);
  }
};

}  // namespace cvgame::world
