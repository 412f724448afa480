// The selection stage's button bar, its delete confirmation and the
// fatigue refusal's countdown box.
#include "client/shell/select_dialogs.h"

#include <algorithm>
#include <vector>

#include "client/hud/common/msgbox_cancel.h"
#include "client/shell/login_screen.h"
#include "client/shell/role_rows.h"
#include "client/shell/select_screen.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"
#include "zephrin/server_events.h"

namespace client::shell {

using orvix::engine::CDlgMgr;
using orvix::engine::CMsgBox;
using orvix::engine::GUI_checkbox;
using orvix::engine::GUIEvent;
using orvix::engine::Widget;

namespace {

// Drives the selection stage's buttons, the typed confirmation before a role is deleted, and a
// countdown box with one end callback. Button clicks become calls on the selection object or on
// the functions in the shared SelectDialogTexts, so those must be set before the dialogs are
// created: the layout folder comes from there too. Deleting opens a DlgDelCharConfirm, which calls
// the selection object only when the typed text matches. Open confirmations are kept in a list,
// which lets late message box callbacks and the role list's key handling tell whether one still
// exists.
constexpr uint32_t kNoticeStyle = 0x100;

constexpr const char* kEnter = "select_roleshow.button.entergame";
constexpr const char* kReturn = "select_roleshow.button.returnlogin";
constexpr const char* kCreate = "select_roleshow.button.createrole";
constexpr const char* kDelete = "select_roleshow.button.deleterole";
constexpr const char* kRotateLeft = "select_roleshow.button.rotateleft";
constexpr const char* kRotateRight = "select_roleshow.button.rotateright";
constexpr const char* kFatigueInfo = "select_roleshow.widget.fatigue.info";
constexpr const char* kFatiguePkInfo = "select_roleshow.widget.fatigue.pkinfo";
constexpr const char* kFatiguePkSure = "select_roleshow.checkbox.fatigue.pksure";

constexpr const char* kConfirmEdit = "select_delchar_confirm.edit";
constexpr const char* kConfirmOk = "select_delchar_confirm.ok";
constexpr const char* kConfirmCancel = "select_delchar_confirm.cancel";

// Falls back to the key itself when no lookup is set or the lookup has no text, so a missing entry
// shows its key on screen.
const char* textOf(const char* key) {
  const SelectDialogTexts& t = selectDialogTexts();
  const char* text = t.getString ? t.getString(key) : nullptr;
  return text != nullptr ? text : key;
}

void showNotice(const char* key) {
  CMsgBox::Show(textOf(key), nullptr, kNoticeStyle, nullptr, nullptr, nullptr, nullptr, false, 0);
}

// Takes the result of findCtrl directly: a control the layout lacks is passed over.
void enable(Widget* widget, bool on) {
  if (widget != nullptr) widget->setEnable(on);
}

void show(Widget* widget, bool on) {
  if (widget != nullptr) widget->setVisible(on);
}

// The confirmations alive now; a mismatch box's close reaches its dialog
// only while it is one of them.
std::vector<DlgDelCharConfirm*>& liveConfirmations() {
  static std::vector<DlgDelCharConfirm*> live;
  return live;
}

bool isLive(const DlgDelCharConfirm* dialog) {
  const auto& live = liveConfirmations();
  return std::find(live.begin(), live.end(), dialog) != live.end();
}

void mismatchClosed(void* data) {
  auto* dialog = static_cast<DlgDelCharConfirm*>(data);
  // The box can outlive the confirmation that opened it. The pointer is therefore only compared
  // with the live list first, and used once it is found there.
  if (isLive(dialog)) dialog->onMismatchClosed();
}

std::string editText(Widget* widget) {
  auto* edit = dynamic_cast<orvix::engine::GUI_edit*>(widget);
  if (edit == nullptr) return std::string();
  edit->prepareCaption();
  return edit->getCaption();
}

}  // namespace

void SetSelectDialogTexts(SelectDialogTexts texts) { selectDialogTexts() = std::move(texts); }

SelectDialogTexts& selectDialogTexts() {
  static SelectDialogTexts texts;
  return texts;
}

// ---- the button bar ----

uint32_t CDlgSelect_RoleShow::slot = CDlgSelect_RoleShow::kNoSlot;

// The first slot given wins. Once a slot is held, also one that Instance allocated itself, later
// calls change nothing.
void CDlgSelect_RoleShow::takeSlot(uint32_t registrySlot) {
  if (slot == kNoSlot) slot = registrySlot;
}

CDlgSelect_RoleShow* CDlgSelect_RoleShow::Instance() {
  // Without the client's slot table (tests), a slot of its own.
  if (slot == kNoSlot) allocRegistrySlot(&slot);
  return instanceOf<CDlgSelect_RoleShow>();
}

// Unlike Instance, this never creates the bar, so destroy() does not build one just to remove it.
CDlgSelect_RoleShow* CDlgSelect_RoleShow::existing() {
  return slot == kNoSlot ? nullptr : static_cast<CDlgSelect_RoleShow*>(slotDialog(slot));
}

void CDlgSelect_RoleShow::destroy() {
  if (CDlgSelect_RoleShow* dialog = existing()) CDlgMgr::instance().destroyDialog(dialog);
}

// The selection object is not asked here: the bar may go at process exit,
// after the view that answers for it.
CDlgSelect_RoleShow::~CDlgSelect_RoleShow() = default;

bool CDlgSelect_RoleShow::OnCreate(bool show, bool topMost) {
  return Create((selectDialogTexts().layoutFolder + "select_roleshow.xml").c_str(), show, topMost);
}

void CDlgSelect_RoleShow::onInitDlg() {
  if (auto* box = dynamic_cast<GUI_checkbox*>(findCtrl(kFatiguePkSure))) box->setChecked(true);
  // The bar starts unarmed, with the fatigue controls hidden, so checkFatiguePk lets the player
  // through until armFatigue(true) is called.
  armFatigue(false);
  setFatigueInfoVisible(false);
  updateReturnButton();
}

void CDlgSelect_RoleShow::enableEnterDelete(bool on) {
  enable(findCtrl(kEnter), on);
  enable(findCtrl(kDelete), on);
}

void CDlgSelect_RoleShow::disableDeleteCreate() {
  enable(findCtrl(kDelete), false);
  enable(findCtrl(kCreate), false);
}

void CDlgSelect_RoleShow::enableDeleteCreate() {
  enable(findCtrl(kDelete), true);
  enable(findCtrl(kCreate), true);
}

void CDlgSelect_RoleShow::armFatigue(bool arm) {
  fatigueArmed_ = arm;
  show(findCtrl(kFatiguePkInfo), arm);
  show(findCtrl(kFatiguePkSure), arm);
}

void CDlgSelect_RoleShow::setFatigueInfoVisible(bool visible) {
  show(findCtrl(kFatigueInfo), visible);
}

// Refuses only when the check is armed and the box exists unchecked. An unarmed check, a missing
// box or a checked one all pass; showBox decides whether a refusal is also explained to the
// player.
bool CDlgSelect_RoleShow::checkFatiguePk(bool showBox) {
  if (!fatigueArmed_) return true;
  auto* box = dynamic_cast<GUI_checkbox*>(findCtrl(kFatiguePkSure));
  if (box == nullptr || box->isChecked()) return true;
  if (showBox) showNotice("STRING_FATIGUE_PK_SURE");
  return false;
}

void CDlgSelect_RoleShow::updateReturnButton() {
  const SelectDialogTexts& t = selectDialogTexts();
  Widget* button = findCtrl(kReturn);
  // With automatic login the button is hidden. Without an autoLogin function it counts as off and
  // the button shows.
  show(button, !(t.autoLogin && t.autoLogin()));
  // A click on the button disables it, so this is what makes it usable again.
  enable(button, true);
}

void CDlgSelect_RoleShow::onClickDelChar() { DlgDelCharConfirm::open(); }

void CDlgSelect_RoleShow::setRotate(bool left, bool right) {
  if (CSelect* select = SelectDialogsTarget()) select->setRotate(left, right);
}

int32_t CDlgSelect_RoleShow::ProcessMsg(GUIEvent* event) {
  if (event == nullptr || event->widget.get() == nullptr) return 0;
  Widget* w = event->widget.get();
  const bool left = w == findCtrl(kRotateLeft);
  const bool right = w == findCtrl(kRotateRight);
  if (left || right) {
    // Turning starts on the press and lasts until the click, a double click or the pointer leaving
    // the button. Only the left mouse button's bit in data1 starts it; the other bits may be set
    // as well.
    if (event->type == orvix::engine::kEventPressed &&
        (event->data1 & orvix::engine::kButtonLeft) != 0) {
      setRotate(left, right);
    } else if (event->type == orvix::engine::kEventClick ||
               event->type == orvix::engine::kEventMouseLeave ||
               event->type == orvix::engine::kEventDoubleClick) {
      setRotate(false, false);
    }
    return 0;
  }
  if (event->type != orvix::engine::kEventClick) return 0;
  CSelect* select = SelectDialogsTarget();
  if (w == findCtrl(kEnter)) {
    if (select != nullptr) select->enterGame();
  } else if (w == findCtrl(kReturn)) {
    const SelectDialogTexts& t = selectDialogTexts();
    if (t.postClientEvent) t.postClientEvent(zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN);
    // Disabled at once so that a second click does not post the event again while the return is
    // under way.
    w->setEnable(false);
  } else if (w == findCtrl(kCreate)) {
    if (select != nullptr && select->roleCount() < CSelect::kSlots) {
      const SelectDialogTexts& t = selectDialogTexts();
      if (t.startCreateRole) t.startCreateRole();
    } else {
      showNotice("ERROR_ROLEFULL");
    }
  } else if (w == findCtrl(kDelete)) {
    onClickDelChar();
  }
  return 0;
}

// ---- the delete confirmation ----

DlgDelCharConfirm* DlgDelCharConfirm::open() {
  auto* dialog = new DlgDelCharConfirm();
  // Listed before Create; if that fails, the delete below runs the destructor, which takes the
  // entry out again.
  liveConfirmations().push_back(dialog);
  const std::string file = selectDialogTexts().layoutFolder + "select_delchar_confirm.xml";
  if (!dialog->Create(file.c_str(), true, false)) {
    delete dialog;
    return nullptr;
  }
  // The typing goes to the edit at once.
  if (Widget* edit = dialog->findCtrl(kConfirmEdit)) orvix::engine::DialogGuiRoot().setFocus(edit);
  return dialog;
}

int32_t DlgDelCharConfirm::openCount() {
  // One closed in this pass waits to be freed; it no longer counts.
  const CDlgMgr& manager = CDlgMgr::instance();
  // Counts the listed dialogs the manager still has registered. With two in the list and one
  // already closed, the result is 1.
  return static_cast<int32_t>(
      std::count_if(liveConfirmations().begin(), liveConfirmations().end(),
                    [&manager](const DlgDelCharConfirm* d) { return manager.isRegistered(d); }));
}

DlgDelCharConfirm::~DlgDelCharConfirm() {
  auto& live = liveConfirmations();
  // Removing the entry here, whichever way the dialog ends, is what keeps isLive and openCount
  // from meeting a freed pointer.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void DlgDelCharConfirm::onInitDlg() {
  Widget* edit = findCtrl(kConfirmEdit);
  // The layout's own caption in the edit is the phrase to type. It must be read before clearText,
  // or the phrase to compare with would be lost.
  confirmationText_ = editText(edit);
  if (auto* box = dynamic_cast<orvix::engine::GUI_edit*>(edit)) box->clearText();
  mismatchOpen_ = false;
}

void DlgDelCharConfirm::confirm() {
  // The comparison is exact, so a difference in case or an extra space counts as a mismatch.
  if (editText(findCtrl(kConfirmEdit)) == confirmationText_) {
    if (CSelect* select = SelectDialogsTarget()) select->OnConfirmDeleteChar_Yes();
    // The dialog is on its way out after this, so confirm returns without touching its members
    // again.
    close();
    return;
  }
  // Pressing Enter repeatedly on a wrong text leaves one mismatch box, not a pile of them.
  if (mismatchOpen_) return;
  mismatchOpen_ = true;
  // The same callback is given twice, each time with this dialog as its data, so both of the box's
  // callbacks lead to onMismatchClosed.
  CMsgBox::Show(textOf("DEL_CHAR_INPUT_UNMATCH"), nullptr, kNoticeStyle, mismatchClosed, this,
                mismatchClosed, this, false, 0);
}

void DlgDelCharConfirm::close() { CDlgMgr::instance().destroyDialog(this); }

int32_t DlgDelCharConfirm::ProcessMsg(GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick ||
      event->widget.get() == nullptr)
    return 0;
  Widget* w = event->widget.get();
  if (w == findCtrl(kConfirmOk)) {
    confirm();
    return 2;
  }
  if (w == findCtrl(kConfirmCancel)) {
    close();
    return 2;
  }
  return 0;
}

// Enter and Escape do the same as the two buttons. Other keys return 0, as not handled here.
int32_t DlgDelCharConfirm::ProcessKeyDown(uint32_t key) {
  if (key == kLoginKeyEnter) {
    confirm();
    return 1;
  }
  if (key == kLoginKeyEscape) {
    close();
    return 1;
  }
  return 0;
}

// ---- the countdown box ----

namespace {

std::function<void()>& countdownEnd() {
  static std::function<void()> end;
  return end;
}

void countdownEnded(uint32_t /*argument*/) {
  // The callback is taken out and the stored one cleared before the call. A callback that opens
  // another countdown thus keeps its new end function, and a second report of the same end finds
  // nothing to run.
  std::function<void()> end = std::move(countdownEnd());
  countdownEnd() = nullptr;
  if (end) end();
}

}  // namespace

void ShowCountdownBox(const std::string& text, uint32_t seconds, std::function<void()> onEnd) {
  // One end function is held at a time: showing a new countdown replaces the earlier one, which is
  // then not called.
  countdownEnd() = std::move(onEnd);
  // Caption 1: "STRING_OK".
  client::hud::Msgbox_Cancel::Instance()->show(text.c_str(), static_cast<float>(seconds),
                                               countdownEnded, 0, countdownEnded, 0, 1);
}

void CloseCountdownBox() {
  // Cleared before the box is hidden, so closing this way does not run the end function even if
  // hiding reports an end.
  countdownEnd() = nullptr;
  client::hud::Msgbox_Cancel::hide();
}

}  // namespace client::shell
