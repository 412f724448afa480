// The mini-map's events: the clicks on its buttons and its map, the mall's
// request interval, the mail button and the tooltips.
#include <cstdint>
#include <string>

#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/maps/small_map.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "small_map_scripts.h"

namespace client::hud {

namespace {

using orvix::engine::Widget;

// Turns clicks, mouse moves and prompt requests into actions of the mini-map. ProcessMsg passes
// clicks to clickOn, which compares the widget with the bound controls; 0 means the event was not
// taken here. newMailCount_ ties the mail parts together: setNewMailCount stores it with the
// matching style and tooltip, and OnPrompt words its line from it.
const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

}  // namespace
// ---- tooltips ----

bool CDlgSamllMap::tooltipOwnedBy(const Widget* widget) const {
  // A null widget is refused first, so an absent control can't match a prompt that tracks nothing.
  return widget != nullptr && orvix::engine::CDlgPrompt::exists() &&
         orvix::engine::CDlgPrompt::instance()->trackedWidget() == widget;
}

void CDlgSamllMap::OnMouseMove(int32_t x, int32_t y) {
  if (!tooltipOwnedBy(dotMap_.get())) return;
  // x goes in the low 16 bits and y in the high ones: 300 and 40 give 2621740. The mask keeps a
  // negative x from spilling into y.
  const uint32_t word = (static_cast<uint32_t>(x) & 0xFFFFu) | (static_cast<uint32_t>(y) << 16);
  setPromptTarget(dotMap_.get(), static_cast<int32_t>(word), promptData2());
  setPromptDirty(true);
}

// ---- mail ----

void CDlgSamllMap::setMailTooltip(const char* key) {
  if (!newMailButton_) return;
  newMailButton_->setPrompt(text(key));
  // Only a tooltip already open on this button needs redrawing.
  if (tooltipOwnedBy(newMailButton_.get())) setPromptDirty(true);
}

void CDlgSamllMap::setNewMailCount(int32_t count) {
  newMailCount_ = count;
  if (count < 1) {
    // blinkMail does nothing at a count below 1, so a button left on mail_button2 has to be put
    // back here.
    if (newMailButton_) newMailButton_->setStyle("mail_button");
    setMailTooltip("MAILBTN_NO_NEW_MAIL");
    return;
  }
  mailBlinkTime_ = kMailBlink;
  setMailTooltip("MAILBTN_HAVE_NEW_MAIL");
}

void CDlgSamllMap::clearAll() {
  if (dotMap_) dotMap_->removeAllDots();
  newMailCount_ = 0;
  if (newMailButton_) newMailButton_->setStyle("mail_button");
  setMailTooltip("MAILBTN_NO_NEW_MAIL");
}

// ---- events ----

int32_t CDlgSamllMap::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || !event->widget) return 0;
  Widget* widget = event->widget.get();
  if (event->type == orvix::engine::kEventMouseLeave && dotMap_) {
    auto* dot = dynamic_cast<orvix::engine::GUI_dot*>(widget);
    // Dots of other maps are left alone; only one that dotMap_ holds closes the prompt.
    if (dot == nullptr || !dotMap_->containsDot(dot)) return 0;
    orvix::engine::CDlgPrompt::hidePrompt();
    return 2;
  }
  if (event->type == orvix::engine::kEventClick) return clickOn(widget, event->data2);
  return 0;
}

int32_t CDlgSamllMap::clickOn(Widget* widget, uint32_t data2) {
  SmallMapWorld& world = smallMapWorld();
  // ProcessMsg has ruled out a null widget, so a control that was never bound can't match in this
  // chain.
  if (widget == itemMallButton_.get()) {
    clickMall();
  } else if (widget == zoomInButton_.get()) {
    zoomIn();
  } else if (widget == zoomOutButton_.get()) {
    zoomOut();
  } else if (widget == mapButton_.get()) {
    if (world.worldMapShown())
      world.hideWorldMap();
    else
      world.showWorldMap();
  } else if (widget == npcChangeButton_.get()) {
    cycleNPCTypeFilter();
  } else if (widget == shrinkButton_.get()) {
    if (shrinkWindow_) shrinkWindow_->setVisible(!shrinkWindow_->isVisible());
  } else if (widget == dotMap_.get()) {
    // The point is unpacked from the same layout OnMouseMove packs: 2621740 gives x 300 and y 40.
    const float x = static_cast<float>(data2 & 0xFFFFu);
    const float y = static_cast<float>(data2 >> 16);
    int32_t result = 2;
    // The click counts as taken even when walkToMapPoint returns false; only on true does its own
    // result go back.
    return world.walkToMapPoint(x, y, dotMap_.get(), result) ? result : 2;
  } else if (widget == newMailButton_.get()) {
    world.showHint("MAIL_AT_NPC");
  } else if (widget == battlefieldButton_.get()) {
    CallShowFalseBattlefield();
  } else {
    return 0;
  }
  return 2;
}

void CDlgSamllMap::clickMall() {
  SmallMapWorld& world = smallMapWorld();
  const uint32_t now = HudClockMs();
  // Unsigned subtraction survives the clock's wrap: from 4294967000 to 200 is 496 ms. mallAsked_
  // lets the first click through whatever the clock reads. A refused click leaves lastMallTick_
  // alone, so it does not prolong the wait, and closing the mall is held to the same interval as
  // opening it.
  if (mallAsked_ && now - lastMallTick_ < kMallInterval) {
    world.showHint("REQUESTPLAYERINFO_TIME");
    return;
  }
  mallAsked_ = true;
  lastMallTick_ = now;
  if (world.mallShown())
    world.hideMall();
  else
    world.requestMallOpen();
}

bool CDlgSamllMap::OnPrompt(Widget* control, orvix::engine::SuPrompt* content) {
  const bool base = CDlgBase::OnPrompt(control, content);
  if (content == nullptr || control == nullptr) return base;
  if (control == newMailButton_.get()) {
    if (newMailCount_ > 0) {
      std::string line;
      cvdata::FormatChecked(line, 511, text("MAIL_HAVE_NEWMAIL"), {newMailCount_});
      content->addString(line.c_str());
    } else {
      content->addString(text("MAIL_NOT_NEWMAIL"));
    }
    return true;
  }
  auto* dot = dynamic_cast<orvix::engine::GUI_dot*>(control);
  if (dot == nullptr || !dotMap_ || !dotMap_->containsDot(dot)) return base;
  dot->getScreenRect(content->rect);
  // The dot's own text is added only if the base class reported no prompt, while the rectangle is
  // set either way.
  if (!base) content->addWString(dot->getPromptW());
  return true;
}

}  // namespace client::hud
