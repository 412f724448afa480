// The edit box behind the main view's copy, cut and paste.
#include "orvix/engine/gui/gui_edit_clipboard.h"

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

// Points one shared adapter at the edit box that has the focus, and returns null when something
// else has it. Each call to forFocus sets the box anew for every holder of the adapter, so it
// should be asked for again before each use.
ClipboardEdit* GUIEditClipboard::forFocus(Manager* manager) {
  static GUIEditClipboard adapter;
  adapter.edit_ = manager != nullptr ? dynamic_cast<GUI_edit*>(manager->getFocus()) : nullptr;
  return adapter.edit_ != nullptr ? &adapter : nullptr;
}

bool GUIEditClipboard::acceptsInput() const { return edit_ != nullptr && edit_->isEnabled(); }

void GUIEditClipboard::refreshText() {
  if (edit_ != nullptr) edit_->prepareCaption();
}

std::u16string GUIEditClipboard::text() const {
  return edit_ != nullptr ? edit_->getCaptionW() : std::u16string();
}

std::u16string GUIEditClipboard::removeSelection() {
  // Returned as a copy, since cutSelection hands out a reference to a buffer that is refilled
  // later.
  return edit_ != nullptr ? edit_->cutSelection() : std::u16string();
}

std::u16string GUIEditClipboard::selectedText() const {
  return edit_ != nullptr ? edit_->getSelectedText() : std::u16string();
}

void GUIEditClipboard::insertText(const std::u16string& text) {
  if (edit_ != nullptr) edit_->insertText(text);
}

}  // namespace orvix::engine
