#pragma once
// CDlgSystem_GameConfig ("systemGameConfig.xml"): the system menu's game
// options. Most boxes show one bit of the player's 64-bit option flags in
// the property record (the action-bar world's equipment part); "save"
// writes the changed bits back, runs their local effects and sends the
// flags (request 593). Two boxes show the game's own switches for drawing
// other players and their pets. The page also keeps the account name the
// login screen remembers ("gameconfig" of the user settings). The page
// holds no copy of the flags. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"

class TiXmlElement;

namespace client::hud {

// The game's side of the options: name labels, the portrait's blood
// display, team titles and the drawing of other players and pets.
class GameOptionSinks {
 public:
  virtual ~GameOptionSinks() = default;
  virtual void updateUserNameShow(bool shown) = 0;
  virtual void setPortraitBloodShown(bool shown) = 0;
  virtual void updatePlayersNameShow(bool shown) = 0;
  virtual void updateNPCsNameShow(bool shown) = 0;
  virtual void setNPCsOption(bool on) = 0;
  virtual void refreshTeamTitles() = 0;
  virtual bool showOtherPlayers() = 0;
  virtual void setShowOtherPlayers(bool shown) = 0;
  virtual bool showOtherPets() = 0;
  virtual void setShowOtherPets(bool shown) = 0;
};

class CDlgSystem_GameConfig : public FamilyDialog<CDlgSystem_GameConfig> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSystem_GameConfig";
  static constexpr int kEquipBoxes = 14;
  // The flag boxes in the order of the save: the eleven named option
  // boxes, "friendinvite", "teamtitle", "showhelm", the equipment boxes.
  static constexpr int kFlagBoxCount = 14 + kEquipBoxes;
  static constexpr int kLockChatLogBit = 47;

  // The game's side (null: its effects are skipped); set at start-up.
  static void setSinks(GameOptionSinks* sinks);

  ~CDlgSystem_GameConfig() override;

  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // The flags of the property record and the game's two switches on the
  // boxes; the system menu calls it before it shows the page.
  void loadFlags();
  // The changed bits written and their effects run; request 593 when a bit
  // changed ("others" 1 when one of the interaction or equipment bits
  // did), or when "lockchatlog" alone changed; then the two switches.
  void applyAndSend();
  // The game's switch, then its box shows it.
  void setShowOtherPlayers(bool shown);
  void setShowOtherPets(bool shown);

  // "gameconfig": its child "account" with a non-empty "value" becomes
  // the remembered account; written only when there is one.
  void readConfig(const TiXmlElement* element);
  void writeConfig(TiXmlElement* element) const;

  std::string rememberedAccount;

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgSystem_GameConfig() = default;

  void setDefaults();

  orvix::utils::AutoRef<orvix::engine::Widget> btnSave_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnDefault_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnBack_;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_checkbox>, kFlagBoxCount> flagBoxes_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkLockChatLog_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkOtherPlayerModel_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkOtherPetModel_;
};

}  // namespace client::hud
