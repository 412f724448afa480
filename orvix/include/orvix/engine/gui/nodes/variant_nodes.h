#pragma once
// Node variants that add little to the plain widget node: each accepts only
// its own widget class, and some do one step of their widget's work in the
// frame (a window's layout, a list box's rows, a popup menu's items).
// Main thread only.
#include "orvix/engine/gui/nodes/gui_nodes.h"

namespace orvix::engine {

// A window: lays its children out in the frame after they changed.
class GUIVNode_window : public NodeContainerV {
 public:
  bool setWidget(Widget* widget) override;
  bool syncFromWidget() override;
};

// A list box: places its rows before the frame step.
class GUIVNode_listbox : public NodeContainerV {
 public:
  bool setWidget(Widget* widget) override;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
};

class GUIVNode_listview : public NodeContainerV {
 public:
  bool setWidget(Widget* widget) override;
};

// A list view's row: any widget, as the plain node.
class GUIVNode_listview_item : public NodeContainerV {};

// A page bar: the plain node for its own class only.
class GUIVNode_pagebar : public NodeContainerV {
 public:
  bool setWidget(Widget* widget) override;
};

// A popup menu follows only its items: when its caption changed it lays
// the items out and leaves the flag set for the caption step of the same
// frame. State, colour and size are followed through the widget's reload.
class GUIVNode_popupmenu : public NodeContainerV {
 public:
  bool setWidget(Widget* widget) override;
  bool syncFromWidget() override;
};

// A progress bar: its background by the style, then the filled share of
// its width as one more quad. Nothing is drawn without a style.
class GUIVNode_progressbar : public NodeContainerV {
 public:
  bool setWidget(Widget* widget) override;
  bool syncFromWidget() override;
  void setupGeometry() override;
  void buildPositions() override;
  void buildTexCoords() override;

 private:
  // The index of the bar's quad by the style's kind; -1 without a style.
  int32_t barQuad() const;

  int32_t min_ = 0;
  int32_t max_ = 1;
  int32_t value_ = 0;
};

// A scroll bar: its two arrows, its track and, while the bar is enabled
// and has a range, its thumb; arrow cells by state and pressed part, and
// the second arrow blinking every kBlinkSeconds while the position is
// below the range and the bar's blink flag is on. Nothing is textured
// without a style.
class GUIVNode_scrollbar : public NodeContainerV {
 public:
  static constexpr float kBlinkSeconds = 0.4f;

  bool setWidget(Widget* widget) override;
  bool syncFromWidget() override;
  void setupGeometry() override;
  void buildPositions() override;
  void buildTexCoords() override;
  void onStateChanged(int32_t oldState) override;

  bool blinkPhase() const { return blinkPhase_; }

 private:
  float blinkTime_ = 0.0f;
  bool blinkPhase_ = false;
  int32_t lastPressed_ = 0;
  int32_t lastPosition_ = 0;
  int32_t lastRange_ = 0;
};

// A check box: an icon at the left with the caption beside it, scaled to
// the widget's height, or with a centred caption an image of the whole
// widget; the style part by checked, hover, drag-over and disabled state.
class GUIVNode_checkbox : public NodeContainerV {
 public:
  bool setWidget(Widget* widget) override;
  bool syncFromWidget() override;
  void updateTextArea() override;
  void updateLocalRect() override;
  void buildTexCoords() override;
  void onTextureSizeChanged() override;

  float iconScale() const { return iconScale_; }
  // The style part the box shows now (0 to 5).
  int32_t variantIndex() const;

 private:
  // The icon's unscaled width and height by the image mode and the style;
  // 0 when the box has none.
  float iconWidth() const;
  float iconHeight() const;

  bool checked_ = false;
  bool dragOver_ = false;
  uint32_t captionCentred_ = 0;
  float iconScale_ = 1.0f;
};

}  // namespace orvix::engine
