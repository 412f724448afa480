// The once-a-frame head layout: the character's feet and head projected
// into screen pixels, and everything shown over the head placed from the
// head point, line above line.
#include <string>

#include "client/characters/char_teams.h"
#include "client/characters/client_char_base.h"
#include "head_widgets.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/geometry/transform.h"
#include "zephrin/team.h"

namespace client::characters {

namespace {

using orvix::engine::Ntextsegment;
using orvix::engine::Widget;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

constexpr float kHeadLift = 0.2f;
constexpr int32_t kLineStep = 20;
constexpr int32_t kIconSide = 20;
constexpr int32_t kIconRise = 3;
constexpr int32_t kReputationGap = 5;
constexpr int32_t kPeerageGap = 30;
constexpr int32_t kTitleWidth = 236, kTitleLeft = 118;
constexpr int32_t kLockLeft = 140;
constexpr int32_t kStallWidth = 100, kStallLeft = 50;
constexpr int32_t kTeamIconLeft = 19, kTeamIconRise = 42, kTeamIconSide = 38;

// A point in screen pixels with its projected coordinates.
struct ScreenPoint {
  Vector3f projected;
  int32_t x = 0, y = 0;
};

// Screen pixels of a world point: the viewport's x and y are not added;
// halves round up, truncated toward zero.
ScreenPoint project(const HeadScreenProjection& projection, const Vector3f& point) {
  ScreenPoint screen;
  Matrix44f::TransformPoint(screen.projected, projection.viewProjection, point);
  screen.x = static_cast<int32_t>(
      static_cast<float>(projection.width) * (screen.projected.x + 1.0f) / 2.0f + 0.5f);
  screen.y = static_cast<int32_t>(
      static_cast<float>(projection.height) * (1.0f - screen.projected.y) / 2.0f + 0.5f);
  return screen;
}

Ntextsegment* textLine(const orvix::utils::AutoRef<orvix::engine::Node>& node) {
  return dynamic_cast<Ntextsegment*>(node.get());
}

int32_t lineWidth(Ntextsegment* line) {
  if (line == nullptr) return 0;
  int32_t width = 0;
  line->getTextExtent(nullptr, nullptr, &width, nullptr);
  return width;
}

// The line centred on x with its top at y, at the depth (which the line
// takes only when it moves by 1e-5 or more).
void placeLine(Ntextsegment& line, int32_t width, int32_t x, int32_t y, float depth) {
  line.setPosition(x - width / 2, y);
  line.setDepth(depth);
}

void placeWidget(Widget& widget, int32_t x, int32_t y, int32_t width, int32_t height, float depth) {
  const int32_t rect[4] = {x, y, width, height};
  widget.setRect(rect);
  widget.setZDepth(depth);
}

bool hasText(const Ntextsegment& line) {
  return !line.getText().empty() || !line.getWideText().empty();
}

}  // namespace

void CClientCharBase::updateHeadScreenLayout(const HeadScreenProjection& projection) {
  // 1. The feet.
  const ScreenPoint foot = project(projection, _vPosition);
  if (foot.x != _nScreenX) _nScreenX = foot.x;
  if (foot.y != _nScreenY) _nScreenY = foot.y;
  _fScreenZ = foot.projected.z;

  // 2. The head: over the height, or bone 1 of the model while mounted.
  Vector3f head(_vPosition.x, _vPosition.y + Height + kHeadLift, _vPosition.z);
  if (_nHorseLook != -1) {
    orvix::utils::AutoRef<orvix::engine::Character> model;
    std::string bone;
    if (!getBone(1, model, bone) || !model) return;
    orvix::engine::BoneMatrix transform{};
    const float boneHeight = model->getBoneTransform(bone, transform) ? transform[7] : 0.0f;
    const Matrix44f& world = model->getWorldMatrix();
    head = Vector3f(world.get(0, 3), world.get(1, 3) + boneHeight + kHeadLift, world.get(2, 3));
  }
  const ScreenPoint top = project(projection, head);
  const int32_t hx = top.x, hy = top.y;
  const float depth = top.projected.z;
  _nHeadScreenX = hx;
  _nHeadScreenY = hy;

  // 3. The name and guild lines, both or neither. L is the height of the
  // lines placed so far, N the name line's.
  Ntextsegment* name = textLine(_aSceneNodes[0]);
  Ntextsegment* guild = textLine(_aSceneNodes[1]);
  const int32_t nameWidth = lineWidth(name);
  const int32_t guildWidth = lineWidth(guild);
  int32_t lines = 0, nameOffset = 0;
  if (name != nullptr && guild != nullptr) {
    placeLine(*name, nameWidth, hx, hy - kLineStep, depth);
    placeLine(*guild, guildWidth, hx, hy - 2 * kLineStep, depth);
    lines = 2 * kLineStep;
    nameOffset = kLineStep;
  }

  // 4. The team title above them.
  if (_guiTeamLabel && _guiTeamLock) {
    const int32_t y = hy - (lines + kLineStep);
    placeWidget(*_guiTeamLabel, hx - kTitleLeft, y, kTitleWidth, kLineStep, depth);
    placeWidget(*_guiTeamLock, hx - kLockLeft, y, kIconSide, kIconSide, depth);
    lines += kLineStep;
    if (depth > 1.0f && _guiTeamLabel->isVisible()) {
      _guiTeamLabel->setVisible(false);
      _guiTeamLock->setVisible(false);
    } else if (depth < 1.0f && !_guiTeamLabel->isVisible() && teamTitleShown()) {
      zephrin::Team* team = charTeam(*this);
      _guiTeamLabel->setVisible(true);
      _guiTeamLock->setVisible(team != nullptr && team->getPassword()[0] != '\0');
    }
  }

  // 5. The prefix line above the title; the stall board stands on it.
  int32_t stall = 0;
  if (Ntextsegment* prefix = textLine(_aSceneNodes[2])) {
    lines += kLineStep;
    placeLine(*prefix, lineWidth(prefix), hx, hy - lines, depth);
    stall = lines;
  }

  // 6. The stall board of a player keeping a stall.
  if ((_nCharType == CHARTYPE_PLAYER || _nCharType == CHARTYPE_USER) && _eState == 10 &&
      _stallBoard) {
    const int32_t rect[4] = {hx - kStallLeft, hy - stall, kStallWidth, kLineStep};
    _stallBoard->setRect(rect);
    showByDepth(*_stallBoard, depth);
  }

  // 7. The reputation and peerage icons right of the name.
  const bool namesShown = _bHeadNameShown != 0;
  const struct {
    Widget* widget;
    bool on;
    int32_t gap;
  } nameIcons[] = {{_guiNodeB.get(), _bReputationIconShown != 0, kReputationGap},
                   {_guiNodeE.get(), _bPeerageIconShown != 0, kPeerageGap}};
  for (const auto& icon : nameIcons) {
    if (icon.widget == nullptr || !icon.on) continue;
    if (!namesShown) {
      icon.widget->setVisible(false);
      continue;
    }
    placeWidget(*icon.widget, hx + nameWidth / 2 + icon.gap, hy - nameOffset - kIconRise, kIconSide,
                kIconSide, depth);
    showByDepth(*icon.widget, depth);
  }

  // 8. The head icons, each at its own place from the name's right end.
  if (_abShowFlags[0] != 0) {
    for (int32_t slot = 0; slot < kHeadIconCount; ++slot) {
      Widget* widget = _aHeadIcon[slot].get();
      const HeadIconInfo& info = _aHeadIconInfo[slot];
      if (widget == nullptr || info.inUse == 0) continue;
      if (!namesShown) {
        widget->setVisible(false);
        continue;
      }
      placeWidget(*widget, hx + nameWidth / 2 + info.x, hy - nameOffset + info.y, info.width,
                  info.height, depth);
      showByDepth(*widget, depth);
    }
  }

  // 9. The anchor of the team head icon and the head tags: the middle of
  // the top name line (the guild's when it has text), else the head point.
  int32_t anchorX = hx, anchorY = hy;
  if (namesShown) {
    const bool onGuild = guild != nullptr && hasText(*guild);
    if (Ntextsegment* line = onGuild ? guild : name) {
      anchorX = line->getX() + (onGuild ? guildWidth : nameWidth) / 2;
      anchorY = line->getY();
    }
  }

  // 10. The team head icon over the anchor.
  if (_guiTeamHeadIcon && _guiTeamHeadIcon->isVisible())
    placeWidget(*_guiTeamHeadIcon, anchorX - kTeamIconLeft, anchorY - kTeamIconRise, kTeamIconSide,
                kTeamIconSide, depth);

  // 11. The head tags, raised from the head to the anchor's height in the
  // world. A projection that cannot be inverted places none this frame.
  bool inverted = false, invertible = true;
  Matrix44f inverse;
  for (int32_t slot = 0; slot < kHeadSlotCount; ++slot) {
    if (_abSlotFlagB[slot] == 0 || !invertible) continue;
    auto* tag = dynamic_cast<orvix::geometry::Transform*>(_aSlotRef[slot].get());
    if (tag == nullptr) continue;
    if (!inverted) {
      inverse = projection.viewProjection;
      invertible = projection.height > 0 && inverse.invert();
      inverted = true;
      if (!invertible) continue;
    }
    const Vector3f raised(top.projected.x,
                          top.projected.y + 2.0f * static_cast<float>(hy - anchorY) /
                                                static_cast<float>(projection.height),
                          top.projected.z);
    Vector3f world;
    Matrix44f::TransformPoint(world, inverse, raised);
    Matrix44f lift;
    lift.MakeTranslation(0.0f, world.y - head.y, 0.0f);
    tag->setMatrix(lift.data());
  }
}

}  // namespace client::characters
