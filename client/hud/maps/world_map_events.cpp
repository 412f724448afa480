// The world map's events: the scripts' first look at each, the dots'
// tooltips, a click on the map that walks the player and a click on the
// NPC tree; and the coordinates under the mouse.
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/world_map.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "world_map_scripts.h"

namespace client::hud {
namespace {

using orvix::engine::GUIEvent;

// Routes the world map's input. ProcessMsg lets the script see each event first, then handles a
// mouse leaving a dot, the close buttons, and clicks on the map or the tree. A map click becomes a
// walk request and a tree click a script call with the NPC id stored for that node. OnMouseMove
// and OnPrompt work with the shared prompt: the first refreshes the coordinates under the mouse,
// the second fills in a dot's text.
constexpr int32_t kConsumed = 2;

bool isCloseButton(const orvix::engine::GUI_window* window, const orvix::engine::Widget* widget) {
  return window != nullptr && window->getCloseButton().get() == widget;
}

}  // namespace

bool CDlgMap::isOwnDot(const orvix::engine::Widget* widget) const {
  if (!dotMap_ || widget == nullptr || widget == dotMap_.get()) return false;
  return dotMap_->containsDot(dynamic_cast<const orvix::engine::GUI_dot*>(widget));
}

int32_t CDlgMap::ProcessMsg(GUIEvent* event) {
  if (event == nullptr) return 0;
  // Only the answer 2 stops the handling here; with any other number the map goes on as if no
  // script had been asked.
  if (CallClickCheck(*event) == kConsumed) return 1;
  orvix::engine::Widget* widget = event->widget.get();
  if (event->type == orvix::engine::kEventMouseLeave && isOwnDot(widget)) {
    orvix::engine::CDlgPrompt::hidePrompt();
    return kConsumed;
  }
  if (event->type != orvix::engine::kEventClick || widget == nullptr) return 0;
  // Both the dialog's own window and the inner map window may carry a close button, and either one
  // closes the whole map.
  if (isCloseButton(getWindow(), widget) || isCloseButton(mapWindow_.get(), widget)) {
    Show(false, true);
    return kConsumed;
  }
  if (widget == dotMap_.get()) return clickOnMap(*event);
  if (widget == npcTree_.get()) return clickOnTree(*event);
  return 0;
}

int32_t CDlgMap::clickOnMap(const GUIEvent& event) {
  MapWorld& world = mapWorld();
  if (world.localPlayer() == nullptr) return 0;
  // data2 packs the point, x in the low 16 bits and y in the high ones: 0x00C80064 is x 100, y
  // 200.
  const float x = static_cast<float>(event.data2 & 0xFFFF);
  const float y = static_cast<float>(event.data2 >> 16);
  return world.moveToMapPoint(x, y, *dotMap_);
}

int32_t CDlgMap::clickOnTree(const GUIEvent& event) {
  if (event.data1 == 0) return 0;
  const auto npc = nodeToNpc_.find(event.data1);
  if (npc != nodeToNpc_.end()) CallMoveToNpcAndContact(npc->second);
  return 0;
}

void CDlgMap::OnMouseMove(int32_t x, int32_t y) {
  // Goes on only while the prompt tracks the dot map itself, so over a dot or another control the
  // coordinates keep their last text.
  if (!dotMap_ || !orvix::engine::CDlgPrompt::exists() ||
      orvix::engine::CDlgPrompt::instance()->trackedWidget() != dotMap_.get())
    return;
  // The same packing that clickOnMap reads: (100, 200) becomes 200 * 65536 + 100 = 13107300. The
  // mask keeps x out of y's half.
  const uint32_t position = (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16);
  setPromptTarget(getPromptWidget(), promptData1(), static_cast<int32_t>(position));
  setPromptDirty(true);
  int32_t localX = x, localY = y;
  dotMap_->screenToClient(&localX, &localY);
  // These start as the screen point, despite their names; screenToWorld converts them in place.
  float worldX = static_cast<float>(position & 0xFFFF);
  float worldZ = static_cast<float>(position >> 16);
  dotMap_->screenToWorld(&worldX, &worldZ);
  if (mouseCoordLabel_) {
    const char* format =
        cvdata::StringRes::instance().getString("MAP_LABEL_MOUSECOORDINATE_CAPTION");
    mouseCoordLabel_->setCaption(
        cvdata::FormatText(format != nullptr ? format : "", {double{worldX}, double{worldZ}})
            .c_str());
  }
  CallMouseMove(localX, localY, worldX, worldZ);
}

bool CDlgMap::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  // The base class answers first; a dot's text is added only when it had nothing to show.
  if (CDlgBase::OnPrompt(control, content)) return true;
  orvix::engine::Widget* dot = getPromptWidget();
  if (content == nullptr || !isOwnDot(dot)) return false;
  dot->getScreenRect(content->rect);
  if (dot->getPromptW().empty()) return false;
  content->AddLineW(dot->getPromptW().c_str());
  return true;
}

}  // namespace client::hud
