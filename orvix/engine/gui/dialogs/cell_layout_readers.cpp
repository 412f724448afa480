// The item cell grid's keys in the two layout forms.
#include "cell_layout_readers.h"

#include <cstdlib>
#include <string>

#include "orvix/engine/gui/dialog_layout.h"
#include "orvix/engine/gui/gui_cell.h"

namespace orvix::engine {
namespace {

bool readInt(const TiXmlElement& element, const char* name, int32_t* value) {
  const char* text = element.Attribute(name);
  if (text == nullptr) return false;
  *value = std::atoi(text);
  return true;
}

// The sizes, frames, count and spacings, each only when present; the item
// size only when both sides are.
void readMetrics(const TiXmlElement& element, GUI_cell* grid) {
  int32_t width = 0, height = 0, value = 0;
  if (readInt(element, "cellwidth", &width) && readInt(element, "cellheight", &height))
    grid->setItemSize(width, height);
  if (readInt(element, "framewidth", &value)) grid->setFrameWidth(value);
  if (readInt(element, "frameheight", &value)) grid->setFrameHeight(value);
  if (readInt(element, "count", &value)) grid->setItemCount(value);
  if (readInt(element, "rowspace", &value)) grid->setRowSpacing(value);
  if (readInt(element, "colspace", &value)) grid->setColSpacing(value);
}

void readCornerKeys(const TiXmlElement& element, GUI_cell* grid) {
  static const char* const kCorners[3] = {"LT", "RT", "RB"};
  for (int32_t corner = 0; corner < 3; ++corner) {
    const auto which = static_cast<GUI_cell::Corner>(corner);
    const std::string suffix = kCorners[corner];
    if (const char* text = element.Attribute(("labelcolor" + suffix).c_str())) {
      int32_t colour[4];
      for (int i = 0; i < 4; ++i) colour[i] = grid->getLabelColor(which)[i];
      ReadFourInts(text, colour);
      grid->setItemColor(which, colour, -1);
    }
    if (const char* text = element.Attribute(("labeloutlinecolor" + suffix).c_str())) {
      int32_t colour[4];
      for (int i = 0; i < 4; ++i) colour[i] = grid->getLabelOutlineColor(which)[i];
      ReadFourInts(text, colour);
      grid->setItemOutlineColor(which, colour, -1);
    }
    if (const char* font = element.Attribute(("labelfont" + suffix).c_str()))
      grid->setLabelFont(which, font);
  }
}

}  // namespace

void ReadCellElement(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* grid = dynamic_cast<GUI_cell*>(entry.widget.get());
  if (grid == nullptr) return;
  int32_t value = 0;
  grid->setAcceptDrag(!(readInt(element, "dragdrop", &value) && value == 0));
  if (const TiXmlElement* canDrop = element.FirstChildElement("itemcandrop")) {
    value = 0;
    readInt(*canDrop, "value", &value);
    grid->setCanDrag(value != 0);
  }
  if (const TiXmlElement* property = element.FirstChildElement("property"))
    readMetrics(*property, grid);
  if (readInt(element, "select", &value) && value != 0) grid->setManualSelect(true);
}

void ReadCellAttributes(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* grid = dynamic_cast<GUI_cell*>(entry.widget.get());
  if (grid == nullptr) return;
  int32_t value = 1;
  grid->setCanDrag(!readInt(element, "drag", &value) || value != 0);
  grid->setAcceptDrag(!readInt(element, "drop", &value) || value != 0);
  if (readInt(element, "select", &value) && value != 0) {
    grid->setManualSelect(true);
    grid->setSelect(-1);
  }
  readMetrics(element, grid);
  readCornerKeys(element, grid);
}

}  // namespace orvix::engine
