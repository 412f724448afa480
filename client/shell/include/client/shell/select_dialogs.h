#pragma once
// The selection stage's button bar and delete confirmation, and the
// countdown box of the stage's fatigue refusal. They hold no game data:
// every choice goes to the selection object (SelectDialogsTarget).
//
// CDlgSelect_RoleShow ("select_roleshow.xml", one per process): enter,
// back to the login, create, delete, the two rotate buttons and the
// fatigue notice with its PK confirmation box.
// DlgDelCharConfirm ("select_delchar_confirm.xml", one per delete click):
// the role is deleted only when the typed text equals, letter case
// included, the text the layout puts into its edit; a wrong text shows
// one mismatch box at a time.
// ShowCountdownBox: the fatigue refusal's countdown on the main screen's
// count-down box (Msgbox_Cancel); its end (the button or the time running
// out) runs its callback once.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {
class CMsgBox;
}

namespace client::shell {

struct SelectDialogTexts {
  // The string table's text of a key, or null.
  std::function<const char*(const char* key)> getString;
  // Automatic login is on (the back-to-login button stays hidden).
  std::function<bool()> autoLogin;
  // Posts a client event (1: back to the login).
  std::function<void(int32_t type)> postClientEvent;
  // Opens the creation screen for a new role.
  std::function<void()> startCreateRole;
  // The folder of the interface layouts.
  std::string layoutFolder = "/gui/";
};

void SetSelectDialogTexts(SelectDialogTexts texts);
SelectDialogTexts& selectDialogTexts();

class CDlgSelect_RoleShow : public orvix::engine::CDlgSingleton {
 public:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  // The registry slot: the client's slot table's entry of the class, or
  // one of its own allocated on first use when the table gave none.
  static uint32_t slot;
  static void takeSlot(uint32_t registrySlot);

  // The dialog, created hidden from the layout on first use.
  static CDlgSelect_RoleShow* Instance();
  // The dialog when it exists, else null (nothing is created).
  static CDlgSelect_RoleShow* existing();
  static void destroy();

  ~CDlgSelect_RoleShow() override;

  bool OnCreate(bool show, bool topMost) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void onInitDlg() override;

  void enableEnterDelete(bool enable);
  void disableDeleteCreate();
  void enableDeleteCreate();
  // Arms or disarms the fatigue confirmation and shows or hides the PK
  // notice and its confirmation box with it.
  void armFatigue(bool arm);
  void setFatigueInfoVisible(bool visible);
  // True when the confirmation is not armed, or its box is missing or
  // checked; otherwise false, after a box of "STRING_FATIGUE_PK_SURE" when
  // show is set.
  bool checkFatiguePk(bool show);
  // The back-to-login button, enabled, is visible unless automatic login
  // is on.
  void updateReturnButton();
  void onClickDelChar();

  bool fatigueArmed() const { return fatigueArmed_; }
  orvix::engine::Widget* control(const char* name) { return findCtrl(name); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgSelect_RoleShow() = default;
  void setRotate(bool left, bool right);

  bool fatigueArmed_ = false;
};

class DlgDelCharConfirm : public orvix::engine::CDlgBase {
 public:
  // Opens a new confirmation, shown and not top-most; null when its
  // layout cannot be read.
  static DlgDelCharConfirm* open();
  // The confirmations open now.
  static int32_t openCount();

  ~DlgDelCharConfirm() override;

  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  int32_t ProcessKeyDown(uint32_t key) override;
  void onInitDlg() override;

  // OK or Enter: deletes on a matching text and closes; else the mismatch
  // box (one at a time).
  void confirm();
  void close();

  const std::string& confirmationText() const { return confirmationText_; }
  bool mismatchOpen() const { return mismatchOpen_; }
  void onMismatchClosed() { mismatchOpen_ = false; }

 private:
  DlgDelCharConfirm() = default;

  std::string confirmationText_;
  bool mismatchOpen_ = false;
};

// Shows the countdown box with the "STRING_OK" button: the message (a
// format whose one text conversion shows the time), the seconds, and what
// its end runs. A box still open is taken over: its end no longer runs.
void ShowCountdownBox(const std::string& text, uint32_t seconds, std::function<void()> onEnd);
// Closes the countdown box without running its end.
void CloseCountdownBox();

}  // namespace client::shell
