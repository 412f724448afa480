// The node classes in the object factory, the calls through which
// widgets reach their nodes, and the node that each new widget gets.
#include <string>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/gui/nodes/cell_nodes.h"
#include "orvix/engine/gui/nodes/edit_node.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/nodes/variant_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/engine/gui/widget_node_calls.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

namespace {

// Gives null for a null object or one of another type; the calls below then do nothing or take
// another way.
WidgetV* asWidgetNode(orvix::kernel::q5Object* object) { return dynamic_cast<WidgetV*>(object); }

// Widgets know their nodes only as plain kernel objects, so both sides are cast here. A pair in
// which either does not fit is ignored without a report.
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

// A widget node is bound through setWidget(), which also receives a null widget. An object of
// another kind is attached directly, and then only to a widget that exists.
void bindWidgetCall(orvix::kernel::q5Object* node, Widget* widget) {
  if (WidgetV* widgetNode = asWidgetNode(node))
    widgetNode->setWidget(widget);
  else if (widget != nullptr)
    widget->attachNode(node);
}

// Creation and destruction are registered as a pair for the same T, so an object is destroyed as
// the class it was made as.
template <class T>
void registerNodeClass(const char* name, orvix::kernel::ScriptInterfaceTable* table) {
  q5Kernel_RegisterObjectType(name, &createEngineObject<T>, &destroyEngineObject<T>, table);
}

orvix::kernel::q5Object* parentNodeCall(orvix::kernel::q5Object* node) {
  WidgetV* widgetNode = asWidgetNode(node);
  return widgetNode != nullptr ? widgetNode->getParentNode() : nullptr;
}

}  // namespace

NodeContainerV::NodeContainerV_ScriptInterface&
NodeContainerV::NodeContainerV_ScriptInterface::instance() {
  // Built on first use and kept until the program ends, since every node class is registered with
  // its address.
  static NodeContainerV_ScriptInterface table;
  return table;
}

// Linked to the table of Ntextsegment, which must exist first; calling its instance() here ensures
// that.
NodeContainerV::NodeContainerV_ScriptInterface::NodeContainerV_ScriptInterface()
    : ScriptInterfaceTable(&Ntextsegment::Ntextsegment_ScriptInterface::instance()) {}

// Must run before the first AttachWidgetNode(), which finds classes by these names. A new node
// class is picked automatically only if its name is GUIVNode_ followed by the widget's type name.
// All the widget nodes share one script table.
void RegisterGUINodeClasses() {
  auto* table = &NodeContainerV::NodeContainerV_ScriptInterface::instance();
  registerNodeClass<NodeContainerV>("NodeContainerV", table);
  registerNodeClass<GUIVNode_desktop>("GUIVNode_desktop", table);
  registerNodeClass<GUIVNode_editlog>("GUIVNode_editlog", table);
  registerNodeClass<GUIVNode_edit>("GUIVNode_edit", table);
  registerNodeClass<GUIVNode_window>("GUIVNode_window", table);
  registerNodeClass<GUIVNode_listbox>("GUIVNode_listbox", table);
  registerNodeClass<GUIVNode_listview>("GUIVNode_listview", table);
  registerNodeClass<GUIVNode_listview_item>("GUIVNode_listview_item", table);
  registerNodeClass<GUIVNode_popupmenu>("GUIVNode_popupmenu", table);
  registerNodeClass<GUIVNode_progressbar>("GUIVNode_progressbar", table);
  registerNodeClass<GUIVNode_scrollbar>("GUIVNode_scrollbar", table);
  registerNodeClass<GUIVNode_checkbox>("GUIVNode_checkbox", table);
  registerNodeClass<GUIVNode_pagebar>("GUIVNode_pagebar", table);
  registerNodeClass<GUIVNode_cell>("GUIVNode_cell", table);
  registerNodeClass<GUIVNode_cooldown>("GUIVNode_cooldown", table);
  registerNodeClass<GUIVNode_autocast>("GUIVNode_autocast", table);
  // Static because its address goes to the registry; a plain local would be gone after this call.
  static orvix::kernel::ScriptInterfaceTable skinTable;
  registerNodeClass<GUISkin>("GUISkin", &skinTable);
  // From here on widgets can reach their nodes through these four functions without including the
  // node classes.
  WidgetNodeCalls calls;
  calls.addChildNode = &addChildNodeCall;
  calls.removeChildNode = &removeChildNodeCall;
  calls.bindWidget = &bindWidgetCall;
  calls.parentNode = &parentNodeCall;
  SetWidgetNodeCalls(calls);
}

// A widget of type "cell" gets a GUIVNode_cell. When no fitting class can be created, a plain
// NodeContainerV takes its place. A null widget or type name leaves without a node. The reference
// held here ends with the function, so the node lives on only if setWidget() leads to another one.
void AttachWidgetNode(Widget* widget) {
  const char* typeName = widget != nullptr ? widget->getTypeName() : nullptr;
  if (typeName == nullptr) return;
  orvix::kernel::AutorefObject node =
      q5Kernel_CreateObject((std::string("GUIVNode_") + typeName).c_str());
  if (dynamic_cast<WidgetV*>(node.get()) == nullptr) node = q5Kernel_CreateObject("NodeContainerV");
  if (auto* widgetNode = dynamic_cast<WidgetV*>(node.get())) widgetNode->setWidget(widget);
}

}  // namespace orvix::engine
