// Widget fields, captions, flags, font, image and geometry.
#include "orvix/engine/gui/widget.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {
namespace {

constexpr size_t kCaptionBufferSize = 2048;  // 2047 characters and the terminator

uint32_t nextSerial() {
  static std::atomic<uint32_t> counter{0};
  uint32_t serial = counter.fetch_add(1, std::memory_order_relaxed) + 1;
  while (serial == 0) serial = counter.fetch_add(1, std::memory_order_relaxed) + 1;
  return serial;
}

bool sameText(const std::string& stored, const char* text) {
  return stored == (text != nullptr ? text : "");
}

}  // namespace

Widget::Widget() : serial_(nextSerial()) {
  const DefaultTextColours& defaults = GetDefaultTextColours();
  for (int slot = 0; slot < kColourSlotCount; ++slot) {
    for (int channel = 0; channel < 4; ++channel) {
      textColours_[slot][channel] = defaults.slots[slot][channel];
      widgetColours_[slot][channel] = 255;
    }
    imageRects_[slot][0] = imageRects_[slot][1] = 0.0f;
    imageRects_[slot][2] = imageRects_[slot][3] = 1.0f;
  }
  for (int channel = 0; channel < 3; ++channel)
    textColour_[channel] = static_cast<float>(defaults.slots[0][channel]) * 0.0039f;
  textColour_[3] = 1.0f;
}

Widget::~Widget() = default;

void Widget::setCaption(const char16_t* caption) {
  captionW_ = caption != nullptr ? caption : u"";
  caption_ = WideToInternal(captionW_.c_str());
  captionChanged_ = 1;
  onCaptionChanged();
}

void Widget::setCaption(const char* caption) {
  caption_ = caption != nullptr ? caption : "";
  captionW_ = InternalToWide(caption_.c_str());
  dirty_ = 1;
  captionChanged_ = 1;
  onCaptionChanged();
}

void Widget::setCaptionF(const char* format, ...) {
  if (format == nullptr || *format == '\0') {
    setCaption("");
    return;
  }
  static char buffer[kCaptionBufferSize];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  setCaption(buffer);
}

void Widget::setBorder(const int32_t border[4]) {
  if (std::memcmp(border_, border, sizeof border_) == 0) return;
  std::memcpy(border_, border, sizeof border_);
  captionChanged_ = 1;
}

std::string Widget::getPrompt() const { return WideToInternal(promptW_.c_str()); }

void Widget::setPrompt(const char* prompt) { promptW_ = InternalToWide(prompt); }

void Widget::setRect(const int32_t rect[4]) {
  if (rect[0] != rect_[0] || rect[1] != rect_[1] || rect[2] != rect_[2]) captionChanged_ = 1;
  std::memcpy(rect_, rect, sizeof rect_);
  setMoved(true);
  if (parent_ && parent_->getAutoLayout()) {
    std::memcpy(layoutRect_, rect_, sizeof layoutRect_);
    parent_->requestLayout();
  }
}

void Widget::requestLayout() {
  if (parent_ && parent_->getAutoLayout()) parent_->requestLayout();
}

void Widget::setPosition(int32_t x, int32_t y) {
  rect_[0] = x;
  rect_[1] = y;
  dirty_ = 1;
}

void Widget::moveBy(const int32_t delta[2]) {
  rect_[0] += delta[0];
  rect_[1] += delta[1];
  moved_ = 1;
}

void Widget::setZDepth(float depth) {
  if (std::fabs(depth - zDepth_) < 0.00001f) return;
  zDepth_ = depth;
  dirty_ = 1;
  shader_ = depth > 0.011f ? "GUI_ZTest" : "GUI";
}

void Widget::setStyle(const char* name) {
  const GUIStyle& style = GUIStyleMgr::instance().findStyle(getTypeName(), name);
  if (&style != style_ || imageMode_ != kImageStyle) setDirty(true);
  style_ = &style;
  imageMode_ = kImageStyle;
  imageName_ = style.name;
}

const char* Widget::getTypeName() const {
  const char* name = GetClassName();
  return std::strlen(name) >= 4 ? name + 4 : "";
}

void Widget::setState(int32_t state) {
  if (state == state_) return;
  state_ = state;
  if (useStateColours_) applyStateColor(-1);
}

void Widget::setVisible(bool show) {
  if (show_ != static_cast<uint8_t>(show)) {
    show_ = show;
    if (parent_ && parent_->getAutoLayout()) parent_->requestLayout();
  }
  if (!show && manager_ != nullptr) {
    Widget* hover = manager_->getHover();
    if (hover != nullptr) {
      Container* hoverParent = hover->getParent();
      if (!hover->isShown() || (hoverParent != nullptr && !hoverParent->isVisible()))
        manager_->setHover(nullptr, 0, 0);
    }
  }
  if (showScrollBar_)
    if (Widget* bar = getScrollBar()) bar->setVisible(show);
}

void Widget::setEnable(bool enable) {
  if (enable_ == static_cast<uint8_t>(enable)) return;
  setState(enable ? kStateNormal : kStateDisabled);
  enable_ = enable;
}

bool Widget::isVisible() const {
  for (const Widget* widget = this; widget != nullptr; widget = widget->getParent())
    if (!widget->show_) return false;
  return true;
}

void Widget::setAutoCutCaption(bool autoCut) {
  if (autoCutCaption_ == static_cast<uint8_t>(autoCut)) return;
  autoCutCaption_ = autoCut;
  captionChanged_ = 1;
}

void Widget::setMirrorR2L(bool mirror) {
  if (mirrorR2L_ == static_cast<uint8_t>(mirror)) return;
  mirrorR2L_ = mirror;
  dirty_ = 1;
}

void Widget::setTopMost(bool topMost) {
  if (topMost_ == static_cast<uint8_t>(topMost)) return;
  topMostRequest_ = topMost;
  bringToFront();
}

void Widget::bringToFront() {
  for (Widget* widget = this; widget->canBeFront_ && widget->getParent() != nullptr;
       widget = widget->getParent()) {
    Container* parent = widget->getParent();
    if (parent->getFrontChild() != widget) parent->setFrontChild(widget);
  }
}

void Widget::setWindowZ(int32_t z) {
  z = z < 0 ? 0 : (z > kLayerCount - 1 ? kLayerCount - 1 : z);
  if (z == windowz_) return;
  orvix::utils::AutoRef<Container> parent = parent_;
  if (!parent) {
    windowz_ = z;
    return;
  }
  orvix::utils::AutoRef<Widget> keep(this);
  parent->removeChild(this);
  windowz_ = z;
  parent->addChild(this);
}

void Widget::setFont(const char* font) {
  const char* name = font != nullptr && *font != '\0' ? font : "labelfont";
  if (font_ == name) return;
  font_ = name;
  onFontChanged();
  fontChanged_ = 1;
}

void Widget::setFont(const char16_t* font) { setFont(WideToInternal(font).c_str()); }

void Widget::setShader(const char* shader) {
  shader_ = shader != nullptr ? shader : "GUI";
  dirty_ = 1;
}

void Widget::setImageFile(const char* file) {
  if (file == nullptr || *file == '\0') {
    setStyle(nullptr);
    return;
  }
  imageMode_ = kImageFile;
  imageName_ = file;
  dirty_ = 1;
}

void Widget::setImageTextureName(const char* name) {
  if (name == nullptr || *name == '\0') {
    setStyle(nullptr);
    return;
  }
  imageMode_ = kImageTexture;
  imageName_ = name;
  dirty_ = 1;
}

void Widget::setImageTexture(const char* textureName) {
  if (textureName == nullptr) {
    imageMode_ = kImageNone;
    return;
  }
  imageMode_ = kImageTexture;
  imageName_ = textureName;
  dirty_ = 1;
}

void Widget::setImage(const char* file, const float rect0[4], const float rect1[4],
                      const float rect2[4], const float rect3[4]) {
  if (file == nullptr) {
    setStyle(nullptr);
    return;
  }
  static const float kWhole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  imageMode_ = kImageFileRects;
  imageName_ = file;
  uvMode_ = 1;
  const float* first = rect0[0] < 0.0f ? kWhole : rect0;
  std::memcpy(imageRects_[0], first, sizeof imageRects_[0]);
  const float* others[3] = {rect1, rect2, rect3};
  for (int slot = 1; slot <= 3; ++slot) {
    const float* rect = others[slot - 1][0] < 0.0f ? rect0 : others[slot - 1];
    std::memcpy(imageRects_[slot], rect, sizeof imageRects_[slot]);
  }
  setDirty(true);
}

void Widget::setImageTexels(const int32_t texels[4]) {
  for (int i = 0; i < 4; ++i) imageRects_[0][i] = static_cast<float>(texels[i]);
  uvMode_ = 0;
  dirty_ = 1;
}

void Widget::setImageTexelsAllSlots(const int32_t texels[4]) {
  for (auto& slot : imageRects_)
    for (int i = 0; i < 4; ++i) slot[i] = static_cast<float>(texels[i]);
  uvMode_ = 0;
  dirty_ = 1;
}

void Widget::setImageUV(const float rect[4]) {
  uvMode_ = 1;
  for (auto& slot : imageRects_) std::memcpy(slot, rect, sizeof slot);
}

void Widget::setHyperText(const char* text) {
  if (text != nullptr && *text != '\0') {
    hyperText_ = text;
    hasHyperText_ = 1;
  } else {
    hyperText_.clear();
    hasHyperText_ = 0;
  }
}

void Widget::setClipRect(const int32_t rect[4]) { std::memcpy(clipRect_, rect, sizeof clipRect_); }

bool Widget::addDisplayKey(int32_t track, float time, float value) {
  if (track < 0 || track > 3) return false;
  // A key of no number would turn the widget's transform into NaNs.
  if (orvix::kernel::RefuseNonFinite("Widget::addDisplayKey", {time, value})) return false;
  auto& keys = keyTracks_[static_cast<size_t>(track)];
  if (keys.size() >= kMaxDisplayKeys) {
    if (!keyOverflowLogged_[track]) {
      keyOverflowLogged_[track] = 1;
      orvix::kernel::LogWarn(
          "[Widget::addDisplayKey]: <%s> track %d holds %zu keys already, further keys dropped.\n",
          GetObjectName(), track, kMaxDisplayKeys);
    }
    return false;
  }
  auto at =
      std::lower_bound(keys.begin(), keys.end(), time,
                       [](const std::pair<float, float>& key, float t) { return key.first < t; });
  keys.insert(at, std::make_pair(time, value));
  return true;
}

void Widget::setLookAtView() {
  // Eye (0, 0, 5) looking at the origin with up (0, 1, 0): the axes stay,
  // the world moves 5 away along -z (row vectors, translation in row 3).
  static const float kLookAt[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
  std::copy(std::begin(kLookAt), std::end(kLookAt), viewMatrix_);
  cameraPathChanged_ = 1;
}

void Widget::setCameraProjection(bool perspective, float nearPlane, float farPlane,
                                 const float projection[4]) {
  perspective_ = perspective;
  near_ = nearPlane;
  far_ = farPlane;
  for (int i = 0; i < 4; ++i) projection_[i] = projection[i];
}

void Widget::setSceneFile(const char* file) {
  if (file == nullptr || *file == '\0') {
    if (!sceneFile_.empty()) sceneFileChanged_ = 1;
    sceneFile_.clear();
  } else if (!sameText(sceneFile_, file)) {
    sceneFile_ = file;
    sceneFileChanged_ = 1;
  }
}

void Widget::setCameraPathFile(const char* file) {
  if (file == nullptr || *file == '\0') {
    if (!cameraPathFile_.empty()) cameraPathChanged_ = 1;
    cameraPathFile_.clear();
  } else if (!sameText(cameraPathFile_, file)) {
    cameraPathFile_ = file;
    cameraPathChanged_ = 1;
  }
}

void Widget::setParentLink(Container* parent) { parent_ = parent; }

void Widget::setRenderNode(orvix::kernel::q5Object* node) {
  if (manager_ != nullptr) manager_->replaceRenderNode(this, node);
}

bool Widget::hasFocus() const { return manager_ != nullptr && manager_->getFocus() == this; }

bool Widget::isEditWidget() const {
  return isTextInput_ && std::strcmp(GetClassName(), "GUI_edit") == 0;
}

void Widget::post(uint32_t type, uint32_t data1, uint32_t data2) {
  if (manager_ != nullptr) manager_->postEvent(type, data1, data2, this);
}

// ---- coordinates ----

void Widget::screenToClient(int32_t* x, int32_t* y) const {
  for (const Widget* widget = this; widget != nullptr; widget = widget->getParent()) {
    *x += widget->canvasX_ - widget->rect_[0];
    *y += widget->canvasY_ - widget->rect_[1];
  }
}

void Widget::clientToScreen(int32_t* x, int32_t* y) const {
  for (const Widget* widget = this; widget != nullptr; widget = widget->getParent()) {
    *x += widget->rect_[0] - widget->canvasX_;
    *y += widget->rect_[1] - widget->canvasY_;
  }
}

void Widget::getScreenRect(int32_t rect[4]) const {
  int32_t x = 0, y = 0;
  clientToScreen(&x, &y);
  rect[0] = x;
  rect[1] = y;
  rect[2] = rect_[2];
  rect[3] = rect_[3];
}

bool Widget::hitTest(int32_t x, int32_t y) const {
  screenToClient(&x, &y);
  x -= canvasX_;
  y -= canvasY_;
  return x >= 0 && x <= rect_[2] && y >= 0 && y <= rect_[3];
}

}  // namespace orvix::engine
