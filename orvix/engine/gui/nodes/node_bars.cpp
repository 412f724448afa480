// The scroll bar's and the check box's nodes.
#include <algorithm>
#include <climits>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/nodes/variant_nodes.h"

namespace orvix::engine {

namespace {

// Four quads of two triangles each, in the order first arrow, second arrow, track, thumb.
constexpr uint32_t kBarTriangles = 8;
// The thumb is the last quad, so drawing 6 triangles instead of 8 leaves out just the thumb.
constexpr uint32_t kBarTrianglesWithoutThumb = 6;

// The difference is taken in 64 bits and clamped: a maximum of 2147483647 with a minimum of -1
// gives 2147483648, which is cut to 2147483647 instead of wrapping to a negative range.
int32_t rangeOf(const GUI_scrollbar& bar) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(bar.getMax()) - bar.getMin(), INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- GUIVNode_scrollbar ----

bool GUIVNode_scrollbar::setWidget(Widget* widget) {
  // A null widget is refused too, since the cast of null yields null.
  if (dynamic_cast<GUI_scrollbar*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

// Compares the bar with the values last built and only raises dirty flags; buildPositions and
// buildTexCoords do the work and record the new values.
bool GUIVNode_scrollbar::syncFromWidget() {
  NodeContainerV::syncFromWidget();
  auto* bar = dynamic_cast<GUI_scrollbar*>(widget_);
  if (bar == nullptr) return true;
  if (bar->getDragPart() != lastPressed_) texCoordsDirty_ = true;
  const int32_t range = rangeOf(*bar);
  const int32_t position = bar->getPosition();
  // The second arrow blinks only while there is a range and the position has not reached it, so
  // the blinking stops at the end.
  if (bar->getBlink() && range > 0 && position < range) {
    // The frame interval is in milliseconds: a frame of 16 adds 0.016 seconds. Once the sum passes
    // kBlinkSeconds the phase flips and counting restarts at zero.
    blinkTime_ += static_cast<float>(GuiFrameIntervalMs()) * 0.001f;
    if (blinkTime_ > kBlinkSeconds) {
      blinkPhase_ = !blinkPhase_;
      blinkTime_ = 0.0f;
      texCoordsDirty_ = true;
    }
  } else if (blinkPhase_) {
    // The arrow must not stay in its pressed look once the blinking ends.
    blinkPhase_ = false;
    texCoordsDirty_ = true;
  }
  if (position != lastPosition_ || range != lastRange_) {
    lastPosition_ = position;
    lastRange_ = range;
    positionsDirty_ = true;
  }
  return true;
}

void GUIVNode_scrollbar::setupGeometry() {
  NodeContainerV::setupGeometry();
  _primitiveCount = kBarTriangles;
  // Room for all four quads, 8 * 3 = 24 vertices, is made once; hiding the thumb later changes
  // only the primitive count, not the arrays.
  const size_t vertices = static_cast<size_t>(kBarTriangles) * 3;
  _positions.assign(vertices, orvix::math::Vector3f(0.0f, 0.0f, 0.0f));
  _colors.assign(vertices, colour_);
  _texCoords2[0].assign(vertices, orvix::math::Vector2f(0.0f, 0.0f));
}

void GUIVNode_scrollbar::buildPositions() {
  auto* bar = dynamic_cast<GUI_scrollbar*>(widget_);
  if (bar == nullptr) return;
  lastPosition_ = bar->getPosition();
  lastRange_ = rangeOf(*bar);
  const int32_t parts[3] = {GUI_scrollbar::kPartArrow1, GUI_scrollbar::kPartArrow2,
                            GUI_scrollbar::kPartTrack};
  for (uint32_t quad = 0; quad < 3; ++quad) {
    const int32_t* r = bar->partRect(parts[quad]);
    setQuadRect(quad, r[0], r[1], r[2], r[3]);
  }
  // A disabled bar or one with nothing to scroll has no thumb. The count must be set in both
  // branches, because the bar can change back.
  if (bar->getState() != kStateDisabled && lastRange_ != 0) {
    const int32_t* r = bar->partRect(GUI_scrollbar::kPartThumb);
    setQuadRect(3, r[0], r[1], r[2], r[3]);
    _primitiveCount = kBarTriangles;
  } else {
    _primitiveCount = kBarTrianglesWithoutThumb;
  }
}

void GUIVNode_scrollbar::buildTexCoords() {
  auto* bar = dynamic_cast<GUI_scrollbar*>(widget_);
  const GUIStyle* style = widget_->getStyle();
  if (bar == nullptr || style == nullptr) return;
  lastPressed_ = bar->getDragPart();
  const bool disabled = bar->getState() == kStateDisabled;
  const auto& p = style->parts;
  // Copies one style part, given as x, y, width and height, to a quad numbered as in
  // buildPositions.
  auto part = [&](uint32_t quad, int32_t index) {
    setQuadTexRect(quad, p[index][0], p[index][1], p[index][2], p[index][3]);
  };
  // Blinking borrows the pressed look of the second arrow, so no extra image is needed for it.
  const bool secondLit = lastPressed_ == GUI_scrollbar::kPartArrow2 || blinkPhase_;
  if (bar->getKind() == 0) {
    // Two columns (first arrow, second arrow) by three rows (normal,
    // pressed, disabled).
    const int32_t* arrows = p[0];
    // An arrow image of 32 by 48 gives cells of 16 by 16; a pressed first arrow then takes the
    // cell 16 below the image's top.
    const int32_t w = arrows[2] / 2, h = arrows[3] / 3;
    const int32_t row0 = disabled ? 2 : lastPressed_ == GUI_scrollbar::kPartArrow1 ? 1 : 0;
    const int32_t row1 = disabled ? 2 : secondLit ? 1 : 0;
    setQuadTexRect(0, arrows[0], arrows[1] + row0 * h, w, h);
    setQuadTexRect(1, arrows[0] + w, arrows[1] + row1 * h, w, h);
    part(2, 1);
    // Quad 3 is not drawn on a disabled bar, so its texture rectangle can stay as it was.
    if (!disabled) part(3, 2);
  } else {
    // Three columns (normal, pressed, disabled) by two rows (first arrow
    // on top, second below).
    const int32_t* arrows = p[3];
    // Here the image lies the other way round: 48 by 32 gives the same 16 by 16 cells, and the
    // state moves along x.
    const int32_t w = arrows[2] / 3, h = arrows[3] / 2;
    const int32_t column0 = disabled ? 2 : lastPressed_ == GUI_scrollbar::kPartArrow1 ? 1 : 0;
    const int32_t column1 = !bar->isEnabled() ? 2 : secondLit ? 1 : 0;
    setQuadTexRect(0, arrows[0] + column0 * w, arrows[1], w, h);
    setQuadTexRect(1, arrows[0] + column1 * w, arrows[1] + h, w, h);
    part(2, 4);
    if (!disabled) part(3, 5);
  }
}

void GUIVNode_scrollbar::onStateChanged(int32_t oldState) {
  NodeContainerV::onStateChanged(oldState);
  // Whether the thumb is drawn is decided in buildPositions, so entering or leaving the disabled
  // state needs new positions and not just new texture coordinates.
  if (oldState == kStateDisabled || widget_->getState() == kStateDisabled) positionsDirty_ = true;
}

// ---- GUIVNode_checkbox ----

bool GUIVNode_checkbox::setWidget(Widget* widget) {
  if (dynamic_cast<GUI_checkbox*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

// Gives the unscaled width of the icon, or 0 when there is none to measure. Callers treat 0 as no
// icon.
float GUIVNode_checkbox::iconWidth() const {
  const int32_t mode = widget_->getImageMode();
  const GUIStyle* style = widget_->getStyle();
  if (mode == kImageStyle) {
    if (style == nullptr) return 0.0f;
    const auto& p = style->parts;
    if (style->renderMode == kRenderNormal) return static_cast<float>(p[0][2]);
    // Both modes have three parts side by side in the top row: widths of 4, 10 and 4 make an icon
    // 18 wide.
    if (style->renderMode == kRenderNine || style->renderMode == kRenderThree)
      return static_cast<float>(p[0][2] + p[1][2] + p[2][2]);
    return 0.0f;
  }
  if (mode == kImageFile || mode == kImageTexture) return widget_->getImageRect(0)[2];
  // These rectangles are fractions of the texture: a width of 0.25 on a texture 64 wide gives 16.
  if (mode == kImageFileRects)
    return static_cast<float>(textureSize_[0]) * widget_->getImageRect(0)[2];
  return 0.0f;
}

float GUIVNode_checkbox::iconHeight() const {
  const int32_t mode = widget_->getImageMode();
  const GUIStyle* style = widget_->getStyle();
  if (mode == kImageStyle) {
    if (style == nullptr) return 0.0f;
    const auto& p = style->parts;
    // Three-part rendering has a single row, so one part's height is enough; the nine-part case
    // below adds the left column, parts 0, 3 and 6.
    if (style->renderMode == kRenderNormal || style->renderMode == kRenderThree)
      return static_cast<float>(p[0][3]);
    if (style->renderMode == kRenderNine) return static_cast<float>(p[0][3] + p[3][3] + p[6][3]);
    return 0.0f;
  }
  if (mode == kImageFile || mode == kImageTexture) return widget_->getImageRect(0)[3];
  if (mode == kImageFileRects)
    return static_cast<float>(textureSize_[1]) * widget_->getImageRect(0)[3];
  return 0.0f;
}

bool GUIVNode_checkbox::syncFromWidget() {
  NodeContainerV::syncFromWidget();
  auto* box = dynamic_cast<GUI_checkbox*>(widget_);
  if (box == nullptr) return true;
  if (box->isChecked() != checked_ || box->isDragOver() != dragOver_) {
    checked_ = box->isChecked();
    dragOver_ = box->isDragOver();
    texCoordsDirty_ = true;
  }
  if (box->getCaptionCentred() != captionCentred_) {
    captionCentred_ = box->getCaptionCentred();
    positionsDirty_ = true;
    // The text area depends on the caption mode as well, so the caption has to be laid out again
    // along with the icon.
    textRelayout_ = true;
  }
  // The scale is needed only for a rebuild, so an unchanged box skips the icon measurement.
  if (!positionsDirty_ && !texCoordsDirty_ && !textRelayout_) return true;
  iconScale_ = 1.0f;
  if (captionCentred_ == 0) {
    // An icon without height (a style part of zero height) keeps scale 1.
    const float height = iconHeight();
    // Fits the icon to the widget's height: an icon 16 high in a box 20 high is scaled by 1.25.
    if (height > 0.0f) iconScale_ = static_cast<float>(widget_->getHeight()) / height;
  }
  return true;
}

void GUIVNode_checkbox::updateLocalRect() {
  if (captionCentred_ == 1) {
    NodeContainerV::updateLocalRect();
    return;
  }
  const float width = iconWidth();
  localRect_[0] = 0;
  localRect_[1] = 0;
  localRect_[2] = width > 0.0f ? static_cast<int32_t>(width * iconScale_) : widget_->getWidth();
  localRect_[3] = widget_->getHeight();
}

void GUIVNode_checkbox::updateTextArea() {
  NodeContainerV::updateTextArea();
  if (captionCentred_ == 1) return;
  const float width = iconWidth();
  // The caption starts 4 pixels after the scaled icon: 16 * 1.25 + 4 shifts it by 24, so a text
  // area 100 wide keeps 76. The width is held at zero when the icon leaves no room.
  const int32_t shift = width > 0.0f ? static_cast<int32_t>(width * iconScale_ + 4.0f) : 4;
  textArea_[0] += shift;
  textArea_[2] = std::max(textArea_[2] - shift, 0);
}

// Picks the style's image variant: 0 and 1 are normal, 2 and 3 disabled, 4 and 5 lit, the odd one
// of each pair being checked. Disabled is tested first, so neither the mouse nor a drag can light
// a disabled box.
int32_t GUIVNode_checkbox::variantIndex() const {
  const int32_t state = widget_->getState();
  if (state == kStateDisabled) return checked_ ? 3 : 2;
  const bool lit = state == kStateMouseOn || dragOver_;
  if (checked_) return lit ? 5 : 1;
  return lit ? 4 : 0;
}

void GUIVNode_checkbox::buildTexCoords() {
  // Only a style image has the six variants; the other image modes use the base class's
  // coordinates whatever the checked state.
  if (widget_->getImageMode() != kImageStyle) {
    NodeContainerV::buildTexCoords();
    return;
  }
  buildStyleTexCoords(variantIndex());
}

void GUIVNode_checkbox::onTextureSizeChanged() {
  NodeContainerV::onTextureSizeChanged();
  // In this mode the icon's size is a fraction of the texture's, so a new texture size changes the
  // quad and, through the scale, the space left for the caption.
  if (widget_->getImageMode() == kImageFileRects) positionsDirty_ = true;
}

}  // namespace orvix::engine
