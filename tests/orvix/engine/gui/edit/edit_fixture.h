#pragma once
// Fixture of the edit box's tests: an edit box under the test manager, a
// stand-in layout that gives every element a 10-pixel cell, the rows drawn
// as text, and the internal code page put back after each test.
#include <string>

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/kernel/codepage.h"
#include "support/gui_test_fixture.h"

namespace orvix::test {

class EditTest : public GuiTest {
 public:
  static constexpr int32_t kCell = 10;

  void SetUp() override {
    GuiTest::SetUp();
    savedCodePage_ = orvix::kernel::GetInternalCodePage();
  }
  void TearDown() override {
    orvix::kernel::SetInternalCodePage(savedCodePage_);
    GuiTest::TearDown();
  }

  // An edit box at (10, 10) of 200x100 with a 2-pixel border.
  orvix::utils::AutoRef<orvix::engine::GUI_edit> makeEdit(bool multiLine = false,
                                                          const char* name = "", int32_t y = 10) {
    auto edit = make<orvix::engine::GUI_edit>("edit", {10, y, 200, 100}, nullptr, 3, name);
    const int32_t border[4] = {2, 2, 2, 2};
    edit->setBorder(border);
    edit->setMultiLine(multiLine);
    return edit;
  }

  // What the render node's layout would write: element i of row r at
  // (i * kCell, r * kCell), kCell wide and high; every row visible.
  static void layOut(orvix::engine::GUI_edit* edit) {
    auto& lines = edit->lines();
    for (size_t row = 0; row < lines.size(); ++row)
      for (size_t i = 0; i < lines[row].chars.size(); ++i) {
        auto& element = lines[row].chars[i];
        element.x = static_cast<int32_t>(i) * kCell;
        element.y = static_cast<int32_t>(row) * kCell;
        element.width = element.height = kCell;
      }
    edit->setLineHeight(kCell);
    edit->setVisibleLines(0, static_cast<int32_t>(lines.size()) - 1);
  }

  // The rows as text: characters as themselves (units above 127 as '#'),
  // a line break as '|', the end element as '$', rows joined by " / ".
  static std::string rows(const orvix::engine::GUI_edit* edit) {
    std::string text;
    for (const auto& line : edit->lines()) {
      if (&line != &edit->lines().front()) text += " / ";
      for (const auto& element : line.chars) {
        if (element.kind == orvix::engine::kEditCharEnd) text += '$';
        if (element.kind == orvix::engine::kEditCharLineBreak) text += '|';
        if (element.kind == orvix::engine::kEditCharChar)
          text += element.unit < 128 ? static_cast<char>(element.unit) : '#';
      }
    }
    return text;
  }

  // The caret and selection as "caret r,c" and, with a selection,
  // " anchor r,c end r,c".
  static std::string cursor(const orvix::engine::GUI_edit* edit) {
    std::string text =
        "caret " + std::to_string(edit->caretLine()) + "," + std::to_string(edit->caretColumn());
    if (edit->hasSelection())
      text += " anchor " + std::to_string(edit->anchorLine()) + "," +
              std::to_string(edit->anchorColumn()) + " end " + std::to_string(edit->selEndLine()) +
              "," + std::to_string(edit->selEndColumn());
    return text;
  }

  // Elements without the end element, counted over all rows.
  static int32_t elementCount(const orvix::engine::GUI_edit* edit) {
    int32_t count = 0;
    for (const auto& line : edit->lines())
      for (const auto& element : line.chars)
        if (element.kind != orvix::engine::kEditCharEnd) ++count;
    return count;
  }

  // Text in the internal code page as UTF-16.
  static std::u16string toWide(const std::string& text) {
    std::u16string out(text.size(), u'\0');
    const int written = orvix::kernel::MultiByteToWide(
        text.data(), out.data(), static_cast<int>(text.size()), static_cast<int>(out.size()), -1);
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
  }

  static std::string narrow(orvix::engine::GUI_edit* edit) {
    edit->prepareCaption();
    return edit->getCaption();
  }

  static std::u16string wide(orvix::engine::GUI_edit* edit) {
    edit->prepareCaption();
    return edit->getCaptionW();
  }

  // A key press with the given keys held for its length.
  bool key(uint32_t code, std::initializer_list<uint32_t> held = {}) {
    for (uint32_t h : held) manager_->keysHeld.insert(h);
    const bool handled = manager_->inputKeyDown(code);
    for (uint32_t h : held) manager_->keysHeld.erase(h);
    return handled;
  }

  bool type(const std::u16string& text) {
    bool all = true;
    for (char16_t unit : text) all &= manager_->inputChar(static_cast<uint16_t>(unit), unit);
    return all;
  }

 private:
  int savedCodePage_ = 936;
};

}  // namespace orvix::test
