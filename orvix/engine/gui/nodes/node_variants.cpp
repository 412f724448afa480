// The small node variants: the window, the list box, the list view and its
// rows, the page bar, the popup menu and the progress bar.
#include <algorithm>
#include <climits>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_listview.h"
#include "orvix/engine/gui/gui_pagebar.h"
#include "orvix/engine/gui/gui_popupmenu.h"
#include "orvix/engine/gui/gui_style.h"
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

bool GUIVNode_pagebar::setWidget(Widget* widget) {
  if (dynamic_cast<GUI_pagebar*>(widget) == nullptr) return false;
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

bool GUIVNode_progressbar::setWidget(Widget* widget) {
  if (dynamic_cast<GUI_progressbar*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

bool GUIVNode_progressbar::syncFromWidget() {
  NodeContainerV::syncFromWidget();
  auto* bar = dynamic_cast<GUI_progressbar*>(widget_);
  if (bar == nullptr) return true;
  if (bar->getMin() != min_ || bar->getMax() != max_ || bar->getValue() != value_) {
    min_ = bar->getMin();
    max_ = bar->getMax();
    value_ = bar->getValue();
    positionsDirty_ = true;
  }
  return true;
}

int32_t GUIVNode_progressbar::barQuad() const {
  const GUIStyle* style = widget_->getStyle();
  if (style == nullptr || widget_->getImageMode() != kImageStyle) return -1;
  switch (style->renderMode) {
    case kRenderNormal: return 1;
    case kRenderNine: return 9;
    case kRenderThree: return 3;
    default: return -1;
  }
}

void GUIVNode_progressbar::setupGeometry() {
  NodeContainerV::setupGeometry();
  const int32_t quad = barQuad();
  const uint32_t triangles = quad < 0 ? 0 : static_cast<uint32_t>(quad + 1) * 2;
  _primitiveCount = triangles;
  const size_t vertices = static_cast<size_t>(triangles) * 3;
  _positions.assign(vertices, orvix::math::Vector3f(0.0f, 0.0f, 0.0f));
  _colors.assign(vertices, colour_);
  _texCoords2[0].assign(vertices, orvix::math::Vector2f(0.0f, 0.0f));
}

void GUIVNode_progressbar::buildPositions() {
  const int32_t quad = barQuad();
  if (quad < 0) return;
  NodeContainerV::buildPositions();
  // The share in double: a range of the whole int32_t span does not
  // overflow; a value below the minimum gives a negative width.
  double share = 1.0;
  if (max_ != min_)
    share = static_cast<double>(value_) / (static_cast<double>(max_) - static_cast<double>(min_));
  share = std::min(share, 1.0);
  const double width = static_cast<double>(localRect_[2]) * share;
  setQuadRect(static_cast<uint32_t>(quad), 0, 0,
              static_cast<int32_t>(std::clamp<double>(width, INT32_MIN, INT32_MAX)), localRect_[3]);
}

void GUIVNode_progressbar::buildTexCoords() {
  const int32_t quad = barQuad();
  if (quad < 0) return;
  NodeContainerV::buildTexCoords();
  // The bar's own part follows the background's parts: 4, 9 or 12.
  const int32_t part = quad == 1 ? 4 : quad == 9 ? 9 : 12;
  const auto& p = widget_->getStyle()->parts[part];
  setQuadTexRect(static_cast<uint32_t>(quad), p[0], p[1], p[2], p[3]);
}

}  // namespace orvix::engine
