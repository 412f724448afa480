// The experience bar and the background layer.
#include "client/hud/toolbars/exp_progress.h"

#include <algorithm>
#include <utility>

#include "client/data/mob_db.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::hud {

namespace {

// Shows the player's experience as a bar position and a caption, and passes both on to the vehicle
// bar's callback when one is set. refresh() is the full path: it fixes the bar's maximum, lets
// setExp() fill bar and label, then copies what they now hold.
CDlgExpProgress::VehicleExpBar& vehicleCopy() {
  static CDlgExpProgress::VehicleExpBar copy;
  return copy;
}

// Accepts null, so controls missing from the layout need no test by the caller.
void keepBehind(orvix::engine::Widget* widget) {
  if (widget != nullptr) widget->setCanBeFront(false);
}

}  // namespace

void CDlgExpProgress::setVehicleExpBar(VehicleExpBar copy) { vehicleCopy() = std::move(copy); }

CDlgExpProgress::~CDlgExpProgress() = default;

bool CDlgExpProgress::OnCreate(bool show, bool /*topMost*/) { return create(show); }

bool CDlgExpProgress::create(bool show) { return CreateFromFamilyRow(*this, row(), show, false); }

void CDlgExpProgress::onInitDlg() {
  expProgress_ = dynamic_cast<orvix::engine::GUI_progressbar*>(findCtrl("expbar.progressbar"));
  infoLabel_ = dynamic_cast<orvix::engine::GUI_label*>(findCtrl("expbar.lable.info"));
  keepBehind(getWindow());
  keepBehind(expProgress_.get());
  keepBehind(infoLabel_.get());
  if (expProgress_) expProgress_->setEnable(false);
}

int32_t CDlgExpProgress::ProcessMsg(orvix::engine::GUIEvent* event) {
  CDlgBase::ProcessMsg(event);
  if (event == nullptr || !expProgress_) return 0;
  if (event->type == orvix::engine::kEventMouseEnter && event->widget.get() == expProgress_.get())
    return 2;
  return 0;
}

void CDlgExpProgress::refresh(int32_t level, int32_t experience) {
  // setExp() keeps the maximum it finds but counts the position out of 10000, so the maximum has
  // to be set first.
  if (expProgress_)
    expProgress_->setRange(expProgress_->getMin(), kBarMaximum, expProgress_->getValue());
  setExp(level, experience);
  if (!vehicleCopy()) return;
  // A missing bar is reported as 0 of 0 and a missing label as an empty caption.
  const int32_t maximum = expProgress_ ? expProgress_->getMax() : 0;
  const int32_t position = expProgress_ ? expProgress_->getValue() : 0;
  vehicleCopy()(maximum, position, infoLabel_ ? infoLabel_->getCaption() : std::string());
}

void CDlgExpProgress::setExp(int32_t level, int32_t experience) {
  if (level < 1) level = 1;
  const int64_t needed =
      std::max<int64_t>(1, cvdata::SkillDBClient::instance().getExpInfo(level)._nExp);
  // With 250 of 1000 the ratio is 0.25 and the position 2500. With 1500 of 1000 the bar stops at
  // 10000 but the caption still reads "1500/1000".
  const int32_t current = std::max(0, experience);
  const float ratio = std::min(1.0f, static_cast<float>(current) / static_cast<float>(needed));
  if (expProgress_)
    expProgress_->setRange(expProgress_->getMin(), expProgress_->getMax(),
                           static_cast<int32_t>(ratio * 10000.0f));
  if (infoLabel_)
    infoLabel_->setCaptionString(std::to_string(current) + "/" + std::to_string(needed));
}

void CDlgBackground::onInitDlg() {
  setKeyInput(false);
  if (orvix::engine::Widget* window = findCtrl("background.window")) window->setEnable(false);
}

}  // namespace client::hud
