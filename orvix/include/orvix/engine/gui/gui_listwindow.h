#pragma once
// The list window: a scrolling window whose rows are small dialogs, each
// built from one item template (a "window" element of a layout), stacked
// top to bottom inside the borders, with one selected row shown in a style
// of its own. The list owns its row dialogs. Main thread only.
#include <tinyxml.h>

#include <string>
#include <vector>

#include "orvix/engine/gui/gui_window.h"

namespace orvix::engine {

class CDlgBase;

class GUI_listwindow : public GUI_window {
 public:
  GUI_listwindow();
  ~GUI_listwindow() override;

  void onDestroy() override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  void updateLayout() override;

  // The template becomes a copy of the element; an empty normal style
  // takes the element's "style".
  void setTemplate(const TiXmlElement& element);
  void setSelStyle(const char* style);
  // A row built from the template before row index (0 <= index < count),
  // else at the end; its index, or -1 when the template makes no window.
  int32_t insertRow(int32_t index);
  // Posts event 15 (new, old) when post is set and the row changes.
  void setSelect(int32_t row, bool post);
  int32_t getSelect() const { return selected_; }
  // From the front, or for negative values from the back; null outside.
  CDlgBase* getRow(int32_t row) const;
  // The first row whose window contains the screen point; -1 for none.
  int32_t rowAtPoint(int32_t x, int32_t y);
  void clearRows();
  int32_t rowCount() const { return static_cast<int32_t>(rows_.size()); }
  const std::string& getSelStyle() const { return selStyle_; }
  const std::string& getNormalStyle() const { return normalStyle_; }
  const TiXmlDocument& itemTemplate() const { return template_; }

 private:
  Widget* rowWindow(int32_t row) const;
  void styleRow(int32_t row, const std::string& style);
  int32_t rowOfWidget(const Widget* widget) const;

  std::vector<CDlgBase*> rows_;
  std::string selStyle_;
  std::string normalStyle_;
  int32_t selected_ = -1;
  TiXmlDocument template_;
};

}  // namespace orvix::engine
