// The toolkit's widget classes as the object factory creates them.
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_listview.h"
#include "orvix/engine/gui/gui_listwindow.h"
#include "orvix/engine/gui/gui_money.h"
#include "orvix/engine/gui/gui_pagebar.h"
#include "orvix/engine/gui/gui_popupmenu.h"
#include "orvix/engine/gui/gui_tree.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {
namespace {

// One function per class, all with the same signature, so that the object factory can hold them as
// plain pointers. The caller receives a raw pointer, and destroyWidgetObject for the same class is
// its counterpart.
template <class T>
orvix::kernel::q5Object* createWidgetObject() {
  return new T();
}

template <class T>
void destroyWidgetObject(orvix::kernel::q5Object* object) {
  // The cast goes from the kernel's base type to the concrete class. An object of another class
  // gives null, and deleting null does nothing.
  delete dynamic_cast<T*>(object);
}

// Ties a name to its create and destroy functions. All classes registered here share the script
// interface of Widget.
template <class T>
void registerWidgetClass(const char* name) {
  q5Kernel_RegisterObjectType(name, &createWidgetObject<T>, &destroyWidgetObject<T>,
                              &Widget::Widget_ScriptInterface::Instance());
}

}  // namespace

// The strings are the names by which the factory knows the classes, so this has to run before any
// of them is created by name. A new widget class needs its own line here.
void RegisterGUIClasses() {
  registerWidgetClass<GUI_label>("GUI_label");
  registerWidgetClass<GUI_button>("GUI_button");
  registerWidgetClass<GUI_checkbox>("GUI_checkbox");
  registerWidgetClass<GUI_progressbar>("GUI_progressbar");
  registerWidgetClass<GUI_scrollbar>("GUI_scrollbar");
  registerWidgetClass<GUI_window>("GUI_window");
  registerWidgetClass<GUI_editlog>("GUI_editlog");
  // Pointing at a link label of a log highlights every piece of that link.
  Manager::setLinkHighlight([](Widget* editLog, Widget* label, bool highlight) {
    // The hook hands over plain widgets, so the cast checks that the first one really is a log;
    // another widget, or null, is ignored.
    auto* log = dynamic_cast<GUI_editlog*>(editLog);
    if (log != nullptr && label != nullptr) log->highlightLinks(label->getHyperText(), highlight);
  });
  registerWidgetClass<GUI_edit>("GUI_edit");
  registerWidgetClass<GUI_listbox>("GUI_listbox");
  registerWidgetClass<GUI_statictext>("GUI_statictext");
  registerWidgetClass<GUI_editgold>("GUI_editgold");
  registerWidgetClass<GUI_popupmenu>("GUI_popupmenu");
  registerWidgetClass<GUI_tree>("GUI_tree");
  registerWidgetClass<GUI_listview>("GUI_listview");
  registerWidgetClass<GUI_listview_item>("GUI_listview_item");
  registerWidgetClass<GUI_pagebar>("GUI_pagebar");
  registerWidgetClass<GUI_listwindow>("GUI_listwindow");
  registerWidgetClass<GUI_cell>("GUI_cell");
  registerWidgetClass<GUI_cell_data>("GUI_cell_data");
  registerWidgetClass<GUI_cooldown>("GUI_cooldown");
  registerWidgetClass<GUI_dotmap>("GUI_dotmap");
  registerWidgetClass<GUI_dot>("GUI_dot");
}

}  // namespace orvix::engine
