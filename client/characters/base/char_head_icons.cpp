// The head icons and texts of a character, its reputation icon, and the
// once-a-frame layout that projects its feet and head into the screen and
// places those widgets over the head.
#include <cmath>

#include "client/characters/client_char_base.h"
#include "client/data/icon_res.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/gui/gui_manager.h"

namespace client::characters {

namespace {

using orvix::engine::GUIManager;
using orvix::engine::Widget;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using WidgetRef = orvix::utils::AutoRef<Widget>;

constexpr float kHeadLift = 0.2f;
constexpr int32_t kIconSide = 20;
constexpr int32_t kReputationGap = 5;

// A label of the interface with no name, parent or place yet; none while
// the interface does not run.
WidgetRef makeHeadWidget(const char* caption) {
  GUIManager* manager = GUIManager::existing();
  if (manager == nullptr || !manager->isInitialized()) return WidgetRef();
  const int32_t rect[4] = {0, 0, 0, 0};
  WidgetRef widget = manager->createWidget("label", "", caption, nullptr, rect, 0);
  // The labels only show; the pointer goes through them to the world.
  if (widget) widget->setEnable(false);
  return widget;
}

// Taken off the interface that made it while that still runs.
void destroyHeadWidget(WidgetRef& widget) {
  if (!widget) return;
  GUIManager* manager = GUIManager::existing();
  if (manager != nullptr && widget->getManager() == manager) manager->destroyWidget(widget.get());
  widget = nullptr;
}

// The icon table's picture of the icon on the widget.
void showIcon(Widget& widget, int32_t icon) {
  const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(icon);
  widget.setImageTexture(entry.file.c_str());
  const int32_t texels[4] = {entry.left, entry.top, entry.width, entry.height};
  widget.setImageTexelsAllSlots(texels);
}

void showText(Widget& widget, const char* text, const int32_t colour[4]) {
  widget.setCaption(text != nullptr ? text : "");
  widget.setColor(colour[0], colour[1], colour[2], colour[3]);
}

// Screen pixels and depth of a world point: the viewport's x and y are
// not added; halves round up, truncated toward zero.
void project(const HeadScreenProjection& projection, const Vector3f& point, int32_t& x, int32_t& y,
             float& depth) {
  Vector3f p;
  Matrix44f::TransformPoint(p, projection.viewProjection, point);
  x = static_cast<int32_t>(static_cast<float>(projection.width) * (p.x + 1.0f) / 2.0f + 0.5f);
  y = static_cast<int32_t>(static_cast<float>(projection.height) * (1.0f - p.y) / 2.0f + 0.5f);
  depth = p.z;
}

// In front of the far plane a widget shows, beyond it not; exactly on it
// it keeps what it had.
void showByDepth(Widget& widget, float depth) {
  if (depth > 1.0f && widget.isVisible())
    widget.setVisible(false);
  else if (depth < 1.0f && !widget.isVisible())
    widget.setVisible(true);
}

}  // namespace

namespace {

// The first free slot, taken with its new widget and place; -1 when all
// ten are in use.
int32_t takeHeadSlot(WidgetRef (&widgets)[kHeadIconCount], HeadIconInfo (&places)[kHeadIconCount],
                     const HeadIconInfo& place) {
  for (int32_t slot = 0; slot < kHeadIconCount; ++slot) {
    if (places[slot].inUse != 0) continue;
    widgets[slot] = makeHeadWidget("");
    places[slot] = place;
    places[slot].inUse = 1;
    return slot;
  }
  return -1;
}

}  // namespace

int32_t CClientCharBase::setHeadIcon(int32_t icon, const HeadIconInfo& place) {
  const int32_t slot = takeHeadSlot(_aHeadIcon, _aHeadIconInfo, place);
  return slot >= 0 ? resetHeadIcon(slot, icon, place) : -1;
}

int32_t CClientCharBase::resetHeadIcon(int32_t slot, int32_t icon, const HeadIconInfo& place) {
  if (slot < 0 || slot >= kHeadIconCount || _aHeadIconInfo[slot].inUse == 0) return -1;
  _aHeadIconInfo[slot] = place;
  _aHeadIconInfo[slot].inUse = 1;
  if (Widget* widget = _aHeadIcon[slot].get()) {
    showIcon(*widget, icon);
    widget->setVisible(_abShowFlags[0] != 0);
  }
  return slot;
}

int32_t CClientCharBase::setHeadText(const char* text, const HeadIconInfo& place,
                                     const int32_t colour[4]) {
  const int32_t slot = takeHeadSlot(_aHeadIcon, _aHeadIconInfo, place);
  return slot >= 0 ? resetHeadText(slot, text, place, colour) : -1;
}

int32_t CClientCharBase::resetHeadText(int32_t slot, const char* text, const HeadIconInfo& place,
                                       const int32_t colour[4]) {
  if (slot < 0 || slot >= kHeadIconCount || _aHeadIconInfo[slot].inUse == 0) return -1;
  _aHeadIconInfo[slot] = place;
  _aHeadIconInfo[slot].inUse = 1;
  if (Widget* widget = _aHeadIcon[slot].get()) {
    showText(*widget, text, colour);
    widget->setVisible(_abShowFlags[0] != 0);
  }
  return slot;
}

void CClientCharBase::removeHeadIcon(int32_t slot) {
  if (slot < 0 || slot >= kHeadIconCount) return;
  destroyHeadWidget(_aHeadIcon[slot]);
  _aHeadIconInfo[slot] = HeadIconInfo{};
}

void CClientCharBase::removeAllHeadIcons() {
  for (int32_t slot = 0; slot < kHeadIconCount; ++slot) removeHeadIcon(slot);
  destroyHeadWidget(_guiNodeB);
  _bReputationIconShown = 0;
  _nReputationIcon = 0;
}

int32_t CClientCharBase::headIconCount() const {
  int32_t n = 0;
  for (const HeadIconInfo& info : _aHeadIconInfo) n += info.inUse != 0;
  return n;
}

void CClientCharBase::changeReputationIcon(uint32_t icon) {
  if (icon == _nReputationIcon) return;
  _nReputationIcon = icon;
  if (icon == 0) {
    _bReputationIconShown = 0;
    if (_guiNodeB) _guiNodeB->setVisible(false);
    return;
  }
  if (!_guiNodeB) _guiNodeB = makeHeadWidget("");
  _bReputationIconShown = 1;
  if (_guiNodeB) {
    showIcon(*_guiNodeB, static_cast<int32_t>(icon));
    _guiNodeB->setVisible(true);
  }
}

void CClientCharBase::updateHeadScreenLayout(const HeadScreenProjection& projection) {
  int32_t x = 0, y = 0;
  float depth = 0.0f;
  project(projection, _vPosition, x, y, depth);
  if (x != _nScreenX) _nScreenX = x;
  if (y != _nScreenY) _nScreenY = y;
  _fScreenZ = depth;

  Vector3f head(_vPosition.x, _vPosition.y + Height + kHeadLift, _vPosition.z);
  if (_nHorseLook != -1) {
    // Mounted: the head is bone 1's height over the model.
    orvix::utils::AutoRef<orvix::engine::Character> model;
    std::string bone;
    if (!getBone(1, model, bone) || !model) return;
    orvix::engine::BoneMatrix transform{};
    const float bones = model->getBoneTransform(bone, transform) ? transform[7] : 0.0f;
    const Matrix44f& world = model->getWorldMatrix();
    head = Vector3f(world.get(0, 3), world.get(1, 3) + bones + kHeadLift, world.get(2, 3));
  }
  int32_t hx = 0, hy = 0;
  project(projection, head, hx, hy, depth);
  _nHeadScreenX = hx;
  _nHeadScreenY = hy;

  // The name lines are not made yet: the icons stand on the head point
  // itself, shown whenever their flag is.
  const int32_t nameWidth = 0, nameOffset = 0;
  const bool namesShown = _bHeadNameShown != 0 || !_aSceneNodes[0];
  if (_guiNodeB && _bReputationIconShown != 0) {
    if (!namesShown) {
      _guiNodeB->setVisible(false);
    } else {
      const int32_t rect[4] = {hx + nameWidth / 2 + kReputationGap, hy - nameOffset - 3, kIconSide,
                               kIconSide};
      _guiNodeB->setRect(rect);
      _guiNodeB->setZDepth(depth);
      showByDepth(*_guiNodeB, depth);
    }
  }
  if (_abShowFlags[0] == 0) return;
  for (int32_t slot = 0; slot < kHeadIconCount; ++slot) {
    Widget* widget = _aHeadIcon[slot].get();
    const HeadIconInfo& info = _aHeadIconInfo[slot];
    if (widget == nullptr || info.inUse == 0) continue;
    if (!namesShown) {
      widget->setVisible(false);
      continue;
    }
    const int32_t rect[4] = {hx + nameWidth / 2 + info.x, hy - nameOffset + info.y, info.width,
                             info.height};
    widget->setRect(rect);
    widget->setZDepth(depth);
    showByDepth(*widget, depth);
  }
}

}  // namespace client::characters
