// The input box.
#include "client/hud/common/input_box.h"

#include <utility>

#include "client/data/data_files.h"
#include "client/data/string_res.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::hud {

using orvix::engine::GUI_edit;
using orvix::engine::Widget;

namespace {

// Asks for one text or number in a plain or a gold field and hands the outcome to callbacks. show
// fills the controls, stores the limit and opens the box; clicks and released keys then lead to
// pressOk, pressCancel or a plain hide. Each hide runs the close callback if it is still set and
// drops all three callbacks, so they serve one showing. Where a field is checked or read, the
// visible gold field goes before the plain one, and a limit of -1 accepts anything.
constexpr const char* kOk = "inputbox.button.ok";
constexpr const char* kCancel = "inputbox.button.cancel";
constexpr const char* kInput = "inputbox.edit.input";
constexpr const char* kPrompt = "input.label.text";
constexpr const char* kGold = "inputbox.edit.selfgold";

const char* textOf(const char* key) { return cvdata::StringRes::instance().getString(key); }

bool visible(const Widget* widget) { return widget != nullptr && widget->isVisible(); }

// A missing widget reads as empty text, so pressCancel may pass the null it gets when neither
// field is visible.
std::string fieldText(Widget* widget) {
  if (widget == nullptr) return std::string();
  widget->prepareCaption();
  return widget->getCaption();
}

// Calls a callback taken out first, so that it may set a new one.
void run(std::function<void()>& callback) {
  if (!callback) return;
  // Copied and not moved: the member stays set after the call, and the copy keeps the function
  // alive while it runs, even if it hides the box and so clears the member.
  std::function<void()> call = callback;
  call();
}

}  // namespace

CInputBox::~CInputBox() = default;

void CInputBox::onInitDlg() {
  okButton_ = findCtrl(kOk);
  cancelButton_ = findCtrl(kCancel);
  // The cast gives null when the control is missing or is not an edit field, so each use of input_
  // tests it first.
  input_ = dynamic_cast<GUI_edit*>(findCtrl(kInput));
  prompt_ = findCtrl(kPrompt);
  gold_ = findCtrl(kGold);
  if (gold_) gold_->setVisible(false);
  // The handler captures this, so the dialog must outlive the edit field's use of it.
  if (input_) input_->setTextChanged([this] { clampNumber(); });
}

int64_t CInputBox::numberOf(const std::string& text) {
  return cvdata::ParseWideInteger(text.c_str());
}

void CInputBox::clampNumber() {
  // A limit of -1 checks nothing, so it clamps nothing either.
  if (!input_ || input_->getEditMode() != orvix::engine::kEditModeNumber || limit_ < 0) return;
  // Only the upper bound is forced while typing: with a limit of 50, 73 becomes 50, but 0 stays
  // and is refused later by acceptedNumber. If setting the caption reports another change, the
  // value then equals the limit and the clamping ends.
  if (numberOf(fieldText(input_.get())) > limit_) input_->setCaptionF("%d", limit_);
}

// The length is checked before the text is parsed, and the range is 1 to the limit, both included:
// with a limit of 50, "0" and "51" are refused and "50" passes. A limit of -1 would refuse every
// number, so callers test for it first.
bool CInputBox::acceptedNumber(const std::string& text) const {
  if (text.size() > kMostNumberCharacters) return false;
  const int64_t number = numberOf(text);
  return number >= 1 && number <= limit_;
}

// Without a visible edit field, or in an edit mode other than normal and number, the answer is
// false, and pressOk then shows the error text.
bool CInputBox::acceptsVisibleField() {
  Widget* field = visible(gold_.get())    ? gold_.get()
                  : visible(input_.get()) ? input_.get()
                                          : nullptr;
  auto* edit = dynamic_cast<GUI_edit*>(field);
  if (edit == nullptr) return false;
  const std::string text = fieldText(edit);
  switch (edit->getEditMode()) {
    // The size of a std::string counts bytes, so a character stored in several bytes uses up that
    // much of the limit.
    case orvix::engine::kEditModeNormal: return text.size() <= static_cast<size_t>(limit_);
    case orvix::engine::kEditModeNumber: return acceptedNumber(text);
    default: return false;
  }
}

void CInputBox::focusField() {
  Widget* field = visible(gold_.get())    ? gold_.get()
                  : visible(input_.get()) ? input_.get()
                                          : nullptr;
  if (field != nullptr) orvix::engine::GUIManager::instance().setFocus(field);
}

// The edit mode is applied to the plain field only; the gold field keeps the one it has. A null
// caption or error text selects the string table's default, while an empty string is taken as
// given. The callbacks are not touched here.
void CInputBox::show(const char* prompt, const char* text, int32_t editMode, int32_t limit,
                     bool gold, const char* okCaption, const char* cancelCaption,
                     const char* errorText) {
  if (prompt_) prompt_->setCaption(prompt != nullptr ? prompt : "");
  const char* shown = text != nullptr ? text : "";
  if (gold) {
    if (input_) input_->setVisible(false);
    if (gold_) {
      gold_->setVisible(true);
      gold_->setCaption(shown);
    }
  } else {
    if (gold_) gold_->setVisible(false);
    if (input_) {
      input_->setVisible(true);
      input_->setEditMode(editMode);
      input_->setCaption(shown);
    }
  }
  limit_ = limit;
  if (okButton_) okButton_->setCaption(okCaption != nullptr ? okCaption : textOf("STRING_OK"));
  if (cancelButton_)
    cancelButton_->setCaption(cancelCaption != nullptr ? cancelCaption : textOf("STRING_CANCEL"));
  errorText_ = errorText != nullptr ? errorText : textOf("TRADE_INPUT_MAX_ERROR");
  Show(true, true);
}

// The gold field is read last, so its text wins if both are visible, the same preference as in the
// checks. With neither visible the text is empty.
std::string CInputBox::getText() {
  std::string text;
  if (visible(input_.get())) text = fieldText(input_.get());
  if (visible(gold_.get())) text = fieldText(gold_.get());
  return text;
}

// Hiding runs the close callback before the base class hides the dialog, and clears the callbacks
// afterwards. A callback that the close callback sets on this box is therefore dropped at once.
void CInputBox::Show(bool show, bool withSound) {
  if (!show) {
    run(onClose_);
    onOk_ = nullptr;
    onClose_ = nullptr;
    onCancel_ = nullptr;
    CDlgBase::Show(false, withSound);
    return;
  }
  CDlgBase::Show(true, withSound);
  // The focus is given only after the base class has shown the dialog.
  focusField();
}

// The box closes whether or not the input was accepted; a refusal replaces the OK callback with a
// message box holding the error text. The close callback runs in both cases, through the hide.
void CInputBox::pressOk() {
  if (limit_ == -1 || acceptsVisibleField())
    run(onOk_);
  else
    orvix::engine::CMsgBox::Show(errorText_.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                 false, 0);
  Show(false, true);
}

// Cancel and close are decided separately. Suppose cancelChecksNumber_ is set, the limit is 50 and
// the field holds 0: the cancel callback is dropped without a call and the field becomes 50, which
// then passes the check for the close callback. If that check fails, onClose_ stays set and the
// final hide calls it instead, so it runs once either way.
void CInputBox::pressCancel() {
  Widget* field = visible(gold_.get())    ? gold_.get()
                  : visible(input_.get()) ? input_.get()
                                          : nullptr;
  if (onCancel_) {
    // Released first, so that neither the callback nor the hide sees it.
    std::function<void()> cancel = std::move(onCancel_);
    onCancel_ = nullptr;
    if (!cancelChecksNumber_ || limit_ == -1 || acceptedNumber(fieldText(field)))
      cancel();
    else if (field != nullptr)
      field->setCaptionF("%d", limit_);
  }
  if (onClose_) {
    if (limit_ == -1 || acceptedNumber(fieldText(field))) {
      // Called here, it is released, so that the hide does not call it again.
      std::function<void()> close = std::move(onClose_);
      onClose_ = nullptr;
      close();
    }
  }
  Show(false, true);
}

// An event other than a click puts the focus back into the input field. The answer is 2 when a
// button took the click, else 0.
int32_t CInputBox::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  if (event->type != orvix::engine::kEventClick) {
    focusField();
    return 0;
  }
  Widget* widget = event->widget.get();
  if (widget == nullptr) return 0;
  if (okButton_ && widget == okButton_.get()) {
    pressOk();
    return 2;
  }
  if (cancelButton_ && widget == cancelButton_.get()) {
    pressCancel();
    return 2;
  }
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    // The window's close button only hides: the close callback runs, the cancel callback is
    // dropped uncalled.
    Show(false, true);
    return 2;
  }
  return 0;
}

// Enter presses OK, or Cancel in a layout without an OK button. Escape hides like the window's
// close button, without the cancel callback. Other keys return the focus to the field.
int32_t CInputBox::ProcessKeyUp(uint32_t key) {
  if (key == kKeyEnter) {
    if (okButton_) {
      pressOk();
      return 2;
    }
    if (cancelButton_) {
      pressCancel();
      return 2;
    }
    focusField();
    return 0;
  }
  if (key == kKeyEscape) {
    Show(false, true);
    return 2;
  }
  focusField();
  return 0;
}

}  // namespace client::hud
