// Byte-driven sequences on a widget tree: actions of every kind, creations,
// hides, disables, top-most changes, focus requests, event takes and
// destroys. After every step the tree and the queue are checked: a widget
// sits in at most one layer of one parent (the layer of its windowz, or the
// top-most list), no hidden, disabled or destroyed widget handles an action
// or stays the capture or the focus, and every queued event still holds its
// widget.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

namespace {

using namespace orvix::engine;
using WidgetRef = orvix::utils::AutoRef<Widget>;

// Aborts rather than returning, so the checks below may rely on the tested condition once they get
// past a call to it.
void fail(const char* what) {
  std::fprintf(stderr, "routing invariant broken: %s\n", what);
  std::abort();
}

// Raw addresses of widgets the destroy step has removed. They stay unambiguous because the input's
// vector of references keeps each object alive, so no new widget can reuse an address while it is
// listed. Being static, the set outlives an input and has to be emptied between inputs.
std::set<const Widget*>& destroyedWidgets() {
  static std::set<const Widget*> widgets;
  return widgets;
}

// A widget that checks every answer it gives: handled only while it can
// receive, and never once destroyed.
template <class Base>
class Probe : public Base {
 public:
  int32_t processMouse(const MouseInput& input, Manager* manager) override {
    // Sampled before the base class runs, since handling the action may itself hide or disable the
    // widget. The `this->` is required because the base is a template parameter.
    const bool receiving =
        this->isVisible() && this->isEnabled() && this->getState() != kStateDisabled;
    if (destroyedWidgets().count(this) != 0) fail("a destroyed widget was reached");
    const int32_t answer = Base::processMouse(input, manager);
    if (answer == kHandled && !receiving) fail("a hidden or disabled widget handled an action");
    return answer;
  }
};

template <class T>
orvix::kernel::q5Object* createProbe() {
  return new T();
}
template <class T>
void destroyProbe(orvix::kernel::q5Object* object) {
  // The object arrives as its kernel base, so it is cast back to the probe type first; a failed
  // cast gives null, and deleting null does nothing.
  delete dynamic_cast<T*>(object);
}

class FuzzManager : public Manager {
 public:
  // Both overrides do nothing; the checks read the capture holder from the manager's getCapture
  // instead.
  void captureMouse() override {}
  void releaseMouse() override {}
};

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  // Past the end it yields 0, so a step cut short by the input still completes with zero operands.
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  // Maps a byte to an even value from -64 (byte 0) to 446 (byte 255), so points and corners also
  // fall outside the 320 by 240 screen on either side.
  int32_t coordinate() { return static_cast<int32_t>(next()) * 2 - 64; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// One map is shared by the whole recursion, so a widget found under two different parents is
// caught too. The count is tested before descending, which also stops a cycle of containers from
// recursing forever.
void checkLayers(Container& container, std::map<const Widget*, int>& seen) {
  for (int z = 0; z < kLayerCount; ++z)
    for (const auto& child : container.getLayer(z)) {
      if (++seen[child.get()] > 1) fail("a widget sits in two places");
      if (child->getParent() != &container) fail("a child names another parent");
      if (child->getWindowZ() != z) fail("a child sits outside the layer of its windowz");
      if (auto* inner = dynamic_cast<Container*>(child.get())) checkLayers(*inner, seen);
    }
}

void checkInvariants(FuzzManager& manager) {
  std::map<const Widget*, int> seen;
  // The top-most list goes first into the same map, so a widget that is in this list and also in a
  // layer fails as a duplicate. Entries here have no layer to compare with their windowz.
  for (const auto& entry : manager.getTopMost()) {
    if (++seen[entry.get()] > 1) fail("a widget sits in two places");
    if (entry->getParent() != &manager) fail("a top-most entry names another parent");
    if (auto* inner = dynamic_cast<Container*>(entry.get())) checkLayers(*inner, seen);
  }
  checkLayers(manager, seen);
  for (const Widget* holder : {manager.getCapture(), manager.getHover()})
    if (holder != nullptr && destroyedWidgets().count(holder) != 0)
      fail("a destroyed widget holds the capture or the hover");
  if (Widget* focus = manager.getFocus())
    if (destroyedWidgets().count(focus) != 0) fail("a destroyed widget holds the focus");
  for (const GUIEvent& event : manager.events())
    if (!event.widget || event.widget->getRefCount() < 1) fail("a queued event lost its widget");
}

// May return a destroyed widget, which is still valid memory because the vector holds a reference;
// callers that cannot use one check for it. With no widgets it returns null and consumes no byte.
Widget* pick(std::vector<WidgetRef>& widgets, Bytes& bytes) {
  if (widgets.empty()) return nullptr;
  return widgets[bytes.next() % widgets.size()].get();
}

void act(FuzzManager& manager, std::vector<WidgetRef>& widgets, Bytes& bytes) {
  const int32_t action = bytes.next() % 8;
  // A wheel value is a signed byte widened to 32 bits, so byte 255 becomes -1, stored as
  // 4294967295. Other actions get 0 to 5.
  const uint32_t value =
      action == kActionWheel ? static_cast<uint32_t>(int8_t(bytes.next())) : bytes.next() % 6;
  const int32_t x = bytes.coordinate(), y = bytes.coordinate();
  Widget* source =
      action == kActionDrop || action == kActionDragOver ? pick(widgets, bytes) : nullptr;
  manager.processMouse(MouseInput{action, value, PackPosition(x, y), source}, &manager);
}

void create(FuzzManager& manager, std::vector<WidgetRef>& widgets, Bytes& bytes) {
  static const char* const kTypes[] = {"fuzzbutton", "fuzzwindow", "label",
                                       "checkbox",   "scrollbar",  "progressbar"};
  const char* type = kTypes[bytes.next() % 6];
  // The cast gives null for an empty list or a widget that is no container, and a destroyed
  // container is replaced by null, so nothing new is attached to a removed tree.
  auto* parent = dynamic_cast<Container*>(pick(widgets, bytes));
  if (parent != nullptr && destroyedWidgets().count(parent) != 0) parent = nullptr;
  const int32_t rect[4] = {bytes.coordinate(), bytes.coordinate(), bytes.next(), bytes.next()};
  WidgetRef widget = manager.createWidget(type, "", "", parent, rect, bytes.next() % 9);
  if (!widget) fail("a widget class was not created");
  widget->setStyle(nullptr);
  if (bytes.next() & 1) widget->setEnable(true);
  widget->setAcceptDrag(bytes.next() & 1);
  widgets.push_back(widget);
}

// Operations 0 and 1 both send an action, so a quarter of the operation values go to routing. Each
// step consumes at least its operation byte, which guarantees progress through the input.
void step(FuzzManager& manager, std::vector<WidgetRef>& widgets, Bytes& bytes) {
  const uint8_t operation = bytes.next() % 8;
  if (operation == 0 || operation == 1) return act(manager, widgets, bytes);
  if (operation == 2) return create(manager, widgets, bytes);
  Widget* widget = pick(widgets, bytes);
  if (widget == nullptr) return;
  const bool destroyed = destroyedWidgets().count(widget) != 0;
  switch (operation) {
    // Visibility and enabling are toggled on destroyed widgets as well; the cases below leave
    // those out or substitute null.
    case 3: widget->setVisible(!widget->isShown()); break;
    case 4: widget->setEnable(!widget->isEnabled()); break;
    case 5:
      // Limited to direct children of the manager, as the widget is taken out of and put back into
      // the manager itself. The flag changes before addChild, so the widget is added with its new
      // state. The vector's reference keeps it alive in between.
      if (destroyed || widget->getParent() != &manager) break;
      widget->setTopMost(!widget->isTopMost());
      manager.removeChild(widget);
      manager.addChild(widget);
      break;
    // The braces give the event its own scope, as a jump to the default label may not cross its
    // initialization. The take's result is ignored because the queue may be empty.
    case 6: {
      GUIEvent event;
      manager.takeEvent(&event);
      manager.setFocus(destroyed ? nullptr : widget);
      break;
    }
    default:
      if (destroyed) break;
      manager.destroyTree(widget);
      // Everything that left the tree with it is destroyed too.
      for (auto& each : widgets)
        if (each->getParent() == nullptr && each.get() != &manager)
          destroyedWidgets().insert(each.get());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    RegisterGUIClasses();
    // The registered name is "GUI_" followed by the type string used in create. Only the two fuzz
    // types are wrapped in a probe, so the other four classes are covered by the tree and queue
    // checks alone.
    q5Kernel_RegisterObjectType("GUI_fuzzbutton", &createProbe<Probe<GUI_button>>,
                                &destroyProbe<Probe<GUI_button>>,
                                &Widget::Widget_ScriptInterface::Instance());
    q5Kernel_RegisterObjectType("GUI_fuzzwindow", &createProbe<Probe<GUI_window>>,
                                &destroyProbe<Probe<GUI_window>>,
                                &Widget::Widget_ScriptInterface::Instance());
    return true;
  }();
  (void)started;
  Bytes bytes(data, size);
  // Declared outside the manager's block so that the references outlast the manager and every
  // recorded address.
  std::vector<WidgetRef> widgets;
  {
    FuzzManager manager;
    const int32_t screen[4] = {0, 0, 320, 240};
    manager.setRect(screen);
    // The cap of 256 steps bounds the run time, since the whole tree is walked after each step.
    for (int steps = 0; !bytes.empty() && steps < 256; ++steps) {
      step(manager, widgets, bytes);
      checkInvariants(manager);
    }
    // Without this, a widget of a later input allocated at an old address would be taken for a
    // destroyed one.
    destroyedWidgets().clear();
  }
  return 0;
}
