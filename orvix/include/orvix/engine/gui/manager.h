#pragma once
// The root container of a widget tree: routes every mouse and key action,
// keeps the keyboard focus, the hover widget and the mouse capture, creates
// and destroys widgets, and holds the queue of GUIEvent records that the
// widgets post. The window services (keys, cursor, capture of the system
// mouse) belong to the subclass that sits on a real window.
#include <deque>
#include <functional>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_event.h"

namespace orvix::engine {

class Manager : public Container {
 public:
  // Default of the double-click time until the host sets its own.
  static constexpr uint32_t kDefaultDoubleClickTime = 500;

  Manager();
  // Destroys every widget of the tree (depth first) and empties the queue.
  ~Manager() override;

  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  bool addChild(Widget* child) override;
  bool removeChild(Widget* child) override;

  // Creates a "GUI_" + type object named name through the object factory
  // (the existing object when the name is taken), sets windowz, parent
  // (this manager when null), manager, caption and rect. Null with an Error
  // line for a null type or name or a class that is no widget.
  virtual orvix::utils::AutoRef<Widget> createWidget(const char* type, const char* name,
                                                     const char* caption, Container* parent,
                                                     const int32_t rect[4], int32_t windowz);
  virtual void replaceRenderNode(Widget* widget, orvix::kernel::q5Object* node);
  // Detaches the widget and its children (children are not destroyed),
  // calls onDestroy and drops its node.
  virtual void destroyWidget(Widget* widget);
  // ---- window services: the neutral answers of a tree without a window ----
  virtual bool isKeyDown(uint32_t /*key*/) { return false; }
  virtual bool isWindowActive() { return false; }
  virtual void getCursorPos(int32_t* /*x*/, int32_t* /*y*/) {}
  virtual void setCursorPos(int32_t /*x*/, int32_t /*y*/) {}
  virtual bool isMouseButtonDown(uint32_t /*button*/) { return false; }
  virtual void setFocus(Widget* widget);
  virtual void captureMouse() = 0;
  virtual void releaseMouse() = 0;

  // ---- the event queue ----
  // Appends the event; a type 15 first removes the oldest queued type 15 of
  // the same widget. A drop event's source goes in with postDropEvent.
  void postEvent(uint32_t type, uint32_t data1, uint32_t data2, Widget* widget);
  // Event 6 for widget: data1 the source's serial number, data1Widget the
  // source itself.
  void postDropEvent(Widget* source, uint32_t data2, Widget* widget);
  bool hasEvents() const { return !events_.empty(); }
  size_t eventCount() const { return events_.size(); }
  // Copies the first event out and removes it; false when empty.
  bool takeEvent(GUIEvent* event);
  const std::deque<GUIEvent>& events() const { return events_; }

  // ---- focus, hover, capture ----
  void setHover(Widget* widget, int32_t item, uint32_t position);
  void setCapture(Widget* widget) { capture_ = widget; }
  Widget* getCapture() const { return capture_.get(); }
  // The focus when it is visible and enabled; otherwise clears it: null.
  Widget* getFocus();
  Widget* getHover() const { return hover_.get(); }
  int32_t getHoverItem() const { return hoverItem_; }
  const std::vector<orvix::utils::AutoRef<Widget>>& getTopMost() const { return topMost_; }
  // Destroys the widget and everything below it, deepest first.
  void destroyTree(Widget* widget);
  // Drops the focus and the capture when they are this widget.
  void forgetWidget(Widget* widget);

  uint32_t getDoubleClickTime() const { return doubleClickTime_; }
  // Set once at start-up by the host (the view's double-click time).
  void setDoubleClickTime(uint32_t milliseconds) { doubleClickTime_ = milliseconds; }

  // The call-out that tells an edit log to highlight (true) or stop
  // highlighting a hyperlink label of it; empty until the rich text log
  // installs it.
  using LinkHighlight = std::function<void(Widget* editLog, Widget* label, bool highlight)>;
  static void setLinkHighlight(LinkHighlight callout);

  // ---- input entries: each answers true when some widget handled it ----
  bool inputKeyDown(uint32_t key);
  bool inputChar(uint16_t code, uint16_t unit);
  bool inputMouseMove(uint32_t buttons, int32_t x, int32_t y);
  bool inputMouseWheel(int32_t notches, int32_t x, int32_t y);
  // An unhandled press also clears the focus.
  bool inputButtonDown(uint32_t buttons, int32_t x, int32_t y);
  bool inputButtonUp(uint32_t buttons, int32_t x, int32_t y);

 private:
  int32_t routeFocus(const MouseInput& input, bool* done);
  int32_t moveFocusToNextTabStop();
  // Step 5 and 6 of the routing: offers to entries last to first.
  int32_t offerTopMost(const MouseInput& input, bool* offered, bool* done);
  int32_t offerLayers(const MouseInput& input, bool* done);
  void tellLinkHover(Widget* widget, bool highlight);

  std::deque<GUIEvent> events_;
  orvix::utils::AutoRef<Widget> focus_;
  orvix::utils::AutoRef<Widget> hover_;
  int32_t hoverItem_ = 0;
  uint8_t hoverSeen_ = 0;
  orvix::utils::AutoRef<Widget> capture_;
  std::vector<orvix::utils::AutoRef<Widget>> topMost_;
  uint32_t doubleClickTime_ = kDefaultDoubleClickTime;
};

}  // namespace orvix::engine
