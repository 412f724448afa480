// The summon confirmation: the skip box from the switch word, the answer
// written back, and OK's pending summon or teleport.
#include "client/dialogs/social/decrease_point_hint.h"

#include <utility>

#include "client/dialogs/character/equip_dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Asks the player to confirm a summon and, on OK, runs a stored action with the pending id and
// name. The pair and the action live in one static reached through pending(), so they have to be
// set before the click is handled. Show loads the skip box from the equipment dialog's option
// word. ProcessMsg writes the box back on either button, then runs the action for OK, and hides
// the dialog last.
constexpr int32_t kHandled = 2;

// One pair and one action for the whole process: the friends window sets
// the pair before it shows the box, whatever instance shows it.
struct PendingSummon {
  uint32_t dbid = 0;
  std::string name;
  CDecreasePointHint::ConfirmedAction confirmed;
};

PendingSummon& pending() {
  static PendingSummon shared;
  return shared;
}

}  // namespace

CDecreasePointHint::CDecreasePointHint() = default;
CDecreasePointHint::~CDecreasePointHint() = default;

void CDecreasePointHint::setPending(uint32_t dbid, std::string name) {
  pending().dbid = dbid;
  pending().name = std::move(name);
}
uint32_t CDecreasePointHint::pendingId() { return pending().dbid; }
// The reference is to the shared string itself, so a later setPending changes what a holder of it
// reads.
const std::string& CDecreasePointHint::pendingName() { return pending().name; }
void CDecreasePointHint::setConfirmedAction(ConfirmedAction action) {
  pending().confirmed = std::move(action);
}

bool CDecreasePointHint::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDecreasePointHint::onInitDlg() {
  okButton_ = findCtrl("summon_msgbox.button.ok");
  cancelButton_ = findCtrl("summon_msgbox.button.cancel");
  skipBox_ = findCtrl("summon_msgbox.checkbox.1");
}

void CDecreasePointHint::Show(bool show, bool withSound) {
  // The box is loaded on showing and left alone on hiding. The cast gives null when the control is
  // missing or is no checkbox, and the load is then skipped.
  if (show)
    if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(skipBox_.get()))
      box->setChecked(CDlgEquip::Instance()->optionBit(kFreeSummonBit));
  orvix::engine::CDlgBase::Show(show, withSound);
}

void CDecreasePointHint::storeChoice() {
  auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(skipBox_.get());
  if (box == nullptr) return;
  CDlgEquip* equip = CDlgEquip::Instance();
  // An unchanged choice ends here, so no flags message goes out for it.
  if (box->isChecked() == equip->optionBit(kFreeSummonBit)) return;
  // The one is 64 bits wide to match the flags word. Were the bit 3, ticking would turn 0x01 into
  // 0x09 and unticking would turn 0x09 back into 0x01, leaving the other switches as they were.
  const uint64_t bit = uint64_t{1} << kFreeSummonBit;
  const uint64_t flags = equip->optionFlags();
  equip->setOptionFlags(box->isChecked() ? flags | bit : flags & ~bit);
  equip->sendPlayerFlags(0);
}

int32_t CDecreasePointHint::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  if (widget == nullptr) return 0;
  const bool ok = widget == okButton_.get();
  if (!ok && widget != cancelButton_.get()) return 0;
  // Cancel stores the choice too; it differs from OK in running no action.
  storeChoice();
  if (ok) {
    if (pending().confirmed)
      pending().confirmed(pending().dbid, pending().name);
    else
      orvix::kernel::LogInfo("[CDecreasePointHint::ProcessMsg] no summon to confirm\r\n");
  }
  Show(false, true);
  return kHandled;
}

}  // namespace client::dialogs
