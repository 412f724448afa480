// The world-speech confirmation: the cost shown, the answer stored in the
// switch word and handed to the chat input.
#include "client/dialogs/social/world_speak_hint.h"

#include <string>

#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs {

namespace {

// Asks the player to confirm the cost of a world-speech line. Show fills in the check box and the
// price, and a click on yes or no stores the check box's state, hides the box and then tells the
// chat input to send its kept line or to clear it. Hiding has to come before sending, because
// sendInput empties the edit box only while this box is not shown.
constexpr int32_t kHandled = 2;

}  // namespace

CWorldSpeakHint::CWorldSpeakHint() = default;
CWorldSpeakHint::~CWorldSpeakHint() = default;

bool CWorldSpeakHint::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CWorldSpeakHint::onInitDlg() {
  yes_ = findCtrl("world_speak_hint.button.yes");
  no_ = findCtrl("world_speak_hint.button.no");
  neverShow_ = findCtrl("world_speak_hint.checkbox.never_show_me");
  // The layout's control name, spelled so.
  cost_ = findCtrl("wrold_speak_hint.editlog.cost");
}

void CWorldSpeakHint::Show(bool show, bool withSound) {
  if (!show) {
    orvix::engine::CDlgBase::Show(false, withSound);
    return;
  }
  // The check box is set from the stored option at every showing, so a tick left without an answer
  // does not linger.
  if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(neverShow_.get()))
    box->setChecked(CDlgEquip::Instance()->optionBit(kNeverAskBit));
  // With no control to show the cost in, the box stays closed instead of asking about an unseen
  // price.
  if (!cost_) return;
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  std::string money;
  strings.getTokenMoneyString(client::scripts::scriptConfigValues().worldSpeakCost, money,
                              kCoinIconSize);
  cost_->setCaption(cvdata::FormatText(strings.getString("WORLD_SPEAK_COST"), {money}).c_str());
  orvix::engine::CDlgBase::Show(true, withSound);
}

void CWorldSpeakHint::storeChoice() {
  auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(neverShow_.get());
  if (box == nullptr) return;
  CDlgEquip* equip = CDlgEquip::Instance();
  // An unchanged choice neither stores nor sends anything.
  if (box->isChecked() == equip->optionBit(kNeverAskBit)) return;
  // Only this bit changes and the other options are kept. Were the bit number 3, the mask would be
  // 8: flags of 5 become 13 when ticked and return to 5 when cleared. The 64-bit one lets the
  // shift reach the upper half of the flags.
  const uint64_t bit = uint64_t{1} << kNeverAskBit;
  const uint64_t flags = equip->optionFlags();
  equip->setOptionFlags(box->isChecked() ? flags | bit : flags & ~bit);
  equip->sendPlayerFlags(0);
}

int32_t CWorldSpeakHint::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  if (widget == nullptr) return 0;
  const bool yes = widget == yes_.get();
  // Other clicks, the check box's included, go unhandled here; its state is read only once yes or
  // no is pressed.
  if (!yes && widget != no_.get()) return 0;
  storeChoice();
  Show(false, false);
  if (yes)
    CDlgChat::Instance()->sendInput(true);
  else
    CDlgChat::Instance()->clearInput();
  return kHandled;
}

}  // namespace client::dialogs
