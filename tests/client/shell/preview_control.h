#pragma once
// A control for the character preview's tests: a label widget of a size
// with the node container that gives it its own 3D view. The widget and
// its node live as long as the control, or until the next make.
#include <cstdint>

#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/flat_objects.h"

namespace client::shell::test {

class PreviewControl {
 public:
  orvix::engine::NodeContainerV* make(int32_t width, int32_t height) {
    widget_ = orvix::utils::AutoRef<orvix::engine::Widget>(q5Kernel_CreateObject("GUI_label"));
    node_ = orvix::utils::AutoRef<orvix::engine::NodeContainerV>(
        q5Kernel_CreateObject("NodeContainerV"));
    node_->setWidget(widget_.get());
    const int32_t rect[4] = {0, 0, width, height};
    widget_->setRect(rect);
    return node_.get();
  }
  orvix::engine::NodeContainerV* node() const { return node_.get(); }
  void reset() {
    node_ = nullptr;
    widget_ = nullptr;
  }

 private:
  orvix::utils::AutoRef<orvix::engine::Widget> widget_;
  orvix::utils::AutoRef<orvix::engine::NodeContainerV> node_;
};

}  // namespace client::shell::test
