#pragma once
// A widget with child widgets in seven z-layers (later entries of a layer
// lie on top), a front child and an optional scroll bar. Every window-like
// control derives it.
//
// Bringing a child to the front is carried out at the node's next frame
// step (raiseFrontChild), not at once: a walk over the children may be
// running. Every child brought to the front meanwhile is raised then, in
// the order asked, so that of two dialogs shown in one frame neither is
// left where it was made; the front child is the last one asked.
#include <vector>

#include "orvix/engine/gui/widget.h"

namespace orvix::engine {

class Container : public Widget {
 public:
  using Layer = std::vector<orvix::utils::AutoRef<Widget>>;

  Container();
  ~Container() override;

  void setRect(const int32_t rect[4]) override;
  void setPosition(int32_t x, int32_t y) override;
  void setZDepth(float depth) override;
  void setDirty(bool dirty) override;
  void setMoved(bool moved) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  void setOwnerDialog(CDlgBase* dialog) override;
  // True on success; false for a null child, or (with an Error line) for
  // this container itself or one of its ancestors, which would close a loop.
  virtual bool addChild(Widget* child);
  bool refusesAsChild(const Widget* child) const;
  // True when the child was found in the layer of its windowz.
  virtual bool removeChild(Widget* child);
  virtual void onChildrenChanged() {}
  // Measures the children again where a control lays itself out (windows).
  virtual void updateLayout() {}

  // ---- scroll bar placement ----
  void showScrollBar(bool show);
  bool isScrollBarShown() const { return showScrollBar_ != 0; }
  void setAutoScroll(bool autoScroll);
  bool getAutoScroll() const { return autoScroll_ != 0; }
  void setScrollStyle(const char* name);
  void setScrollKind(int32_t kind);
  void setScrollPlacement(int32_t placement);
  void setScrollOffsetX(int32_t offset);
  void setScrollOffsetY(int32_t offset);
  void setScrollThickness(int32_t thickness);
  void setScrollLength(int32_t length);
  void setScrollAutoHide(bool autoHide);
  bool getScrollAutoHide() const { return scrollAutoHide_ != 0; }
  void layoutScrollBar();
  // Moves each child brought to the front since the last call to the end
  // of its layer, in the order they were brought; the front child ends on
  // top.
  void raiseFrontChild();
  // The focus key among the children: walking the layers from the top one
  // down, each from its last child, the first tab stop after the manager's
  // focus takes it, wrapping to the first tab stop met. False when no
  // child is a tab stop.
  bool focusNextTabStopChild(Manager* manager);
  // A child with a shown scroll bar contains the screen point.
  bool isOverChildScrollBar(int32_t x, int32_t y) const;

  // ---- children ----
  const Layer& getLayer(int32_t z) const { return layers_[z]; }
  // The child last brought to the front and not yet raised; null for none.
  Widget* getFrontChild() const {
    return frontChildren_.empty() ? nullptr : frontChildren_.back().get();
  }
  // Asks for the child's raise after the ones already asked (a child asked
  // again moves behind them); null forgets every request.
  void setFrontChild(Widget* child);
  bool getAutoLayout() const { return autoLayout_ != 0; }
  void setAutoLayout(bool autoLayout) { autoLayout_ = autoLayout; }
  // Every child of every layer, layer 0 first.
  std::vector<Widget*> children() const;

 protected:
  // Children of layers 6 down to 0, last entry first, until one answers 0
  // (or, with dropStops, a drop answers 1): that answer with *done set;
  // else the last answer (2 when none was asked).
  int32_t offerToChildren(const MouseInput& input, Manager* manager, bool dropStops = false,
                          bool* done = nullptr);
  // Unlinks the child from the layer of its windowz; false when absent.
  bool unlinkFromLayer(Widget* child);
  // Detaches every child (parent cleared, entry released) without
  // destroying them, clearing the manager's focus and capture on the way.
  void detachAllChildren(Manager* manager);
  // The child's raise is no longer asked for (it leaves this container).
  void dropFrontChild(const Widget* child);

  Layer layers_[kLayerCount];
  // The raises asked for, oldest first.
  std::vector<orvix::utils::AutoRef<Widget>> frontChildren_;
  uint8_t autoLayout_ = 0;

  friend class Manager;
};

}  // namespace orvix::engine
