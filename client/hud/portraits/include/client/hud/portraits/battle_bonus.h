#pragma once
// The battle bonus choice ("battleBonuds.xml"): after a battle the server
// offers four characters side by side in the dialog's own 3D view; the one
// that faces the other way from the rest is the bonus (which way the bonus
// faces is drawn at each opening). The player has 30 seconds: the
// character under the pointer is highlighted and a click sends it as the
// choice (request 736); when the time runs out the dialog closes and
// nothing is sent. Every key release offered to the dialog stops at it.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/gui_basic_controls.h"

namespace orvix::engine {
class Ntransform;
class NodeContainerV;
}  // namespace orvix::engine

namespace zephrin {
struct NPC_In_Map;
}  // namespace zephrin

namespace client::characters {
class CClientCharBase;
}  // namespace client::characters

namespace client::hud {

// What an opening draws from: the random numbers (0 to range - 1) and a
// random record of the game's NPC table (null when the draw has none).
struct BattleBonusSources {
  std::function<uint32_t(uint32_t range)> random;
  std::function<const zephrin::NPC_In_Map*()> npcRecord;
};

class CDlgBattleBonuds : public StaticFamilyDialog<CDlgBattleBonuds> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgBattleBonuds";
  static constexpr int32_t kChoices = 4;
  static constexpr uint32_t kChoiceTimeMs = 30000;
  // Only an NPC record of this type lends its look to a choice.
  static constexpr int32_t kBonusNpcType = 211;

  // Empty members fall back to the kernel's Random and to no record.
  static void setSources(BattleBonusSources sources);

  ~CDlgBattleBonuds() override;

  void onInitDlg() override;
  // A left click on any control confirms; every event answers 0.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  int32_t ProcessKeyUp(uint32_t /*key*/) override { return 1; }
  // Opening draws the bonus's facing and the four looks and starts the
  // count-down; closing ends the offer.
  void Show(bool show, bool withSound) override;

  // The server's offer (735, exactly 6 bytes, position 1 to 4): the offer
  // opens with nothing selected and the dialog shows. Another length is
  // refused with an Error line, a position outside 1 to 4 with an Error
  // line; neither changes anything. 0 when the offer was taken, -1 not.
  int32_t onBattleBonus(const uint8_t* message, uint32_t length);
  // Highlights the choice under the screen point (choice < 0) or the given
  // choice; -1 removes the highlight.
  void selectAt(int32_t x, int32_t y, int32_t choice);
  // Sends the selected choice and closes; with no offer open it closes;
  // with an offer and nothing selected it does nothing.
  void confirm();
  // The count-down by the frame time (seconds) and the models' scale.
  void update(float frameSeconds);

  // The column (0 to 3) of a point in window coordinates, -1 outside the
  // window (x must lie below the width, so no point names a fifth column;
  // a window without width or height has none).
  static int32_t columnAt(int32_t x, int32_t y, int32_t width, int32_t height);
  // The preview's aspect, width / height; false for a height of 0.
  static bool previewAspect(int32_t width, int32_t height, float& aspect);

  int32_t selected() const { return selected_; }
  uint32_t bonusIndex() const { return bonusIndex_; }
  bool offerOpen() const { return offerOpen_; }
  bool faceToward() const { return faceToward_; }
  uint32_t remainingMs() const { return remainingMs_; }
  orvix::engine::GUI_progressbar* countDownBar() const { return countDown_.get(); }
  // The preview character of a choice; null before the view is made.
  client::characters::CClientCharBase* character(int32_t choice) const;

 private:
  friend class StaticFamilyDialog<CDlgBattleBonuds>;
  CDlgBattleBonuds();

  bool createPreview();
  void setUpCamera(orvix::engine::NodeContainerV& container);
  void dressCharacter(int32_t index);
  void setCountDown(uint32_t remainingMs);
  void highlight(int32_t choice, bool on);
  void sendChoice();

  orvix::utils::AutoRef<orvix::engine::GUI_label> title_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> countDown_;
  uint32_t remainingMs_ = kChoiceTimeMs;
  std::array<std::unique_ptr<client::characters::CClientCharBase>, kChoices> characters_;
  orvix::utils::AutoRef<orvix::engine::Ntransform> previewRoot_;
  orvix::utils::AutoRef<orvix::engine::NodeContainerV> previewContainer_;
  int32_t selected_ = -1;
  bool faceToward_ = true;
  uint32_t bonusIndex_ = 0;
  bool offerOpen_ = false;
};

// Installs (true) or removes (false) the offer's handler of 735.
void linkBattleBonusMessages(bool link);

}  // namespace client::hud
