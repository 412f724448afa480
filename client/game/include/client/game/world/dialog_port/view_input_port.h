#pragma once
// The game view's dialog operations on the dialog port: the tooltip and
// the popup menus that follow the mouse, the player menu of a right
// click, the quest log and world map toggles, the mini-map's zoom keys,
// the selected inventory item used on a clicked character, the pet
// dialog's indexes and the user's own stall goods.
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace client::characters {
class CClientCharBase;
}

namespace cvgame::world {

// One line of the hover tooltip and its colour (RGBA).
struct PromptLine {
  std::string text;
  uint32_t colour = 0xFFFFFFFF;
};

// What the user's gathering profession says of a resource node: lacking,
// its level short of the node's, or enough; unknown when no dialog answers.
inline constexpr int32_t kGatherProfessionUnknown = -1;
inline constexpr int32_t kGatherProfessionMissing = 0;
inline constexpr int32_t kGatherProfessionShort = 1;
inline constexpr int32_t kGatherProfessionEnough = 2;

class ViewInputPort : public DialogPortGroup {
 public:
  // The user's gathering profession of a resource NPC type against the
  // node's level, with the profession's name.
  virtual int32_t gatherProfessionState(uint32_t /*npcType*/, int32_t /*level*/,
                                        std::string& /*professionName*/) {
    absent("CDlgProfession", "gatherProfessionState");
    return kGatherProfessionUnknown;
  }
  // The tooltip (CDlgPrompt) at a screen point, and its hiding.
  virtual void showPrompt(const std::vector<PromptLine>& /*lines*/, int32_t /*x*/, int32_t /*y*/) {
    absent("CDlgPrompt", "showPrompt");
  }
  virtual void hidePrompt() { absent("CDlgPrompt", "hidePrompt"); }
  // Hides the popup menu, the player popup menu and the other popups that
  // a click in the game view closes.
  virtual void hidePopMenus() { absent("CDlgPopMenu", "hide"); }
  // The player popup menu for the character at the click position.
  virtual void showPlayerPopMenu(client::characters::CClientCharBase& /*player*/, int32_t /*x*/,
                                 int32_t /*y*/) {
    absent("DlgPlayerPopMenu", "show");
  }
  // The world map (CDlgMap): shown, opened at the player's map, hidden.
  virtual bool worldMapShown() {
    absent("CDlgMap", "isShow");
    return false;
  }
  virtual void openWorldMapAtPlayer(int32_t /*first*/, int32_t /*second*/) {
    absent("CDlgMap", "openWorldMapAtPlayer");
  }
  virtual void hideWorldMap() { absent("CDlgMap", "hide"); }
  // The mini-map's scale times the factor, held within [least, most], and
  // its view updated.
  virtual void zoomMiniMap(float /*factor*/, float /*least*/, float /*most*/) {
    absent("CDlgSamllMap", "zoom");
  }
  // Whether the inventory is shown with a slot selected.
  virtual bool inventorySlotSelected() {
    absent("CDlgItem", "slotSelected");
    return false;
  }
  // The selected inventory item used on the character (CDlgItem's use
  // request with the target kind and the pet slot).
  virtual void useSelectedItemOn(client::characters::CClientCharBase* /*target*/, uint8_t /*kind*/,
                                 uint8_t /*petSlot*/) {
    absent("CDlgItem", "sendUseItemPacket");
  }
  // The pet dialog's current pet index and its lansquenet index.
  virtual uint8_t currentPetIndex() {
    absent("CDlgPet", "currentPetIndex");
    return 0;
  }
  virtual uint8_t lansquenetIndex() {
    absent("CDlgPet", "lansquenetIndex");
    return 0;
  }
  // The user's own stall goods (CDlgStallBuy).
  virtual void lookSelfStallGoods() { absent("CDlgStallBuy", "lookSelfStallGoods"); }
};

}  // namespace cvgame::world
