// The node classes in the object factory, and the calls through which
// widgets reach their nodes.
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/gui/nodes/edit_node.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/engine/gui/widget_node_calls.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

namespace {

WidgetV* asWidgetNode(orvix::kernel::q5Object* object) { return dynamic_cast<WidgetV*>(object); }

void addChildNodeCall(orvix::kernel::q5Object* parent, orvix::kernel::q5Object* child) {
  auto* container = dynamic_cast<ContainerV*>(parent);
  WidgetV* node = asWidgetNode(child);
  if (container != nullptr && node != nullptr) container->addChildNode(node);
}

void removeChildNodeCall(orvix::kernel::q5Object* parent, orvix::kernel::q5Object* child) {
  auto* container = dynamic_cast<ContainerV*>(parent);
  WidgetV* node = asWidgetNode(child);
  if (container != nullptr && node != nullptr) container->removeChildNode(node);
}

void bindWidgetCall(orvix::kernel::q5Object* node, Widget* widget) {
  if (WidgetV* widgetNode = asWidgetNode(node))
    widgetNode->setWidget(widget);
  else if (widget != nullptr)
    widget->attachNode(node);
}

orvix::kernel::q5Object* parentNodeCall(orvix::kernel::q5Object* node) {
  WidgetV* widgetNode = asWidgetNode(node);
  return widgetNode != nullptr ? widgetNode->getParentNode() : nullptr;
}

}  // namespace

NodeContainerV::NodeContainerV_ScriptInterface&
NodeContainerV::NodeContainerV_ScriptInterface::instance() {
  static NodeContainerV_ScriptInterface table;
  return table;
}

NodeContainerV::NodeContainerV_ScriptInterface::NodeContainerV_ScriptInterface()
    : ScriptInterfaceTable(&Ntextsegment::Ntextsegment_ScriptInterface::instance()) {}

void RegisterGUINodeClasses() {
  auto* table = &NodeContainerV::NodeContainerV_ScriptInterface::instance();
  q5Kernel_RegisterObjectType("NodeContainerV", &createEngineObject<NodeContainerV>,
                              &destroyEngineObject<NodeContainerV>, table);
  q5Kernel_RegisterObjectType("GUIVNode_desktop", &createEngineObject<GUIVNode_desktop>,
                              &destroyEngineObject<GUIVNode_desktop>, table);
  q5Kernel_RegisterObjectType("GUIVNode_editlog", &createEngineObject<GUIVNode_editlog>,
                              &destroyEngineObject<GUIVNode_editlog>, table);
  q5Kernel_RegisterObjectType("GUIVNode_edit", &createEngineObject<GUIVNode_edit>,
                              &destroyEngineObject<GUIVNode_edit>, table);
  static orvix::kernel::ScriptInterfaceTable skinTable;
  q5Kernel_RegisterObjectType("GUISkin", &createEngineObject<GUISkin>,
                              &destroyEngineObject<GUISkin>, &skinTable);
  WidgetNodeCalls calls;
  calls.addChildNode = &addChildNodeCall;
  calls.removeChildNode = &removeChildNodeCall;
  calls.bindWidget = &bindWidgetCall;
  calls.parentNode = &parentNodeCall;
  SetWidgetNodeCalls(calls);
}

}  // namespace orvix::engine
