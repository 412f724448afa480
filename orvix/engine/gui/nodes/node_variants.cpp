// The small node variants: the window, the list box, the list view and its
// rows, and the popup menu.
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_listview.h"
#include "orvix/engine/gui/gui_popupmenu.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/variant_nodes.h"

namespace orvix::engine {

bool GUIVNode_window::setWidget(Widget* widget) {
  if (dynamic_cast<GUI_window*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

bool GUIVNode_window::syncFromWidget() {
  NodeContainerV::syncFromWidget();
  auto* window = dynamic_cast<GUI_window*>(widget_);
  if (window != nullptr && window->isLayoutDirty()) window->updateLayout();
  return true;
}

bool GUIVNode_listbox::setWidget(Widget* widget) {
  if (dynamic_cast<GUI_listbox*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

void GUIVNode_listbox::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                          RenderCollector* collector) {
  if (auto* list = dynamic_cast<GUI_listbox*>(widget_)) list->layout();
  NodeContainerV::collectRenderDatas(device, collector);
}

bool GUIVNode_listview::setWidget(Widget* widget) {
  if (dynamic_cast<GUI_listview*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

bool GUIVNode_popupmenu::setWidget(Widget* widget) {
  if (dynamic_cast<GUI_popupmenu*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

bool GUIVNode_popupmenu::syncFromWidget() {
  auto* menu = dynamic_cast<GUI_popupmenu*>(widget_);
  if (menu != nullptr && menu->isCaptionChanged()) {
    menu->layoutItems();
    menu->setCaptionChanged(true);
  }
  return true;
}

}  // namespace orvix::engine
