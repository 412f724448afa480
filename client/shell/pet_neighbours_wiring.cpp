// The pet page's neighbours in the running client.
#include "client/shell/pet_neighbours_wiring.h"

#include <utility>

#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_skill_dialog.h"
#include "client/dialogs/character/pet_view_services.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_home_item.h"
#include "client/dialogs/items/dlg_home_pet.h"
#include "client/dialogs/items/home_storage_services.h"
#include "client/game/world/keyboard.h"
#include "client/hud/portraits/portrait_user.h"
#include "orvix/engine/gui/widget.h"

namespace client::shell {

namespace {

using client::dialogs::CDlgPet;

// The interface's codes of the two Ctrl keys in the view's key state.
constexpr uint32_t kLeftCtrl = 117;
constexpr uint32_t kRightCtrl = 118;

bool ctrlHeld() {
  const cvgame::core::CKeyboard& keys = cvgame::core::keyboard();
  return keys.keyHeld(kLeftCtrl) || keys.keyHeld(kRightCtrl);
}

// The portrait's pet emblem is its pet button.
void portraitPetButton(bool enabled) {
  client::hud::CDlgPortraitUser* portrait = client::hud::CDlgPortraitUser::existing();
  if (portrait == nullptr) return;
  if (orvix::engine::Widget* button = portrait->petEmblem()) button->setEnable(enabled);
}

// The trade's pet rows that the pet page draws: the lock of an offered
// pet (the page's lock flag, the list redrawn while the pet is listed),
// the page shown and hidden with the trade, and the two tooltips.
void fillTradeDrawing(client::dialogs::DialogNeighbours::TradePets& trade) {
  trade.lock = [](uint8_t index, bool locked) {
    CDlgPet* page = CDlgPet::Instance();
    if (page->table().setStallLock(index, locked) &&
        page->table().positionOf(index) != client::dialogs::kPetNone)
      page->refreshList();
  };
  trade.show = [](bool shown) {
    if (CDlgPet* page = shown ? CDlgPet::Instance() : CDlgPet::existing()) page->Show(shown, true);
  };
  trade.prompt = [](uint8_t index, orvix::engine::SuPrompt& content) {
    CDlgPet* page = CDlgPet::Instance();
    client::characters::ClientPetData* pet = page->table().pet(index);
    return pet != nullptr && page->getPetPrompt(*pet, content, 0);
  };
  // The partner's record is the trade's; the tooltip is built on a copy.
  trade.partnerPrompt = [](const client::characters::ClientPetData& pet,
                           orvix::engine::SuPrompt& content) {
    client::characters::ClientPetData shown = pet;
    return CDlgPet::Instance()->getPetPrompt(shown, content, 0);
  };
}

}  // namespace

bool ClassifyPetDropWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& kind,
                           int32_t& slot) {
  if (CDlgPet* page = CDlgPet::existing())
    return page->classifyDropWidget(widget, cell, kind, slot);
  return client::dialogs::CDlgHomePet::locateCell(widget, cell, kind, slot);
}

void WirePetNeighbours() {
  client::dialogs::FillHomeStorageNeighbours(true);
  client::dialogs::FillPetSkillNeighbours(true);
  client::dialogs::LinkPetTradeNeighbours(true);
  fillTradeDrawing(client::dialogs::Neighbours().tradePets);
  client::dialogs::PetViewServices view;
  view.portraitPetButton = &portraitPetButton;
  client::dialogs::SetPetViewServices(std::move(view));
  client::dialogs::SetHomeStorageServices(
      {.home = {}, .classifyDropWidget = &ClassifyPetDropWidget});
  client::dialogs::PetActionServices actions;
  actions.ctrlHeld = &ctrlHeld;
  client::dialogs::SetPetActionServices(std::move(actions));
}

}  // namespace client::shell
