// The glass-ball trade window: showing it with the inventory, the NPC
// contact ended when it hides, its clicks, and the inventory's hand-over
// that it leaves as it is.
#include "client/dialogs/items/glassball_trade.h"

#include "client/characters/client_char_user.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

DlgTradeGlassball::~DlgTradeGlassball() = default;

bool DlgTradeGlassball::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void DlgTradeGlassball::onInitDlg() {
  cell_ = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl(kGoodsCell));
}

void DlgTradeGlassball::Show(bool show, bool withSound) {
  if (!show) {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    if (game != nullptr && !game->npcSwitching())
      if (client::characters::CClientCharUser* user = game->getUser()) user->npcContactOver();
  }
  CDlgItem* items = show ? CDlgItem::Instance() : CDlgItem::existing();
  if (items != nullptr) items->Show(show, withSound);
  CDlgBase::Show(show, withSound);
}

int32_t DlgTradeGlassball::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  const orvix::engine::Widget* control = event->widget.get();
  if (control == nullptr) return 0;
  if (event->type == orvix::engine::kEventClick) {
    const orvix::engine::GUI_window* window = getWindow();
    if (window == nullptr || control != window->getCloseButton().get()) return 0;
    Show(false, true);
    return 2;
  }
  if (event->type == orvix::engine::kEventRightClick && control == cell_.get()) return 2;
  return 0;
}

void DlgTradeGlassball::hide() {
  if (DlgTradeGlassball* window = existing()) window->Show(false, true);
}

void DlgTradeGlassball::takeItem(uint8_t, uint8_t, int32_t) {
  // The trader keeps no list of its own: the item stays where it is.
}

}  // namespace client::dialogs
