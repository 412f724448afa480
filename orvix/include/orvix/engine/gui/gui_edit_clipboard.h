#pragma once
// The edit box as the main view's clipboard keys see it: copy gives the
// selection (nothing in password mode), cut and paste need an enabled box.
#include <string>

#include "orvix/engine/view.h"

namespace orvix::engine {

class GUI_edit;
class Manager;

class GUIEditClipboard : public ClipboardEdit {
 public:
  // The manager's focus when it is an edit box, else null. The answer
  // points at one adapter per process and is valid until the next call.
  static ClipboardEdit* forFocus(Manager* manager);

  bool acceptsInput() const override;
  void refreshText() override;
  std::u16string text() const override;
  std::u16string removeSelection() override;
  std::u16string selectedText() const override;
  void insertText(const std::u16string& text) override;

 private:
  GUI_edit* edit_ = nullptr;
};

}  // namespace orvix::engine
