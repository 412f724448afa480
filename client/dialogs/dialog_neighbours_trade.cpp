// The pet dialog's side of the player trade: its neutral answers while
// the part is empty.
#include <cstddef>
#include <cstdint>

#include "client/dialogs/dialog_neighbours.h"

namespace client::dialogs {

namespace {
// The part's name, handed to each call below; one shared constant keeps it the same in all of
// them.
constexpr const char* kPart = "tradePets";
}

bool DialogNeighbours::tradePetListed(uint8_t index) {
  return answerOr(false, tradePets.has, kPart, "whether the user's pet list holds a pet (none)",
                  index);
}

// One function serves both ways: tradePetLock(2, true) locks and tradePetLock(2, false) unlocks
// the same pet.
void DialogNeighbours::tradePetLock(uint8_t index, bool locked) {
  run(tradePets.lock, kPart, "an offered pet's lock", index, locked);
}

void DialogNeighbours::tradePetsBusy(bool busy) {
  run(tradePets.setBusy, kPart, "the pet dialog's busy state", busy);
}

void DialogNeighbours::tradePetsShow(bool shown) {
  run(tradePets.show, kPart, "the pet dialog shown with the trade", shown);
}

// No index passes here, so the part itself has to know which pet is selected.
void DialogNeighbours::tradePetOfferSelected() {
  run(tradePets.offerSelected, kPart, "the selected pet offered to the trade");
}

bool DialogNeighbours::tradePetListRow(orvix::engine::Widget* widget) {
  return answerOr(false, tradePets.isListRow, kPart, "a row of the pet list (none)", widget);
}

// 0 means no pet, so it has to be tested before the value is used as a monster type.
int32_t DialogNeighbours::tradePetMobId(uint8_t index) {
  return answerOr<int32_t>(0, tradePets.mobId, kPart, "a user's pet's monster type (none)", index);
}

// filled is asked first and the && stops there on an empty function: the answer is false and
// content stays as the caller passed it.
bool DialogNeighbours::tradePetPrompt(uint8_t index, orvix::engine::SuPrompt& content) {
  return filled(tradePets.prompt, kPart, "a user's pet's tooltip (none)") &&
         tradePets.prompt(index, content);
}

bool DialogNeighbours::tradePartnerPetPrompt(const client::characters::ClientPetData& pet,
                                             orvix::engine::SuPrompt& content) {
  return filled(tradePets.partnerPrompt, kPart, "a partner's pet's tooltip (none)") &&
         tradePets.partnerPrompt(pet, content);
}

// pet is not const here, unlike in tradePartnerPetPrompt, so the part can write into it. While the
// function is empty pet stays unchanged, and the void return does not tell the caller. stream and
// length describe one buffer and go on as given.
void DialogNeighbours::tradePartnerPetInit(client::characters::ClientPetData& pet,
                                           const uint8_t* stream, size_t length) {
  if (filled(tradePets.initPartnerPet, kPart, "a partner's pet's script table (none)"))
    tradePets.initPartnerPet(pet, stream, length);
}

}  // namespace client::dialogs
