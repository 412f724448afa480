// Byte-driven sequences on an edit box: characters, pastes, both
// deletions, selections, caret moves, captions and keys, under every edit
// mode, with and without line breaks, limits of length and bytes, and the
// internal code page 936 or 65001. After every step the model is checked:
// length is the number of elements without the end element, every row but
// the last ends with a line break (or a character, where the row holds a
// line break of its own that the layout has not split yet), the last row
// ends with the end element, the limits hold, and the caption built from
// the model sets back to the same model; the running byte count is a full
// recount, also after the internal code page changed under the box.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

namespace {

using namespace orvix::engine;

void fail(const char* what) {
  std::fprintf(stderr, "edit model invariant broken: %s\n", what);
  std::abort();
}

class FuzzEditManager : public Manager {
 public:
  bool isKeyDown(uint32_t key) override { return (held & (1u << (key - 115))) != 0 && key >= 115; }
  void captureMouse() override {}
  void releaseMouse() override {}
  uint32_t held = 0;  // bits of keys 115..118
};

class EditBytes {
 public:
  EditBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  // Units from a small alphabet that covers every rule: ASCII letters and
  // digits, the characters the modes treat specially, CR and LF, a Chinese
  // character, a surrogate half and a high Latin letter.
  char16_t unit() {
    static const char16_t kUnits[] = {u'a',   u'Z',   u'5',   u'_',   u'-', u' ', 10,   13,
                                      0x4E2D, 0xD83D, 0xDE00, 0x00E9, 0x7F, u'[', u'.', 9};
    return kUnits[next() % (sizeof kUnits / sizeof kUnits[0])];
  }
  std::u16string text() {
    std::u16string out(next() % 12, u'\0');
    for (char16_t& u : out) u = unit();
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::string describeRows(const GUI_edit& edit) {
  std::string out;
  for (const EditLine& line : edit.lines()) {
    for (const EditChar& c : line.chars)
      out += c.kind == kEditCharEnd ? '$' : c.kind == kEditCharLineBreak ? '|' : 'c';
    out += '/';
  }
  return out;
}

void checkModel(GUI_edit& edit) {
  const auto& lines = edit.lines();
  int32_t count = 0;
  for (size_t row = 0; row < lines.size(); ++row) {
    const auto& chars = lines[row].chars;
    if (chars.empty()) fail("an empty row");
    for (size_t i = 0; i < chars.size(); ++i) {
      if (chars[i].kind != kEditCharEnd) ++count;
      if (chars[i].kind == kEditCharEnd && (row + 1 != lines.size() || i + 1 != chars.size()))
        fail("an end element before the end");
    }
    if (row + 1 == lines.size()) {
      if (chars.back().kind != kEditCharEnd) fail("the last row does not end the text");
    } else if (chars.back().kind != kEditCharLineBreak) {
      fail("a row ends without its line break");
    }
  }
  if (!lines.empty() && count != edit.length()) {
    std::fprintf(stderr, "rows %s length %d count %d\n", describeRows(edit).c_str(), edit.length(),
                 count);
    fail("length differs from the elements");
  }
  // The running byte count is what counting every element afresh gives.
  int32_t bytes = 0;
  for (const EditLine& line : lines)
    for (const EditChar& c : line.chars) {
      const std::u16string text = c.text();
      if (!text.empty())
        bytes += std::max(0, orvix::kernel::WideToMultiByte(text.data(), nullptr,
                                                            static_cast<int>(text.size()), 0, -1));
    }
  if (edit.countBytes() != bytes) {
    std::fprintf(stderr, "counted %d, the elements hold %d\n", edit.countBytes(), bytes);
    fail("the running byte count drifted");
  }
  if (edit.length() > GUI_edit::kMaxUnits) fail("more units than any box holds");
  if (edit.getMaxLength() != 0 && edit.length() > edit.getMaxLength()) fail("past maxLength");
}

std::u16string modelText(const GUI_edit& edit) {
  std::u16string text;
  for (const EditLine& line : edit.lines())
    for (const EditChar& c : line.chars) text += c.text();
  return text;
}

// The caption built from the model sets back to the same model.
void checkRoundTrip(GUI_edit& edit, GUI_edit& mirror) {
  edit.prepareCaption();
  if (edit.getCaptionW() != modelText(edit)) fail("the caption is not the model's text");
  mirror.setEditMode(edit.getEditMode());
  mirror.setMultiLine(edit.isMultiLine());
  mirror.setMaxLength(0);
  mirror.setMaxBytes(0);
  mirror.setCaption(edit.getCaptionW().c_str());
  if (modelText(mirror) != modelText(edit)) fail("the caption does not round-trip");
}

void step(EditBytes& bytes, GUI_edit& edit, FuzzEditManager& manager) {
  switch (bytes.next() % 13) {
    case 0: edit.insertChar(bytes.unit()); break;
    case 1: edit.insertText(bytes.text()); break;
    case 2: edit.deleteBackward(); break;
    case 3: edit.deleteForward(); break;
    case 4: {
      const int32_t from = bytes.next() % 40, to = bytes.next() % 40;
      edit.selectRange(from, to);
      break;
    }
    case 5: {
      const int32_t row = bytes.next() % 8 - 2, column = bytes.next() % 16 - 2;
      edit.setCursor(row, column, bytes.next() & 1);
      break;
    }
    case 6: edit.setCaption(bytes.text().c_str()); break;
    case 7: {
      static const uint32_t kKeys[] = {1, 4, 44, 70, 88, 89, 90, 91, 93, 94, 95, 96};
      manager.held = bytes.next() & 0xF;
      manager.inputKeyDown(kKeys[bytes.next() % (sizeof kKeys / sizeof kKeys[0])]);
      manager.held = 0;
      break;
    }
    case 8: {
      const char16_t unit = bytes.unit();
      manager.inputChar(unit, unit);
      break;
    }
    case 9: edit.deleteSelection(); break;
    case 10: edit.cutSelection(); break;
    case 11: edit.selectAll(); break;
    default:  // the other internal code page: the count follows it
      orvix::kernel::SetInternalCodePage(orvix::kernel::GetInternalCodePage() == 936 ? 65001 : 936);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    RegisterGUIClasses();
    return true;
  }();
  (void)started;
  EditBytes bytes(data, size);
  const uint8_t setup = bytes.next();
  orvix::kernel::SetInternalCodePage(setup & 1 ? 65001 : 936);
  FuzzEditManager manager;
  const int32_t rect[4] = {0, 0, 200, 100};
  orvix::utils::AutoRef<Widget> made = manager.createWidget("edit", "", nullptr, nullptr, rect, 3);
  orvix::utils::AutoRef<Widget> mirrorMade =
      manager.createWidget("edit", "", nullptr, nullptr, rect, 3);
  auto* edit = dynamic_cast<GUI_edit*>(made.get());
  auto* mirror = dynamic_cast<GUI_edit*>(mirrorMade.get());
  if (edit == nullptr || mirror == nullptr) fail("no edit box");
  edit->setEditMode((setup >> 1) & 3);
  edit->setMultiLine((setup >> 3) & 1);
  edit->setMaxLength((setup >> 4) & 1 ? bytes.next() % 16 : 0);
  edit->setMaxBytes((setup >> 5) & 1 ? bytes.next() % 24 : 0);
  edit->setCaption(bytes.text().c_str());
  manager.setFocus(edit);
  for (int steps = 0; steps < 200 && !bytes.empty(); ++steps) {
    step(bytes, *edit, manager);
    checkModel(*edit);
    checkRoundTrip(*edit, *mirror);
  }
  manager.setFocus(nullptr);
  return 0;
}
