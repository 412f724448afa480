// The edit box's model: edit modes, limits in two code pages, the caption
// round trip, insertion and the three deletions with row re-joining, the
// selection and the label pool.
#include <string>
#include <vector>

#include <lua.h>

#include <luabind/object.hpp>

#include "edit_fixture.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace edit_model_tests {

using orvix::engine::GUI_edit;
using orvix::test::EditTest;

// Drives an edit box through its own calls and compares the rows, caret, length, byte count and
// captions with expected text. A typical body makes a box, sets its mode, limits or code page,
// fills it with setCaption(), edits it, then reads it back through rows(), cursor() and wide(). In
// the rows() text "|" is a line-break element, "$" the end element and " / " the gap between two
// rows. Byte counts depend on the internal code page, which is set outside the box, so the tests
// that assert them select it first.
class EditModel : public EditTest {};

TEST_F(EditModel, EditModesAcceptTheirCharacters) {
  struct Case {
    int32_t mode;
    std::u16string accepted;
    std::u16string refused;
  };
  // Account mode takes the unbroken run from "A" to "z", so the six units between "Z" and "a" pass
  // along with the letters and digits.
  const std::vector<Case> cases = {
      {orvix::engine::kEditModeNormal, u"aZ9 -@.\u4e2d\u00e9", u"\r"},
      {orvix::engine::kEditModeAccount, u"09AZaz_[\\]^`", u"-@ .{\u00e9"},
      {orvix::engine::kEditModePassword, u"a!~ 9", u"\u007f\u00e9\u4e2d"},
      {orvix::engine::kEditModeNumber, u"0123456789", u"-.a e"},
  };
  auto edit = makeEdit();
  for (const Case& c : cases) {
    edit->setEditMode(c.mode);
    for (char16_t unit : c.accepted)
      EXPECT_TRUE(edit->canInsertChar(unit)) << c.mode << " " << int(unit);
    for (char16_t unit : c.refused)
      EXPECT_FALSE(edit->canInsertChar(unit)) << c.mode << " " << int(unit);
    EXPECT_FALSE(edit->canInsertChar(10)) << "single line refuses line feeds";
  }
  // Number mode refuses a line feed even in a multi-line box, so normal mode has to come back
  // before multi-line alone can decide the result.
  edit->setEditMode(orvix::engine::kEditModeNormal);
  edit->setMultiLine(true);
  EXPECT_TRUE(edit->canInsertChar(10));
  EXPECT_FALSE(edit->canInsertChar(13));
}

TEST_F(EditModel, ByteLimitsFollowTheInternalCodePage) {
  // Chinese characters are 2 bytes in 936 and 3 in 65001; the next
  // character is estimated at 2 bytes above 255 and 1 below.
  struct Case {
    int codePage;
    std::u16string typed;
    std::u16string kept;
    int32_t bytes;
  };
  // A unit enters when the current count plus its estimate is at most 5. In 936 two Chinese
  // characters make 4; a third needs 4 + 2 = 6 and is refused, while "a" needs 4 + 1 = 5 and fits.
  const std::vector<Case> cases = {
      {65001, u"\u4e2d\u6587\u4e2d", u"\u4e2d\u6587", 6},  // 3 + the estimate 2 fits 5
      {65001, u"\u4e2da", u"\u4e2da", 4},
      {65001, u"\u4e2dab", u"\u4e2dab", 5},
      {936, u"\u4e2d\u6587\u4e2d", u"\u4e2d\u6587", 4},
      {936, u"\u4e2d\u6587a", u"\u4e2d\u6587a", 5},
      {936, u"abcdefg", u"abcde", 5},
  };
  for (const Case& c : cases) {
    orvix::kernel::SetInternalCodePage(c.codePage);
    auto edit = makeEdit();
    edit->setMaxBytes(5);
    // type() is given no box, so the characters reach this one only through the focus.
    manager_->setFocus(edit.get());
    type(c.typed);
    EXPECT_EQ(wide(edit.get()), c.kept) << c.codePage;
    EXPECT_EQ(edit->countBytes(), c.bytes) << c.codePage;
    // The focus is released first, so the manager is not left focused on a destroyed widget.
    manager_->setFocus(nullptr);
    manager_->destroyWidget(edit.get());
  }
}

TEST_F(EditModel, TwoChineseCharactersFillFiveUtf8Bytes) {
  orvix::kernel::SetInternalCodePage(65001);
  auto edit = makeEdit();
  edit->setMaxBytes(5);
  edit->setCaption(u"\u4e2d");
  EXPECT_TRUE(edit->canInsertChar(u'\u6587')) << "3 + the estimate 2 is 5";
  edit->insertChar(u'\u6587');
  EXPECT_EQ(edit->countBytes(), 6) << "the estimate let one more in";
  // The count is already 6, so even a 1-byte estimate exceeds 5.
  EXPECT_FALSE(edit->canInsertChar(u'a'));
}

TEST_F(EditModel, TheRunningByteCountFollowsACodePageChange) {
  orvix::kernel::SetInternalCodePage(936);
  auto edit = makeEdit(true);
  edit->setCaption(u"\u4e2da\n\u6587");
  // The line break counts 2 bytes, as the CR LF it becomes in the caption, although it is one
  // element of the length.
  EXPECT_EQ(edit->countBytes(), 2 + 1 + 2 + 2);
  orvix::kernel::SetInternalCodePage(65001);
  EXPECT_EQ(edit->countBytes(), 3 + 1 + 2 + 3);
  layOut(edit.get());
  edit->setCursor(0, 1, false);
  // The character was added at 2 bytes and must leave at 3, its size in the current code page: 9 -
  // 3 = 6. Subtracting the old size would leave the count wrong.
  edit->deleteBackward();
  EXPECT_EQ(edit->countBytes(), 1 + 2 + 3);
}

TEST_F(EditModel, CaptionOfTwoRowsRoundTrips) {
  auto edit = makeEdit(true);
  edit->setCaption(u"ab\ncd");
  EXPECT_EQ(rows(edit.get()), "ab| / cd$");
  // Four letters and the line break; the end element is not part of the length.
  EXPECT_EQ(edit->length(), 5);
  // After setCaption() the caret stands before the first row's line break, not at the end of the
  // text, which is why the "x" below lands in the first row.
  EXPECT_EQ(cursor(edit.get()), "caret 0,2");
  edit->insertChar(u'x');
  EXPECT_EQ(wide(edit.get()), u"abx\r\ncd");
  EXPECT_EQ(narrow(edit.get()), "abx\r\ncd");
  // The text read back holds CR LF and has 7 units, but the box makes 6 elements of it, since each
  // break is a single element.
  edit->setCaption(wide(edit.get()).c_str());
  EXPECT_EQ(rows(edit.get()), "abx| / cd$") << "carriage returns are dropped again";
  EXPECT_EQ(edit->length(), 6) << "only the elements made count";
}

TEST_F(EditModel, ClearedTextReadsEmptyAndTakesTypingAgain) {
  for (const bool multiLine : {false, true}) {
    auto edit = makeEdit(multiLine);
    edit->setCaption(u"secret");
    edit->clearText();
    EXPECT_EQ(wide(edit.get()), u"") << "the old caption is gone, multi-line " << multiLine;
    EXPECT_EQ(narrow(edit.get()), "");
    EXPECT_EQ(edit->length(), 0);
    // Typing straight after the clear shows that a row with its end element is still there to
    // insert into.
    edit->insertChar(u'x');
    EXPECT_EQ(wide(edit.get()), u"x");
    EXPECT_EQ(rows(edit.get()), "x$");
  }
}

TEST_F(EditModel, SingleLineCaptionDropsTheLineBreak) {
  auto edit = makeEdit();
  edit->setCaption(u"ab\ncd");
  EXPECT_EQ(rows(edit.get()), "abcd$");
  EXPECT_EQ(wide(edit.get()), u"abcd") << "the caption reads as the box holds it";
  manager_->setFocus(edit.get());
  EXPECT_FALSE(key(4)) << "Enter in a single-line box";
}

TEST_F(EditModel, CaptionsAreCutToTheLimitsAtWholeCharacters) {
  struct Case {
    int codePage;
    int32_t maxLength;
    int32_t maxBytes;
    std::u16string caption;
    std::u16string kept;
  };
  // A limit of 0 means no limit. Captions are measured by real sizes, not by the typing estimate:
  // in 65001 two Chinese characters are 6 bytes, so a limit of 5 keeps one, though typing lets
  // both in. maxLength counts UTF-16 units, so a surrogate pair uses 2: "a" and the pair need 3.
  const std::vector<Case> cases = {
      {936, 4, 0, u"abcdef", u"abcd"},
      {936, 0, 5, u"\u4e2d\u6587\u4e2d", u"\u4e2d\u6587"},  // 6 bytes: cut before the third
      {65001, 0, 5, u"\u4e2d\u6587", u"\u4e2d"},            // not inside the second character
      {65001, 0, 4, u"a\u4e2d\u6587", u"a\u4e2d"},
      {65001, 2, 0, u"a\U0001F600b", u"a"},  // a pair is not split by maxLength
      {65001, 3, 0, u"a\U0001F600b", u"a\U0001F600"},
  };
  for (const Case& c : cases) {
    orvix::kernel::SetInternalCodePage(c.codePage);
    auto edit = makeEdit();
    edit->setMaxLength(c.maxLength);
    edit->setMaxBytes(c.maxBytes);
    edit->setCaption(c.caption.c_str());
    EXPECT_EQ(edit->getCaptionW(), c.kept) << c.codePage << "/" << c.maxLength << "/" << c.maxBytes;
    // A cut inside a multi-byte character would not convert back to the same wide text.
    EXPECT_EQ(toWide(edit->getCaption()), c.kept) << "the narrow caption is whole text";
    manager_->destroyWidget(edit.get());
  }
}

TEST_F(EditModel, RefusedCaptionUnitsDoNotReadBack) {
  struct Case {
    int32_t mode;
    bool multiLine;
    std::u16string caption;
    std::u16string read;
  };
  // A line feed reads back as CR LF. A carriage return makes no element, so "a\r\nb" and "a\nb"
  // read alike and a lone one disappears.
  const std::vector<Case> cases = {
      {orvix::engine::kEditModeNumber, false, u"12a3", u"123"},
      {orvix::engine::kEditModePassword, false, u"pa\u00df", u"pa"},
      {orvix::engine::kEditModeNormal, true, u"a\r\nb", u"a\r\nb"},
      {orvix::engine::kEditModeNormal, true, u"a\nb", u"a\r\nb"},
      {orvix::engine::kEditModeNormal, true, u"a\rb", u"ab"},
  };
  for (const Case& c : cases) {
    auto edit = makeEdit(c.multiLine);
    edit->setEditMode(c.mode);
    edit->setCaption(c.caption.c_str());
    EXPECT_EQ(wide(edit.get()), c.read);
    // The length counts elements made, not units passed in: "12a3" in number mode gives 3.
    EXPECT_EQ(edit->length(), elementCount(edit.get()));
    manager_->destroyWidget(edit.get());
  }
}

TEST_F(EditModel, NegativeLimitsAreRefused) {
  auto edit = makeEdit();
  edit->setMaxLength(7);
  edit->setMaxBytes(9);
  // Capturing starts after the two valid calls, so the two lines expected below belong to the two
  // refusals.
  orvix::test::CaptureAppender log;
  edit->setMaxLength(-1);
  edit->setMaxBytes(-5);
  EXPECT_EQ(edit->getMaxLength(), 7);
  EXPECT_EQ(edit->getMaxBytes(), 9);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(EditModel, EveryBoxHoldsAtMost32768Units) {
  auto edit = makeEdit();
  const std::u16string big(100000, u'x');
  // No maxLength or maxBytes is set, so only the built-in ceiling can stop the 100000 units.
  edit->insertText(big);
  EXPECT_EQ(edit->length(), GUI_edit::kMaxUnits);
  EXPECT_FALSE(edit->canInsertChar(u'y'));
  edit->setCaption(big.c_str());
  EXPECT_EQ(edit->getCaptionW().size(), static_cast<size_t>(GUI_edit::kMaxUnits));
  EXPECT_EQ(edit->length(), GUI_edit::kMaxUnits);
}

TEST_F(EditModel, InsertTextReplacesTheSelectionAndSkipsRefusedUnits) {
  auto edit = makeEdit(true);
  edit->setEditMode(orvix::engine::kEditModeNumber);
  edit->setCaption(u"1234");
  edit->selectRange(1, 3);
  int calls = 0;
  // Registered after the caption is set, so the counter sees only the edits that follow.
  edit->setTextChanged([&] { ++calls; });
  // Deleting elements 1 and 2 leaves "14" with the caret at 1. Then 5, 6 and 7 go in while "a" and
  // the line feed are skipped, giving "15674" and the caret at 4.
  edit->insertText(u"5a6\n7");
  EXPECT_EQ(rows(edit.get()), "15674$");
  EXPECT_EQ(cursor(edit.get()), "caret 0,4");
  EXPECT_EQ(calls, 2) << "once for the deleted selection, once for the insert";
  edit->insertTextMB("");
  EXPECT_EQ(calls, 2);
  edit->setEditMode(orvix::engine::kEditModeNormal);
  edit->insertText(u"x\ny");
  EXPECT_EQ(rows(edit.get()), "1567x|y4$") << "line breaks stay in the row until the layout";
  EXPECT_EQ(edit->length(), 8);
}

TEST_F(EditModel, DeletionsJoinRowsAndTellOnlyRealChanges) {
  auto edit = makeEdit(true);
  edit->setCaption(u"ab\ncd");
  int calls = 0;
  edit->setTextChanged([&] { ++calls; });
  layOut(edit.get());
  edit->setCursor(0, 0, false);
  edit->deleteBackward();
  EXPECT_EQ(calls, 0) << "Backspace at the start";
  edit->setCursor(1, 2, false);
  edit->deleteForward();
  EXPECT_EQ(calls, 0) << "Delete on the end element";
  edit->setCursor(1, 0, false);
  // Backspace at the start of a row deletes the line break that ends the row above. The rows join
  // and the caret moves to the joint, column 2 of the first row.
  edit->deleteBackward();
  EXPECT_EQ(rows(edit.get()), "abcd$");
  EXPECT_EQ(cursor(edit.get()), "caret 0,2");
  EXPECT_EQ(calls, 1);
  edit->deleteForward();
  EXPECT_EQ(rows(edit.get()), "abd$");
  EXPECT_EQ(edit->length(), 3);
}

TEST_F(EditModel, SelectionDeletesAcrossRows) {
  struct Case {
    int32_t from, to;
    std::string rows;
    std::u16string selected;
  };
  // Rows: "ab|" (0..2), "cd|" (3..5), "ef$" (6..8).
  const std::vector<Case> cases = {
      {1, 4, "ad| / ef$", u"b\r\nc"},  {1, 7, "af$", u"b\r\ncd\r\ne"},
      {4, 1, "ad| / ef$", u"b\r\nc"},  {0, 3, "cd| / ef$", u"ab\r\n"},
      {7, 99, "ab| / cd| / e$", u"f"},
  };
  for (const Case& c : cases) {
    auto edit = makeEdit(true);
    edit->setCaption(u"ab\ncd\nef");
    edit->selectRange(c.from, c.to);
    EXPECT_EQ(edit->getSelectedText(), c.selected) << c.from << ".." << c.to;
    edit->deleteSelection();
    EXPECT_EQ(rows(edit.get()), c.rows) << c.from << ".." << c.to;
    EXPECT_EQ(edit->length(), elementCount(edit.get()));
    EXPECT_FALSE(edit->hasSelection());
    manager_->destroyWidget(edit.get());
  }
}

// Delete takes the line break under the caret and leaves the caret at the
// count of its row, which stands for the start of the next row. A
// selection from the first row to there takes both rows whole, and the
// rows join on: no empty row is left, whether the selection is deleted or
// typed over.
TEST_F(EditModel, ASelectionEndingAfterARowsLineBreakLeavesNoEmptyRow) {
  for (const bool typeOver : {false, true}) {
    SCOPED_TRACE(typeOver);
    auto edit = makeEdit(true);
    edit->setCaption(u"ab\ncd\nef");
    edit->setCursor(1, 2, false);
    // No layout runs after this insert, so the second break stays in the same row and the caret
    // stands between the two, at 1,3.
    edit->insertChar(10);
    ASSERT_EQ(rows(edit.get()), "ab| / cd|| / ef$");
    edit->deleteForward();
    ASSERT_EQ(rows(edit.get()), "ab| / cd| / ef$");
    ASSERT_EQ(cursor(edit.get()), "caret 1,3");
    // Extends the selection backwards: the anchor stays at 1,3, past the last element of its row,
    // while the caret moves to the start.
    edit->setCursor(0, 0, true);
    ASSERT_EQ(cursor(edit.get()), "caret 0,0 anchor 1,3 end 0,0");
    if (typeOver) {
      edit->insertChar(u'x');
      EXPECT_EQ(rows(edit.get()), "xef$");
      EXPECT_EQ(cursor(edit.get()), "caret 0,1");
    } else {
      edit->deleteSelection();
      EXPECT_EQ(rows(edit.get()), "ef$");
      EXPECT_EQ(cursor(edit.get()), "caret 0,0");
    }
    EXPECT_EQ(edit->lines().size(), 1u) << "an empty row before the text";
    EXPECT_EQ(edit->length(), elementCount(edit.get()));
    edit->prepareCaption();
    EXPECT_EQ(edit->getCaptionW(), typeOver ? u"xef" : u"ef");
    manager_->destroyWidget(edit.get());
  }
}

TEST_F(EditModel, PasswordModeCopiesNothingButCutStillDeletes) {
  auto edit = makeEdit();
  edit->setEditMode(orvix::engine::kEditModePassword);
  edit->setCaption(u"secret");
  edit->selectAll();
  EXPECT_EQ(edit->getSelectedText(), u"");
  // The cut hands back no text, yet the six units are removed and only the end element remains.
  EXPECT_EQ(edit->cutSelection(), u"");
  EXPECT_EQ(rows(edit.get()), "$");
  EXPECT_EQ(edit->length(), 0);
}

TEST_F(EditModel, LabelsAreMadeOnceAndReused) {
  auto edit = makeEdit();
  edit->setCaption(u"abc");
  // Labels are attached by hand here. The loop also covers the end element, so three letters use
  // four labels.
  for (auto& element : edit->lines()[0].chars) element.label = edit->acquireCharLabel();
  ASSERT_NE(edit->lines()[0].chars[0].label, nullptr);
  EXPECT_EQ(edit->labelCount(), 4u);
  orvix::engine::Widget* first = edit->lines()[0].chars[0].label;
  EXPECT_FALSE(first->isShown());
  EXPECT_EQ(first->getFont(), edit->getFont());
  edit->setCursor(0, 1, false);
  // Removes "a", whose label goes back to the pool and is the one handed out again below.
  edit->deleteBackward();
  EXPECT_EQ(edit->pooledLabelCount(), 1u);
  EXPECT_EQ(edit->acquireCharLabel(), first) << "the pool is used before a new label is made";
  EXPECT_EQ(edit->labelCount(), 4u);
  edit->setCaption(u"");
  // These are the labels of "b", "c" and the end element. The fourth was taken from the pool above
  // and belongs to no element, so it does not come back.
  EXPECT_EQ(edit->pooledLabelCount(), 3u) << "the remaining elements' labels";
}

TEST_F(EditModel, ScriptFunctionErrorsAreLoggedAndEditingGoesOn) {
  orvix::test::CaptureAppender log;
  LuaManager* lua = LuaManager::getInstance();
  ASSERT_TRUE(
      lua->DoString("editChanges = 0 function editChanged() editChanges = editChanges + 1 end "
                    "function editBroken() error('no way') end"));
  auto edit = makeEdit();
  luabind::object function;
  ASSERT_TRUE(lua->getLuaObj(function, "editChanged", LUA_TFUNCTION));
  edit->setTextChangeLuaCallback(function);
  edit->insertChar(u'a');
  edit->insertChar(u'b');
  luabind::object count;
  ASSERT_TRUE(lua->getLuaObj(count, "editChanges", LUA_TNUMBER));
  EXPECT_EQ(luabind::object_cast<int>(count), 2);
  // The same variable now holds the failing function; the box calls it only once it is set again
  // below.
  ASSERT_TRUE(lua->getLuaObj(function, "editBroken", LUA_TFUNCTION));
  edit->setTextChangeLuaCallback(function);
  edit->insertChar(u'c');
  bool logged = false;
  // Only the start of the message is compared, since the text of the Lua error follows it.
  for (const std::string& message : log.messages())
    logged |= message.rfind("[LUA]error occurred when call GUI_edit::textChangeLuaCallback. bug: ",
                            0) == 0;
  EXPECT_TRUE(logged);
  // The "c" stays in the text although its callback raised an error.
  EXPECT_EQ(wide(edit.get()), u"abc");
  // An empty object removes the callback, and typing must work without one.
  edit->setTextChangeLuaCallback(luabind::object());
  edit->insertChar(u'd');
  EXPECT_EQ(wide(edit.get()), u"abcd");
  // The Lua manager is a shared instance, so the globals are cleared to keep them from later
  // tests.
  ASSERT_TRUE(lua->DoString("editChanges = nil editChanged = nil editBroken = nil"));
}

}  // namespace edit_model_tests
