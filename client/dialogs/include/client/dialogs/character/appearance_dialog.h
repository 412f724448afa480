#pragma once
// CDlgShellChange ("shellchange.xml"): the player picks a new hair style
// and hair colour on a turning preview of the own character, and OK spends
// the appearance-change item of the inventory slot that opened the dialog
// (request 748). The inventory's use of such an item calls setItemSlot and
// shows the dialog; the game update calls update every frame while it is
// shown. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/kernel/autoref.h"

namespace client::characters {
class CClientCharBase;
struct CharModelConfig;
}  // namespace client::characters
namespace cvgame {
class CharPortraitView;
}
namespace orvix::engine {
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

// The local player's look: its own look id and 7-byte look information
// (byte 0 hair style, byte 1 hair colour).
struct PlayerLook {
  uint32_t lookId = 0;
  std::array<uint8_t, 7> info{};
};

// What the dialog reaches outside itself. An empty function falls back to
// the running client: the game's connection, the string table's hint, the
// kind flag word of the inventory item in a slot (none for an empty or
// invalid slot), the local player's look (none without a player), the
// look table's entry, and the kernel's tick count.
struct AppearanceServices {
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  std::function<void(const char* key)> showHint;
  std::function<std::optional<uint32_t>(uint8_t slot)> itemKind;
  std::function<std::optional<PlayerLook>()> playerLook;
  std::function<const client::characters::CharModelConfig*(uint32_t lookId)> modelConfig;
  std::function<uint32_t()> tickMs;
};
void SetAppearanceServices(AppearanceServices services);

class CDlgShellChange : public SingleDialog<CDlgShellChange> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgShellChange";
  static constexpr std::string_view kLayout = "shellchange.xml";
  static constexpr uint32_t kNoSlot = 255;
  // The item kind bit of an appearance-change item.
  static constexpr uint32_t kAppearanceItemKind = 0x800000;

  ~CDlgShellChange() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the controls (a missing one stays null and is skipped) and puts
  // the portrait on the 3D control over its whole rectangle.
  void onInitDlg() override;
  // Showing starts again from the player's current look: OK enabled, the
  // turn flags cleared, the look and its information copied to the
  // preview, then refresh.
  void Show(bool show, bool withSound) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  void setItemSlot(uint32_t slot) { itemSlot_ = slot; }
  // The preview's frame step and animation, then the turn by -t (left,
  // which wins) or +t radians.
  void update(float seconds);
  // The texts of the chosen entries (empty for an index beyond its list),
  // the preview shown on the portrait and the 3D control made visible.
  void refresh();
  // Moves the index by one with the wrap and shows it on the preview;
  // nothing without a look entry or with an empty list.
  void changeHairStyle(bool next);
  void changeHairColor(bool next);
  // OK: request 748 for an appearance-change item still in the slot, else
  // the hint and OK disabled until the next showing.
  void confirm();

  // The index after a step of one in a list of count entries: below 0 it
  // is the last entry, otherwise modulo count; an index that lay beyond
  // the list comes into it. Unchanged for an empty list.
  static uint32_t stepIndex(uint32_t index, size_t count, bool next);

  uint32_t itemSlot() const { return itemSlot_; }
  uint32_t hairStyle() const { return hairStyle_; }
  uint32_t hairColor() const { return hairColor_; }
  bool turningLeft() const { return turningLeft_; }
  bool turningRight() const { return turningRight_; }
  const client::characters::CharModelConfig* modelConfig() const { return modelConfig_; }
  client::characters::CClientCharBase& preview() { return *preview_; }
  cvgame::CharPortraitView* portrait() const { return portrait_.get(); }
  orvix::engine::Widget* control(std::string_view name) const;

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgShellChange();

  bool isClose(orvix::engine::Widget* widget);
  void changeHair(uint32_t& index, size_t count, int byte, bool next);

  uint32_t itemSlot_ = kNoSlot;
  const client::characters::CharModelConfig* modelConfig_ = nullptr;
  uint32_t hairStyle_ = 0;
  uint32_t hairColor_ = 0;
  bool turningLeft_ = false;
  bool turningRight_ = false;
  std::unique_ptr<client::characters::CClientCharBase> preview_;
  std::unique_ptr<cvgame::CharPortraitView> portrait_;

  orvix::utils::AutoRef<orvix::engine::Widget> turnLeft_, turnRight_, stylePrev_, styleNext_,
      colorPrev_, colorNext_, ok_, cancel_, styleText_, colorText_, shell3d_;
};

}  // namespace client::dialogs
