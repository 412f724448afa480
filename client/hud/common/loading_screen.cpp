// The loading screen with its tips.
#include "client/hud/common/loading_screen.h"

#include <tinyxml.h>
#include <algorithm>
#include <utility>

#include "client/data/data_files.h"
#include "client/hud/common/res_load_status.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"

namespace client::hud {

using orvix::engine::CDlgMgr;
using orvix::kernel::LogError;

namespace {

// Runs the loading screen from the start of a map load to its end. begin resets the counters and
// sets the picture and a tip, addProgress moves the bar straight to a new target, and update steps
// it towards a target still ahead, as after setFinished raises it to 100. Hiding a shown screen
// leads to end, and so does setFinished when there is no window; end restores the sound, gives up
// the dialog and then runs the completion. The hooks into the rest of the client sit in one shared
// LoadingServices, and each is tested before it is called.
constexpr const char* kBar = "loading.process";
constexpr const char* kText = "loading.text";
constexpr int32_t kBarMaximum = 100;

std::vector<std::string>& tipList() {
  static std::vector<std::string> tips;
  return tips;
}

}  // namespace

void SetLoadingServices(LoadingServices services) { loadingServices() = std::move(services); }

LoadingServices& loadingServices() {
  static LoadingServices services;
  return services;
}

// ---- tips ----

std::vector<std::string> TipsOf(const TiXmlDocument& document) {
  std::vector<std::string> tips;
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) return tips;
  for (const TiXmlElement* tip = root->FirstChildElement("tip"); tip != nullptr;
       tip = tip->NextSiblingElement("tip"))
    if (const char* text = tip->Attribute("str")) tips.emplace_back(text);
  return tips;
}

// The list is read on first need and then kept. An empty result is not remembered as loaded, so
// the next call tries the file again; ClearLoadingTips uses this to force a fresh read.
const std::vector<std::string>& LoadingTips() {
  std::vector<std::string>& tips = tipList();
  if (tips.empty()) {
    static cvdata::FileFailureLog failures;
    TiXmlDocument document;
    cvdata::LoadDataXml("tips.xml", document, failures);
    tips = TipsOf(document);
  }
  return tips;
}

void ClearLoadingTips() { tipList().clear(); }

// ---- the screen ----

namespace {
float& leastSeconds() {
  static float seconds = CLoading::kLeastSeconds;
  return seconds;
}
}  // namespace

void CLoading::SetLeastSeconds(float seconds) { leastSeconds() = seconds; }

float CLoading::LeastSeconds() { return leastSeconds(); }

void CLoading::frameUpdate(float seconds) {
  // update may hide the screen, and end then destroys the dialog while its own method is still
  // running. The scope has to cover the whole call.
  CDlgMgr::BusyScope busy(CDlgMgr::instance());
  if (CLoading* screen = existing(); screen != nullptr && screen->CDlgBase::isShow())
    screen->update(seconds);
}

CLoading::CLoading() = default;

CLoading::~CLoading() = default;

void CLoading::onInitDlg() {
  bar_ = dynamic_cast<orvix::engine::GUI_progressbar*>(findCtrl(kBar));
  // The maximum becomes 100 while the minimum and the value stay, so bar values can be given as
  // percentages.
  if (bar_) bar_->setRange(bar_->getMin(), kBarMaximum, bar_->getValue());
  text_ = findCtrl(kText);
}

void CLoading::setCompletion(std::function<void()> completion) {
  completion_ = std::move(completion);
}

void CLoading::setBarValue(int32_t value) {
  value_ = value;
  if (bar_) bar_->setRange(bar_->getMin(), bar_->getMax(), value);
}

void CLoading::renderIfShown() {
  const LoadingServices& s = loadingServices();
  if (CDlgBase::isShow() && s.renderFrame) s.renderFrame();
}

void CLoading::begin(int32_t mapId) {
  const LoadingServices& s = loadingServices();
  mapId_ = mapId;
  target_ = 0;
  setBarValue(kStartValue);
  elapsed_ = 0.0f;
  stepTime_ = 0.0f;
  stalledTime_ = 0.0f;
  stallReported_ = false;
  finished_ = false;
  const char* picture = s.loadingPicture ? s.loadingPicture(mapId) : nullptr;
  // A loading picture is a window style of the interface's styles.
  if (picture != nullptr && *picture != '\0' && getWindow() != nullptr)
    getWindow()->setStyle(picture);
  if (text_) {
    const std::vector<std::string>& tips = LoadingTips();
    if (tips.empty()) {
      text_->setCaption("");
    } else {
      const uint32_t count = static_cast<uint32_t>(tips.size());
      uint32_t pick = s.random ? s.random(count) : orvix::kernel::Random(count);
      // The random service may return a number outside the list; with 5 tips a pick of 5 or more
      // becomes 4, the last index.
      if (pick >= count) pick = count - 1;
      text_->setCaption(tips[pick].c_str());
    }
  }
  renderIfShown();
}

void CLoading::addProgress(int32_t percent) {
  // Steps alone, negative ones included, keep the target between 0 and kMostBeforeFinished. Only
  // setFinished sets it to 100.
  target_ = std::clamp(target_ + percent, 0, kMostBeforeFinished);
  stalledTime_ = 0.0f;
  setBarValue(target_);
  renderIfShown();
}

void CLoading::setFinished(bool finished) {
  finished_ = finished;
  if (!finished) return;
  target_ = 100;
  // Without a window there is nothing to hide, so Show would not see a change and end would not
  // run from there. ended_ keeps a repeated call from ending the load twice.
  if (getWindow() == nullptr && !ended_) {
    LogError("[CLoading::setFinished] no loading screen (%s): map %d ends at once.\r\n",
             FamilyLayoutPath(row().layout).c_str(), mapId_);
    CDlgMgr::BusyScope busy(CDlgMgr::instance());
    end();
  }
}

// Equal counts mean ready, so nothing requested (0 of 0) counts as ready too.
bool CLoading::resourcesReady() const {
  uint32_t finished = 0, requested = 0;
  DlgResLoadStatus::Instance()->getCounts(finished, requested);
  return finished == requested;
}

void CLoading::update(float seconds) {
  elapsed_ += seconds;
  stepTime_ += seconds;
  if (stepTime_ > kStepSeconds && value_ < target_) {
    const int32_t gap = target_ - value_;
    // With the target at 100 and the bar at 60, the gap of 40 makes it jump to 80; from there it
    // goes by 2 up to 90 and then by 1. Two steps are more than kStepSeconds apart.
    if (gap > 20)
      setBarValue(target_ - 20);
    else if (gap > 10)
      setBarValue(value_ + 2);
    else
      setBarValue(value_ + 1);
    stepTime_ = 0.0f;
  }
  if (!finished_) {
    stalledTime_ += seconds;
    if (stalledTime_ > kStalledSeconds && !stallReported_) {
      stallReported_ = true;
      LogError("[CLoading::update] map %d: no progress for %.0f s, the bar waits at %d%%.\r\n",
               mapId_, static_cast<double>(kStalledSeconds), target_);
    }
    return;
  }
  if (elapsed_ <= leastSeconds()) return;
  // minimumTime_ limits the wait for resources: once more time than that has passed since begin,
  // the screen closes even if some are still loading. A playing cartoon, tested next, holds it
  // without a limit.
  if (elapsed_ <= minimumTime_ && !resourcesReady()) return;
  const LoadingServices& s = loadingServices();
  if (s.cartoonPlaying && s.cartoonPlaying()) return;
  Show(false, false);
}

void CLoading::Show(bool show, bool withSound) {
  const bool wasShown = CDlgBase::isShow();
  CDlgBase::Show(show, withSound);
  const bool nowShown = CDlgBase::isShow();
  // Only a real change of visibility has effects, so hiding a hidden screen does not run end
  // again.
  if (nowShown == wasShown) return;
  LoadingServices& s = loadingServices();
  if (nowShown) {
    if (s.masterVolume && s.setMasterVolume) {
      // The volume is saved only when it can also be set back; muted_ tells end that savedVolume_
      // holds a real value.
      savedVolume_ = s.masterVolume();
      s.setMasterVolume(0.0f);
      muted_ = true;
    }
    if (s.hideWorldMap) s.hideWorldMap();
    return;
  }
  CDlgMgr::BusyScope busy(CDlgMgr::instance());
  end();
}

void CLoading::end() {
  ended_ = true;
  LoadingServices& s = loadingServices();
  if (s.restoreSound)
    s.restoreSound();
  else if (muted_ && s.setMasterVolume)
    s.setMasterVolume(savedVolume_);
  muted_ = false;
  // The completion is taken out of the object first, so it runs at most once and can still be
  // called after the dialog has been given up.
  std::function<void()> completion = std::move(completion_);
  completion_ = nullptr;
  // The screen goes first, so that a load the completion starts gets a
  // new one. The caller's busy scope keeps this object until it returns.
  ReleaseDialogSlot(this);
  CDlgMgr::instance().destroyDialog(this);
  if (completion) completion();
}

}  // namespace client::hud
