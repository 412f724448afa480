// Pets offered elsewhere: into the player trade (request 181) and on sale
// in the player's stall (one question for a busy pet, the stall's checks,
// its place and the number box for the price).
#include <string>

#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/messages/inventory_messages.h"

namespace client::dialogs {

// Offers a pet to other dialogs along two paths that treat a busy pet differently. The trade path
// refuses a pet that is in any of the four battle or shown roles, and otherwise sends its index to
// the server. The stall path asks the player about such a pet first, then joins the path of an
// idle one in stallCheckAndPrice, which ends in a price box. LinkPetTradeNeighbours gives the
// trade side callbacks into the pet dialog, so that it can query pets and start an offer.
bool CDlgPet::putPetToTrade(int32_t index) {
  if (index == table_.battle() || index == table_.shown() || index == table_.battleLansquenet() ||
      index == table_.shownLansquenet()) {
    pet_services::ShowHint("TRADE_PET_BUSY", {});
    return false;
  }
  // The index is checked before it is narrowed for the request: a cast to uint8_t would turn -1
  // into 255.
  if (!IsPetIndex(index)) return false;
  cvgame::msg::TradePlayerAddPetRequest request;
  request.petIndex = static_cast<uint8_t>(index);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  pet_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return true;
}

void CDlgPet::putPetOnStall(int32_t index, int32_t place) {
  if (index == table_.battle() || index == table_.shown() || index == table_.battleLansquenet() ||
      index == table_.shownLansquenet()) {
    // A second request while the question is open is dropped, not queued. Either answer clears the
    // flag.
    if (stallQuestionOpen_) return;
    stallQuestionOpen_ = true;
    pet_actions::Ask(pet_actions::Text("STRING_STALL_PET_SHOW"), [index, place](bool ok) {
      // The answer comes later, so the callback holds no dialog pointer and looks the dialog up
      // again. If it is gone, nothing more happens.
      CDlgPet* dialog = CDlgPet::existing();
      if (dialog == nullptr) return;
      dialog->stallQuestionOpen_ = false;
      if (ok) dialog->stallCheckAndPrice(index, place);
    });
    return;
  }
  stallCheckAndPrice(index, place);
}

void CDlgPet::stallCheckAndPrice(int32_t index, int32_t place) {
  if (table_.pet(index) == nullptr) {
    pet_services::ShowHint("STRING_STALL_PET_INFO_ERROR", {});
    return;
  }
  if (pet_actions::Player().stallOpen) {
    pet_services::ShowHint("STRING_STALL_STATE_CANNOT_CHANGE", {});
    return;
  }
  if (table_.stallLocked(index)) {
    pet_services::ShowHint("STRING_STALL_PET_USING", {});
    return;
  }
  // Comes after the checks on the pet and the stall, so a refused pet never reaches the neighbour.
  // The price callback below needs only the index.
  if (!Neighbours().stallPreparePet(index, place)) {
    pet_services::ShowHint("STRING_STALL_FULL", {});
    return;
  }
  pet_actions::AskNumber(
      pet_actions::Text("STRING_STALL_INPUT"), "1", kStallPriceLimit,
      [index](const std::string& price) { Neighbours().stallPetPriceEntered(index, price); });
}

void LinkPetTradeNeighbours(bool link) {
  DialogNeighbours::TradePets& trade = Neighbours().tradePets;
  if (!link) {
    trade.has = nullptr;
    trade.setBusy = nullptr;
    trade.offerSelected = nullptr;
    trade.isListRow = nullptr;
    trade.mobId = nullptr;
    return;
  }
  trade.has = [](uint8_t index) { return CDlgPet::Instance()->table().pet(index) != nullptr; };
  trade.setBusy = [](bool busy) {
    if (busy)
      CDlgPet::Instance()->lockButtons();
    else
      CDlgPet::Instance()->unlockButtons();
  };
  trade.offerSelected = [] {
    CDlgPet* dialog = CDlgPet::Instance();
    dialog->putPetToTrade(dialog->table().selected());
  };
  trade.isListRow = [](orvix::engine::Widget* widget) {
    return CDlgPet::Instance()->listRowOf(widget) >= 0;
  };
  trade.mobId = [](uint8_t index) {
    const ClientPetData* pet = CDlgPet::Instance()->table().pet(index);
    return pet != nullptr ? pet->petData._nMobID : 0;
  };
}

}  // namespace client::dialogs
