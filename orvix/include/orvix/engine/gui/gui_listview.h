#pragma once
// The list view: a multi-column list whose rows are windows holding one
// cell widget per column. It places the rows in use that fit, scrolls by
// whole rows, gives the cells of selected and other rows their own
// background image and alignment, and reports a left click with the row
// index under the pointer. Row images are texture names, as widgets take
// them (Widget::setImageTexture). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_window.h"

namespace orvix::engine {

class GUI_listview;

class GUI_listview_item : public GUI_window {
 public:
  GUI_listview_item();
  ~GUI_listview_item() override;

  int32_t processMouse(const MouseInput& input, Manager* manager) override;

  // Appends a cell (a child of the row, in use); the row holds it.
  void appendCell(Widget* cell);
  const std::vector<orvix::utils::AutoRef<Widget>>& cells() const { return cells_; }
  void setRowSelected(bool selected) { rowSelected_ = selected; }
  bool isRowSelected() const { return rowSelected_; }
  // Places the cells in the parent list view's columns.
  void layoutCells();

 private:
  int32_t offerRowChildren(const MouseInput& input, Manager* manager, bool* done);

  std::vector<orvix::utils::AutoRef<Widget>> cells_;
  bool rowSelected_ = false;
  int32_t lastX_ = 0, lastY_ = 0;
};

class GUI_listview : public Container {
 public:
  // Cells start at this x within their row.
  static constexpr int32_t kFirstCellX = 5;

  GUI_listview();
  ~GUI_listview() override;

  void onDestroy() override;
  void scrollTo(int32_t position, bool notify) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  Widget* getScrollBar() override;

  void addColumn(int32_t width) { columnWidths_.push_back(width); }
  const std::vector<int32_t>& columnWidths() const { return columnWidths_; }
  void setLineHeight(int32_t height) { lineHeight_ = height; }
  int32_t getLineHeight() const { return lineHeight_; }
  void setLineSpacing(int32_t spacing) { lineSpacing_ = spacing; }
  int32_t getLineSpacing() const { return lineSpacing_; }
  void setColumnSpacing(int32_t spacing) { columnSpacing_ = spacing; }
  int32_t getColumnSpacing() const { return columnSpacing_; }
  void setFrame(const int32_t frame[4]);
  const int32_t* getFrame() const { return frame_; }
  void setCellAligns(int32_t selected, int32_t normal) {
    selectedCellAlign_ = selected;
    normalCellAlign_ = normal;
  }
  int32_t getCellAlign(bool selected) const {
    return selected ? selectedCellAlign_ : normalCellAlign_;
  }
  // Texture names (null: none) and source rectangles in texels.
  void setSelectedRowImage(const char* texture, const int32_t rect[4]);
  void setNormalRowImage(const char* texture, const int32_t rect[4]);
  const std::string& rowImage(bool selected) const {
    return selected ? selectedRowImage_ : normalRowImage_;
  }
  const int32_t* rowImageRect(bool selected) const {
    return selected ? selectedRowImageRect_ : normalRowImageRect_;
  }

  // Appends a row (a child of the list view, in use); null when the manager
  // makes none.
  GUI_listview_item* appendRow();
  const std::vector<orvix::utils::AutoRef<GUI_listview_item>>& rows() const { return rows_; }
  int32_t getFirstVisible() const { return firstVisible_; }
  void layout();
  // The row index under a press at the client point; false when the point
  // is outside the rows' band or the row pitch is 0 or less.
  bool rowIndexAt(int32_t clientX, int32_t clientY, int32_t* index) const;

 private:
  orvix::utils::AutoRef<GUI_scrollbar> scrollBar_;
  std::vector<int32_t> columnWidths_;
  int32_t frame_[4] = {0, 0, 0, 0};  // left, top, right, bottom
  int32_t lineHeight_ = 0;
  int32_t lineSpacing_ = 0;
  int32_t columnSpacing_ = 0;
  int32_t selectedCellAlign_ = 2;
  int32_t normalCellAlign_ = 0;
  std::vector<orvix::utils::AutoRef<GUI_listview_item>> rows_;
  int32_t firstVisible_ = 0;
  std::string selectedRowImage_;
  int32_t selectedRowImageRect_[4] = {0, 0, 0, 0};
  std::string normalRowImage_;
  int32_t normalRowImageRect_[4] = {0, 0, 0, 0};
};

}  // namespace orvix::engine
