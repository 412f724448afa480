#pragma once
// CDlgSystem ("system.xml"): the in-game system menu. Eight buttons: the
// four settings pages, leaving the game, going back to character
// selection, a consumed server button and the help window. Leaving is a
// handshake: the menu sends request 1195 with the leave kind, the server's
// cut-line message (1326) answers with a count-down, and a cancellable box
// performs the leave when it runs out; the server's fatigue cut-off comes
// the same way. While a leave waits the menu does not open; a wait without
// an answer ends after 30 s. Main thread only.
#include <cstdint>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

namespace client::hud {

// The game's two ways out.
struct SystemMenuServices {
  // CGame::exitGame and CGame::backToSelect; null: skipped.
  void (*exitGame)() = nullptr;
  void (*backToSelect)() = nullptr;
};

class CDlgSystem : public FamilyDialog<CDlgSystem> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSystem";
  static constexpr uint16_t kRequestLeave = 1195;
  static constexpr uint16_t kRequestCancelLeave = 1196;
  static constexpr uint16_t kMessageStartCutline = 1326;
  static constexpr uint32_t kCutlineLength = 4;
  // The leave kinds; kNoLeave is only the idle state, never sent.
  static constexpr int32_t kLeaveGame = 0;
  static constexpr int32_t kLeaveToSelect = 5;
  static constexpr int32_t kNoLeave = 7;
  // How long a sent leave waits for the server's answer.
  static constexpr uint32_t kLeaveAnswerMs = 30000;

  static void setServices(SystemMenuServices services);

  ~CDlgSystem() override;

  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Refuses to show while a leave waits for its answer.
  void Show(bool show, bool withSound) override;

  // The leave requests: refused with a hint in battle, nothing without a
  // player character.
  void exitGame();
  void returnToSelect();
  // The return button stays disabled from the battle information on.
  void disableReturnToSelect();
  // The cut-line message (4 bytes with its id): the fatigue box, or the
  // count-down of the waiting leave. 0 when handled, -1 (logged) for a
  // wrong length; either way no leave waits after it.
  int32_t onA2CStartCutline(const uint8_t* message, uint32_t length);

  // The count-down box's callbacks.
  static void cancelLeave(uint32_t argument = 0);
  static void leaveGame(uint32_t argument = 0);
  static void leaveToSelect(uint32_t argument = 0);

  int32_t pendingLeave() const { return pendingLeave_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgSystem() = default;
  void requestLeave(int32_t kind, const char* battleHint);
  void togglePage(orvix::engine::CDlgBase* page, void (*beforeShow)());

  orvix::utils::AutoRef<orvix::engine::Widget> btnGameConfig_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnChatConfig_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnDisplayConfig_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnSoundConfig_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnReturnToSelect_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnReturnToServer_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnExit_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnHelp_;
  int32_t pendingLeave_ = kNoLeave;
  uint32_t leaveSentAt_ = 0;
};

// The game object's calls on the menu: "shown" (1 while shown), "show"
// (value 1 shows, 0 hides) and "hide". False for any other operation.
bool SystemMenuDialogCall(std::string_view operation, int64_t value, int64_t& answer);

}  // namespace client::hud
