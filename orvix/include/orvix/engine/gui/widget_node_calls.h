#pragma once
// The registration point through which widgets reach their scene nodes.
// The node library fills it at start-up; until then, and for a widget that
// has no node, every node call is skipped.
#include "orvix/kernel/object.h"

namespace orvix::engine {

class Widget;

struct WidgetNodeCalls {
  // The parent node takes the child node into its layers.
  void (*addChildNode)(orvix::kernel::q5Object* parentNode,
                       orvix::kernel::q5Object* childNode) = nullptr;
  // The parent node lets the child node go.
  void (*removeChildNode)(orvix::kernel::q5Object* parentNode,
                          orvix::kernel::q5Object* childNode) = nullptr;
  // Binds the node to the widget (the node's setWidget, which calls the
  // widget's attachNode).
  void (*bindWidget)(orvix::kernel::q5Object* node, Widget* widget) = nullptr;
  // The node's parent node, or null.
  orvix::kernel::q5Object* (*parentNode)(orvix::kernel::q5Object* node) = nullptr;
};

// Installs the calls (a default-made record removes them).
void SetWidgetNodeCalls(const WidgetNodeCalls& calls);
const WidgetNodeCalls& GetWidgetNodeCalls();

}  // namespace orvix::engine
