// The frame-rate hint.
#include "client/hud/common/fps_hint.h"

#include <cstdio>
#include <utility>

#include "client/hud/common/network_delay.h"
#include "orvix/engine/gui/gui_editlog.h"

namespace client::hud {
namespace {

// Rebuilds the hint's text on each update from two function-local statics, filled through the
// class's static setters, and from the NetworkDelay singleton, so values can be stored before the
// dialog exists.
FrameStatisticsRecord& statisticsRecord() {
  static FrameStatisticsRecord record;
  return record;
}

CFpsHit::RateText& rateTextHook() {
  static CFpsHit::RateText rateText;
  return rateText;
}

}  // namespace

void CFpsHit::setFrameStatistics(const FrameStatisticsRecord& statistics) {
  statisticsRecord() = statistics;
}

const FrameStatisticsRecord& CFpsHit::frameStatistics() { return statisticsRecord(); }

void CFpsHit::setRateText(RateText rateText) { rateTextHook() = std::move(rateText); }

void CFpsHit::toggle() {
  CFpsHit* hint = Instance();
  // A dialog just made by Instance() is hidden, so the first toggle shows it.
  hint->Show(!hint->CDlgBase::isShow(), true);
}

CFpsHit::CFpsHit() = default;

CFpsHit::~CFpsHit() = default;

void CFpsHit::onInitDlg() {
  // The cast gives null for a control of another kind, hence the test in update().
  text_ = dynamic_cast<orvix::engine::GUI_editlog*>(findCtrl(kTextControl));
}

std::string CFpsHit::statisticsText() {
  const FrameStatisticsRecord& frame = statisticsRecord();
  NetworkDelay& delay = NetworkDelay::Instance();
  // %d needs an int; a difference below zero survives the trip through uint32_t: 40 - 55 becomes
  // 4294967281, then -15.
  const auto ms = [](uint32_t value) { return static_cast<int>(value); };
  char text[512];
  // The frame rate is cut, not rounded: 59.9 prints as 59.
  std::snprintf(text, sizeof text,
                "FPS=%d,LOG=%d,Update=%d,Cull=%d,SLP=%d\nC2GW2C=%dms,C2SA2C=%dms\n"
                "GW2A2GW=%dms,C2SA2C-GW2A2GW=%dms\nSAFrame = %dms, GWFrame = %dms",
                static_cast<int>(frame.framesPerSecond), ms(frame.logicMs), ms(frame.updateMs),
                ms(frame.cullMs), ms(frame.sleepMs), ms(delay.gatewayDelay()), ms(delay.ping()),
                ms(delay.serverRoundTrip()), ms(delay.ping() - delay.serverRoundTrip()),
                ms(delay.serverFrame()), ms(delay.gatewayFrame()));
  std::string whole = text;
  whole += "\n";
  // Calling an empty std::function would throw, so without a source the text ends at the newline.
  if (const RateText& rate = rateTextHook()) whole += rate();
  return whole;
}

void CFpsHit::update() {
  const std::string text = statisticsText();
  if (text_) text_->setCaption(text.c_str());
}

}  // namespace client::hud
