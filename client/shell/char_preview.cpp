// The character preview: the figure copied from its source, placed in the
// control's own view, framed while its look settles, turned by the flags.
#include "client/shell/char_preview.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "orvix/engine/camera.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

using orvix::math::Vector3f;

namespace {

constexpr float kTurnSpeed = 3.0f;  // radians per second
// The framing camera's depth range.
constexpr float kNear = 0.01f, kFar = 1000.0f;

// A steady clock never steps back when the system time is changed, so neither does the animation
// time taken from it.
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool wearsCosplay(const PreviewCharacter& character) { return character.cosplayLook() != 0; }

// The local static is built on first use, so a default can be set whatever the order of static
// initialisation.
CCharPreview::Maker& defaultMaker() {
  static CCharPreview::Maker maker;
  return maker;
}

}  // namespace

// An empty clock is replaced here, but an empty maker stays empty until attach, so a default maker
// set after construction still counts.
CCharPreview::CCharPreview(Maker maker, std::function<double()> clock)
    : maker_(std::move(maker)), clock_(clock ? std::move(clock) : &steadySeconds) {}

void CCharPreview::SetDefaultMaker(Maker maker) { defaultMaker() = std::move(maker); }

// The view's group lets go of the figure's node before the figure itself is released.
CCharPreview::~CCharPreview() {
  if (view_ != nullptr)
    if (orvix::engine::Group* root = view_->root()) root->clear();
  preview_.reset();
}

// Both the figure and the source must be set; the callers check. A cosplay look takes the place of
// the own look: cosplay 12 over own 3 gives 12, cosplay 0 gives 3.
void CCharPreview::copyLook() {
  PreviewCharacter& figure = *preview_;
  PreviewCharacter& source = *source_;
  figure.setCharId(source.charId());
  figure.setLook(wearsCosplay(source) ? source.cosplayLook() : source.ownLook(), 1);
  figure.setLookInfo(source.lookInfo());
  // A raw copy of the records, so both arrays must hold at least kPreviewEquipCount items.
  std::memcpy(static_cast<void*>(figure.equipRecords()), source.equipRecords(),
              sizeof(zephrin::Item) * kPreviewEquipCount);
  figure.setEquipShowSet(source.shownSet(), 1, 0, source.charId());
  figure.setDisplayForm(source.displayForm());
}

// The figure is made once and reused by later calls, which only change its source and control. The
// source is kept by pointer and read again by refreshes, so it must outlive its use here. If no
// figure can be made the source stays set, which is why the other methods test the figure too.
void CCharPreview::attach(orvix::engine::NodeContainerV* control, PreviewCharacter* source) {
  if (control == nullptr || source == nullptr) return;
  source_ = source;
  if (!preview_) {
    const Maker& maker = maker_ ? maker_ : defaultMaker();
    preview_ = maker ? maker() : nullptr;
    if (!preview_) {
      orvix::kernel::LogError("[CCharPreview::attach] no figure could be made.\r\n");
      return;
    }
  }
  copyLook();
  control->setOwnCamera(true);
  view_ = control->ownCamera();
  orvix::engine::Widget* widget = control->getWidget();
  control_ = widget;
  const int32_t width = widget != nullptr ? widget->getWidth() : 0;
  const int32_t height = widget != nullptr ? widget->getHeight() : 0;
  // A control without a height keeps a square view rather than an endless one.
  aspect_ = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  if (view_ != nullptr) {
    view_->camera().setLookAt(Vector3f(0, 0, 10), Vector3f(0, 0, 0), Vector3f(0, 1, 0));
    if (orvix::engine::Group* root = view_->root()) {
      // Emptying the group first keeps a repeated attach from showing the node twice.
      root->clear();
      if (orvix::engine::Node* node = preview_->modelNode())
        root->append(orvix::engine::Group::NodeRef(node));
    }
  }
  preview_->setDirection(Vector3f(0, 0, 1));
  preview_->setAction(1, 1);
  refresh();
}

// Cosplay is settled first, 0 taking it off. Then, for a source of type 1, either the equipment is
// copied or, under cosplay, only the look info.
void CCharPreview::refresh() {
  if (source_ == nullptr) return;
  if (preview_) {
    preview_->resetLookState();
    preview_->cosplay(wearsCosplay(*source_) ? source_->cosplayLook() : 0, 1);
    if (source_->charType() == 1) {
      if (!wearsCosplay(*source_)) {
        std::memcpy(static_cast<void*>(preview_->equipRecords()), source_->equipRecords(),
                    sizeof(zephrin::Item) * kPreviewEquipCount);
        preview_->setEquipShowSet(source_->shownSet(), 1, 0, source_->charId());
        preview_->setDisplayForm(source_->displayForm());
      } else {
        preview_->setLookInfo(source_->lookInfo());
      }
    }
  }
  fitPending_ = 1;
}

// Under cosplay nothing is copied, as in refresh. Valid positions run from 0 to kPreviewEquipCount
// - 1.
void CCharPreview::copyEquipPosition(int32_t position) {
  if (!preview_ || source_ == nullptr || wearsCosplay(*source_)) return;
  if (position < 0 || position >= kPreviewEquipCount) return;
  preview_->equipRecords()[position] = source_->equipRecords()[position];
  preview_->refreshEquip(position, 1, source_->charId());
}

// Shows the given set instead of the source's own, and does so under cosplay too. A later refresh
// of an uncosplayed type 1 source returns to the source's set.
void CCharPreview::copyEquipSet(uint8_t set) {
  if (!preview_ || source_ == nullptr) return;
  std::memcpy(static_cast<void*>(preview_->equipRecords()), source_->equipRecords(),
              sizeof(zephrin::Item) * kPreviewEquipCount);
  preview_->setEquipShowSet(set, 1, 0, source_->charId());
}

// The display form is brought up to date on access; the result is null until attach has made a
// figure.
PreviewCharacter* CCharPreview::getPreview() {
  if (preview_ && source_ != nullptr && preview_->displayForm() != source_->displayForm())
    preview_->setDisplayForm(source_->displayForm());
  return preview_.get();
}

void CCharPreview::fit() {
  if (view_ == nullptr) return;
  const float w = preview_->widthValue();
  const float b = preview_->heightValue() * 0.5f;
  // The window keeps the control's aspect and fits whichever of width and height is tighter, with
  // the feet at 0 just above the lower edge. Width 1, height 2 and aspect 1 give -1.2..1.2 by
  // -0.1..2.3; aspect 0.5 makes the width decide, giving -1.2..1.2 by -0.2..4.6.
  const float a = aspect_;
  const std::array<float, 4> window =
      w <= b * a ? std::array{-1.2f * b * a, 1.2f * b * a, -0.1f * b, 2.3f * b}
                 : std::array{-1.2f * w, 1.2f * w, -0.1f * w / a, 2.3f * w / a};
  view_->camera().setOrtho(window[0], window[1], window[2], window[3], kNear, kFar);
  // The control's own view sets its camera from these every frame.
  if (control_ != nullptr) control_->setCameraProjection(false, kNear, kFar, window.data());
}

// Unlike refresh alone, this also copies the id and the look, and it undoes any turning.
void CCharPreview::putSourceLook() {
  if (!preview_ || source_ == nullptr) return;
  copyLook();
  refresh();
  preview_->setDirection(Vector3f(0, 0, 1));
}

void CCharPreview::setOrthoBox(const std::array<float, 6>& box) {
  // From here on update no longer fits the figure, so the caller's box stays.
  ownerFrames_ = true;
  if (view_ != nullptr) view_->camera().setOrtho(box[0], box[1], box[2], box[3], box[4], box[5]);
  // The control's own view sets its camera from these every frame.
  if (control_ != nullptr) control_->setCameraProjection(false, box[4], box[5], box.data());
}

void CCharPreview::lookFrom(const Vector3f& eye, const Vector3f& at) {
  if (view_ != nullptr) view_->camera().setLookAt(eye, at, Vector3f(0, 1, 0));
}

// Rotates about the vertical axis, leaving y alone: a quarter turn of pi/2 takes (0, 0, 1) to (1,
// 0, 0).
void CCharPreview::turnBy(float radians) {
  if (!preview_) return;
  const Vector3f d = preview_->direction();
  const float c = std::cos(radians), s = std::sin(radians);
  preview_->SetDir(Vector3f(d.x * c + d.z * s, d.y, -d.x * s + d.z * c));
}

void CCharPreview::playAction(int32_t action) {
  if (preview_) preview_->setAction(action, 1);
}

void CCharPreview::update(float dt) {
  if (!preview_) return;
  if (ownerFrames_) {
    fitPending_ = 0;
  } else if (fitPending_ != 0) {
    // The size can change while the look does, so the window is fitted anew each frame until the
    // look settles.
    if (preview_->lookChanging())
      fit();
    else
      fitPending_ = 0;
  }
  // With both flags set, left wins: a dt of 0.1 turns by -0.3 radians.
  if (turnLeft_ != 0 || turnRight_ != 0) turnBy(dt * (turnLeft_ != 0 ? -kTurnSpeed : kTurnSpeed));
  preview_->update(dt, 0);
  // The time comes from the clock and not from summed dt, so a gap between updates does not hold
  // the animation back.
  preview_->setAnimationTime(clock_());
}

}  // namespace client::shell
