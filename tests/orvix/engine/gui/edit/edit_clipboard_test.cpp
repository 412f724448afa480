// The edit box behind the view's clipboard keys: only a focused edit box
// is offered, copy is empty in password mode, cut and paste need an
// enabled box, and cut still deletes a password selection.
#include "edit_fixture.h"
#include "orvix/engine/gui/gui_edit_clipboard.h"

namespace edit_clipboard_tests {

using orvix::engine::ClipboardEdit;
using orvix::engine::GUIEditClipboard;
using orvix::test::EditTest;

// Exercises the adapter that stands between clipboard commands and the edit box holding the focus.
// A box must have the focus before forFocus returns an adapter, and the tests then cut, paste and
// read through that adapter. After each change refreshText runs before text is read, so the
// comparison is made on the refreshed string.
class EditClipboard : public EditTest {};

TEST_F(EditClipboard, OnlyAFocusedEditBoxIsOffered) {
  auto button = make("button", {10, 150, 50, 20});
  EXPECT_EQ(GUIEditClipboard::forFocus(manager_.get()), nullptr) << "no focus";
  EXPECT_EQ(GUIEditClipboard::forFocus(nullptr), nullptr);
  auto edit = makeEdit();
  manager_->setFocus(edit.get());
  ASSERT_NE(GUIEditClipboard::forFocus(manager_.get()), nullptr);
  manager_->setFocus(nullptr);
  EXPECT_EQ(GUIEditClipboard::forFocus(manager_.get()), nullptr);
}

TEST_F(EditClipboard, CopyCutAndPasteThroughTheAdapter) {
  auto edit = makeEdit();
  edit->setCaption(u"hello");
  manager_->setFocus(edit.get());
  ClipboardEdit* clipboard = GUIEditClipboard::forFocus(manager_.get());
  ASSERT_NE(clipboard, nullptr);
  edit->selectRange(1, 3);
  EXPECT_EQ(clipboard->selectedText(), u"el");
  EXPECT_TRUE(clipboard->acceptsInput());
  // Cutting columns 1 to 3 leaves the caret at column 1, where insertText then puts its text, so
  // "hlo" becomes "hELlo".
  EXPECT_EQ(clipboard->removeSelection(), u"el");
  clipboard->refreshText();
  EXPECT_EQ(clipboard->text(), u"hlo");
  clipboard->insertText(u"EL");
  clipboard->refreshText();
  EXPECT_EQ(clipboard->text(), u"hELlo");
  edit->setEditMode(orvix::engine::kEditModePassword);
  edit->selectAll();
  EXPECT_EQ(clipboard->selectedText(), u"") << "nothing is copied in password mode";
  EXPECT_EQ(clipboard->removeSelection(), u"");
  clipboard->refreshText();
  EXPECT_EQ(clipboard->text(), u"") << "the cut still deletes";
}

TEST_F(EditClipboard, ADisabledBoxTakesNoCutOrPaste) {
  auto edit = makeEdit();
  manager_->setFocus(edit.get());
  ClipboardEdit* clipboard = GUIEditClipboard::forFocus(manager_.get());
  ASSERT_NE(clipboard, nullptr);
  // The adapter is fetched while the box is still enabled, so the refusal shows that acceptsInput
  // follows the box's present state.
  edit->setEnable(false);
  EXPECT_FALSE(clipboard->acceptsInput());
}

}  // namespace edit_clipboard_tests
