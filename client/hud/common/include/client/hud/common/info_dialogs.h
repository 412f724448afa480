#pragma once
// The read-only information windows of things the player does not hold:
//
// DlgItemInfo ("iteminfo.xml"): an item's whole tooltip in a window sized
//   to the text, always put back at the place the layout gave it (a drag
//   moves it only until the next item). For equipment it opens
// DlgItemCompare ("itemcompare.xml") beside it with what the player wears
//   at that position; dockCompare keeps the two 2 px apart, whichever of
//   them was dragged (the info window moving wins).
// DlgPetInfo ("petinfo.xml"): another player's pet: its name and the first
//   and second values of its five attributes, from the 32-byte pet record
//   of a pet link or of the server's public pet information (message 197).
//
// Both item windows keep 12 px between their edges and the text, which
// fills the window. Main thread only.
#include <luabind/object.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_prompt.h"

struct lua_State;

namespace zephrin {
struct Item;
}

namespace client::hud {

// What the item windows reach outside the toolkit. An empty hook answers
// none.
struct InfoDialogServices {
  // The item worn at an equipment position (0..13); null for none.
  std::function<const zephrin::Item*(int32_t position)> wornItem;
  // The local player as the scripts see it; an empty object for none.
  std::function<luabind::object(lua_State* L)> localPlayer;
  // Lays the content into a description and gives the text's width and
  // height in pixels: the toolkit's fillEditLog while empty.
  std::function<void(const orvix::engine::SuPrompt& content, orvix::engine::GUI_editlog* log,
                     int32_t* width, int32_t* height)>
      fillDescription;
};

void SetInfoDialogServices(InfoDialogServices services);

// The window's layout size (layout units) for a text of width by height
// pixels at the GUI scale: text / scale + 34, truncated toward zero.
struct InfoWindowSize {
  int32_t width = 0;
  int32_t height = 0;
};
InfoWindowSize InfoWindowSizeFor(int32_t textWidth, int32_t textHeight, float scale);

class DlgItemInfo : public FamilyDialog<DlgItemInfo> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgItemInfo";
  static constexpr int32_t kMargin = 12;
  static constexpr int32_t kFrame = 34;
  static constexpr int32_t kDockGap = 2;
  // Type bits of the equipment kinds: bits 0-11 and 29.
  static constexpr uint32_t kEquipmentBits = 0x20000fffu;

  ~DlgItemInfo() override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The toolkit's dismiss action takes the compare window along.
  void OnDismiss() override;

  // Fills the window for the item (it is shown by the caller): the
  // compare window first hidden; the scripts' prompt preparation (the
  // extra script object through "ItemManager.setItemPrompt", else
  // setItemPublicPrompt with the unique id); the tooltip; the window at
  // the home position sized to it; for equipment the compare window
  // filled, shown and docked.
  void showItem(const zephrin::Item& item, const luabind::object& extra);
  void showItem(const zephrin::Item& item);
  // Once a game update while shown: keeps the compare window beside.
  void dockCompare();
  // "ItemManager.setItemPublicPrompt"(uniqueId).
  static void setItemPublicPrompt(uint32_t uniqueId);

  int32_t homeX() const { return homeX_; }
  int32_t homeY() const { return homeY_; }
  orvix::engine::GUI_editlog* description() const { return description_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgItemInfo();

  orvix::utils::AutoRef<orvix::engine::GUI_editlog> description_;
  orvix::utils::AutoRef<orvix::engine::Widget> close_;
  int32_t homeX_ = 0;
  int32_t homeY_ = 0;
  int32_t infoRect_[4] = {};
  int32_t compareRect_[4] = {};
};

class DlgItemCompare : public FamilyDialog<DlgItemCompare> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgItemCompare";

  ~DlgItemCompare() override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Fills the window with the worn item (null: nothing worn there): the
  // "EQUIP_CURRENT" line and an empty line, then the item's tooltip or
  // the "EQUIP_NONE" line; sized as the info window, left where it is.
  void showEquip(const zephrin::Item* worn);
  // "ItemManager.setEquipItemEnchantPrompt"(player or nil, slot).
  static void setEquipItemEnchantPrompt(const luabind::object& player, uint8_t slot);

  orvix::engine::GUI_editlog* description() const { return description_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgItemCompare();

  orvix::utils::AutoRef<orvix::engine::GUI_editlog> description_;
};

// The fields of the 32-byte pet record (little-endian) that the pet
// window shows: the monster id at 0, the first values of strength,
// vitality, stamina, agility and intelligence at 12..20, their second
// values at 22..30.
struct PetPublicRecord {
  static constexpr size_t kBytes = 32;
  uint32_t monsterId = 0;
  uint16_t first[5] = {};
  uint16_t second[5] = {};
};

// False, with an Error line under the caller's label, for fewer than 32
// bytes (or none).
bool DecodePetRecord(const char* label, const uint8_t* bytes, size_t length,
                     PetPublicRecord& record);

class DlgPetInfo : public FamilyDialog<DlgPetInfo> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgPetInfo";
  static constexpr int32_t kCloseButtonZ = 6;
  // The string keys of the five attribute lines, in the record's order.
  static constexpr const char* kAttributeKeys[5] = {"PET_SHOW_STR", "PET_SHOW_VIT", "PET_SHOW_STA",
                                                    "PET_SHOW_AGI", "PET_SHOW_INT"};

  ~DlgPetInfo() override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Fills the window (the caller shows it): the monster table's name of
  // the pet, then one line per attribute with its two values.
  void showPet(const PetPublicRecord& pet);

  orvix::engine::GUI_editlog* description() const { return description_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgPetInfo();

  orvix::utils::AutoRef<orvix::engine::GUI_editlog> description_;
  orvix::utils::AutoRef<orvix::engine::Widget> close_;
};

// ---- the ways in ----
// An item link's show: the item with its extra script data, shown.
void ShowLinkedItemInfo(const zephrin::Item& item, const luabind::object& extra);
// The scripts' "showItemInfo": the item alone, shown; a null item is
// logged and ignored.
void ShowItemInfo(const zephrin::Item* item);
// A pet link's record or message 197's payload after its id: decoded,
// shown and brought up; fewer than 32 bytes are logged and ignored (-1;
// else 0).
int32_t ShowPetPublicInfo(const uint8_t* bytes, size_t length);

}  // namespace client::hud
