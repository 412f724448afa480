#pragma once
// CInputBox ("inputbox.xml", never top-most): a prompt with one text or
// number field, or a field for an amount of gold, and two buttons. The
// caller sets its OK callback (the first button accepted) and, when it
// wants one, its close callback after every show; every way of closing
// (OK, Cancel, the close button, Enter, Escape, hide) goes through the
// hide, which calls the close callback and then empties both. With a limit
// other than -1 the buttons check the visible field: a text of at most
// limit bytes, or a number of at most 9 characters from 1 to the limit; a
// number typed above the limit becomes the limit at once. A refused field
// shows the error text in a message box and the box closes without the OK
// callback. A cancel callback, when set after a show, is the second
// button's own action: only that button runs it (with the number check
// when asked; a refused number writes the limit into the field instead),
// and it is released before the hide. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {
class GUI_edit;
}

namespace client::hud {

class CInputBox : public FamilyDialog<CInputBox> {
 public:
  static constexpr std::string_view kFamilyClass = "CInputBox";
  // The toolkit's key codes of Enter and Escape.
  static constexpr uint32_t kKeyEnter = 4;
  static constexpr uint32_t kKeyEscape = 6;
  // The longest number a number field accepts, in characters.
  static constexpr size_t kMostNumberCharacters = 9;

  ~CInputBox() override;

  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  int32_t ProcessKeyUp(uint32_t key) override;
  // Hiding calls the close callback and empties both callbacks; showing
  // gives the keyboard focus to the visible field.
  void Show(bool show, bool withSound) override;

  // Prepares and shows the box. Null captions and error text take the
  // string table's "STRING_OK", "STRING_CANCEL" and "TRADE_INPUT_MAX_ERROR".
  void show(const char* prompt, const char* text, int32_t editMode, int32_t limit, bool gold,
            const char* okCaption, const char* cancelCaption, const char* errorText);
  void setOkCallback(std::function<void()> callback) { onOk_ = std::move(callback); }
  void setCloseCallback(std::function<void()> callback) { onClose_ = std::move(callback); }
  // The second button's callback. With checkNumber and a limit other than
  // -1 it runs only for a number of at most 9 characters from 1 to the
  // limit. Every hide empties it with the others.
  void setCancelCallback(std::function<void()> callback, bool checkNumber) {
    onCancel_ = std::move(callback);
    cancelChecksNumber_ = checkNumber;
  }
  // The text of the visible field (the gold field when both are visible).
  std::string getText();

  // The buttons' actions.
  void pressOk();
  void pressCancel();

  int32_t limit() const { return limit_; }
  const std::string& errorText() const { return errorText_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CInputBox() = default;
  // The decimal number of a field's text, read in 64 bits (0 without
  // digits), so that a long text does not wrap into the limit.
  static int64_t numberOf(const std::string& text);
  bool acceptedNumber(const std::string& text) const;
  bool acceptsVisibleField();
  void clampNumber();
  void focusField();

  orvix::utils::AutoRef<orvix::engine::Widget> okButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> cancelButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> input_;
  orvix::utils::AutoRef<orvix::engine::Widget> prompt_;
  orvix::utils::AutoRef<orvix::engine::Widget> gold_;
  int32_t limit_ = -1;
  std::string errorText_;
  std::function<void()> onOk_;
  std::function<void()> onClose_;
  std::function<void()> onCancel_;
  bool cancelChecksNumber_ = false;
};

}  // namespace client::hud
