#pragma once
// The list box: one column of text rows, each a label child that the box
// creates, places and recycles, with at most one selected row, whole-row
// scrolling through a vertical scroll bar, and clicks, double clicks,
// hover and selection changes reported as GUI events. Main thread only.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_scrollbar.h"

namespace orvix::engine {

class GUI_listbox : public Container {
 public:
  // Two button-ups on the same row within this time make a double click.
  static constexpr uint32_t kDoubleClickLimit = 400;

  GUI_listbox();
  ~GUI_listbox() override;

  void onDestroy() override;
  void setBorder(const int32_t border[4]) override;
  void setRect(const int32_t rect[4]) override;
  void setStyle(const char* name) override;
  void scrollTo(int32_t position, bool notify) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  Widget* getScrollBar() override;

  // False (nothing changes) unless both are at least 1 and one differs.
  bool setItemSize(int32_t width, int32_t height);
  int32_t getItemWidth() const { return itemWidth_; }
  int32_t getItemHeight() const { return itemHeight_; }
  void setItemSpacing(int32_t spacing);
  int32_t getItemSpacing() const { return itemSpacing_; }
  // Text in the internal code page. No row is added when no label can be
  // made.
  void addItem(const char* text);
  // Before the row at index; an index out of range appends.
  void insertItem(int32_t index, const char* text);
  // Out of range: nothing.
  void deleteItem(int32_t index);
  void clearItems();
  // False when the index is out of range.
  bool changeItem(int32_t index, const char* text);
  // The row's label, or null out of range.
  Widget* getItem(int32_t index) const;
  // The row's caption, or null out of range.
  const char* getItemText(int32_t index) const;
  void setItemColor(int32_t index, int32_t r, int32_t g, int32_t b, int32_t a);
  // Out of range: the outputs stay as they were.
  void getItemColor(int32_t index, int32_t* r, int32_t* g, int32_t* b, int32_t* a) const;
  void setSelect(int32_t index, bool scroll);
  int32_t getSelect() const { return selected_; }
  int32_t getItemCount() const { return static_cast<int32_t>(items_.size()); }
  // A key while the box holds the keyboard focus: Up and Down move the
  // selection (and answer 2, so the key travels on), Tab moves the focus
  // to the next tab stop among the children. The manager's focus rule
  // gives the focus to edit boxes only, so processMouse reaches this only
  // where a host lets a list box hold it.
  int32_t handleKey(uint32_t key, Manager* manager);
  // Places the rows when the layout is dirty.
  void layout();
  // Scrolls so that the row is shown.
  void ensureVisible(int32_t index);
  // The row under a screen point: -1 outside the rows' area or in an
  // empty list; below the last row, the last row.
  int32_t itemAt(int32_t x, int32_t y) const;

  void setAutoChangeSelColor(bool autoChange) { autoChangeSelColor_ = autoChange; }
  bool getAutoChangeSelColor() const { return autoChangeSelColor_; }
  void setSelectColor(const int32_t colour[4]);
  const int32_t* getSelectColor() const { return selectColor_; }
  void setUnselectColor(const int32_t colour[4]);
  const int32_t* getUnselectColor() const { return unselectColor_; }
  void setSelectStyle(const char* style) { selectStyle_ = style != nullptr ? style : ""; }
  const std::string& getSelectStyle() const { return selectStyle_; }
  void setEnableSelect(bool enable) { enableSelect_ = enable; }
  bool getEnableSelect() const { return enableSelect_; }
  int32_t getFirstVisible() const { return firstVisible_; }
  const int32_t* getContentRect() const { return contentRect_; }
  bool isLayoutDirty() const { return layoutDirty_; }
  size_t freeLabelCount() const { return freeLabels_.size(); }

 private:
  orvix::utils::AutoRef<Widget> takeLabel();
  void placeNewItem(orvix::utils::AutoRef<Widget> label, const char* text, bool clearStyle);
  void computeContentRect();
  // Places the row just appended after the rows the last layout placed;
  // false when that layout no longer stands (its scale or first row).
  bool placeAppended();
  int32_t rowPitch() const;
  int32_t rowsPerPage() const;
  void updateScrollRange();
  int32_t processCaptured(const MouseInput& input, Manager* manager);
  bool validIndex(int32_t index) const { return index >= 0 && index < getItemCount(); }

  orvix::utils::AutoRef<GUI_scrollbar> scrollBar_;
  int32_t itemSpacing_ = 1;
  int32_t itemWidth_ = 15;
  int32_t itemHeight_ = 15;
  int32_t firstVisible_ = 0;
  int32_t selected_ = -1;
  std::string selectStyle_ = "selected";
  int32_t contentRect_[4] = {0, 0, 0, 0};
  bool layoutDirty_ = false;
  // Where the last layout ended: the next row's top, whether a row did not
  // fit, and the scale and first row it placed with.
  bool placedValid_ = false;
  float placedScale_ = 0.0f;
  int32_t placedFirst_ = 0;
  float nextRowY_ = 0.0f;
  bool rowsFull_ = false;
  std::deque<orvix::utils::AutoRef<Widget>> freeLabels_;
  std::vector<orvix::utils::AutoRef<Widget>> items_;
  bool autoChangeSelColor_ = true;
  int32_t selectColor_[4] = {255, 255, 0, 255};
  int32_t unselectColor_[4] = {255, 255, 255, 255};
  bool enableSelect_ = true;
  int32_t lastClickIndex_ = -1;
};

}  // namespace orvix::engine
