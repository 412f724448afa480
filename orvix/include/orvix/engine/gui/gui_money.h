#pragma once
// Two small controls: the static text, a fixed left-aligned caption that
// never reacts to the mouse, and the money entry, an amount in copper
// entered as gold, silver and copper fields, each followed by a coin icon
// (1 gold = 100 silver = 10000 copper). The money entry's caption is the
// whole amount in copper as decimal text.
#include <cstdint>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"

namespace orvix::engine {

class GUI_statictext : public GUI_button {
 public:
  GUI_statictext();
};

// The width in pixels of a text in a GUI font; the money entry measures
// "88" in "labelfont" with it. Null restores the font system's measure.
using GuiTextWidth = int32_t (*)(const char* font, const char16_t* text);
void SetGuiTextWidth(GuiTextWidth measure);

class GUI_editgold : public Container {
 public:
  GUI_editgold();
  ~GUI_editgold() override;

  void onDestroy() override;
  void onCaptionChanged() override;
  void prepareCaption() override;
  void setRect(const int32_t rect[4]) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  void onTextColorChanged() override;

  // Shows the amount split into the three fields.
  void setAmount(int32_t amount);
  // The three fields joined in 64 bits and clamped to the 32-bit range; 0
  // before the fields exist.
  int32_t getAmount();
  void createChildren();
  void layoutChildren();
  GUI_edit* field(int32_t index) const { return edits_[static_cast<uint32_t>(index) % 3].get(); }
  Widget* icon(int32_t index) const { return icons_[static_cast<uint32_t>(index) % 3].get(); }

  // The split of an amount in copper, each part truncated toward zero.
  static void splitAmount(int32_t amount, int32_t parts[3]);
  // copper + (gold * 100 + silver) * 100 in 64 bits, clamped to 32 bits.
  static int32_t joinAmount(int64_t gold, int64_t silver, int64_t copper);
  // A caption read as a number (leading blanks skipped, reading stops at
  // the first character that cannot go on; no number gives 0), truncated
  // toward zero and clamped to the 32-bit range.
  static int32_t captionAmount(const std::u16string& caption);

 private:
  orvix::utils::AutoRef<GUI_edit> edits_[3];
  orvix::utils::AutoRef<Widget> icons_[3];
};

}  // namespace orvix::engine
