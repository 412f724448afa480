// The neighbours' pet operations that the pet page calls.
#include <string>

#include "client/dialogs/dialog_neighbours.h"

namespace client::dialogs {

bool DialogNeighbours::stallPreparePet(int32_t petIndex, int32_t place) {
  return answerOr(false, stall.preparePet, "stall", "a place for a pet (none)", petIndex, place);
}

// The price travels as text; turning it into a number is left to the part.
void DialogNeighbours::stallPetPriceEntered(int32_t petIndex, const std::string& price) {
  run(stall.petPriceEntered, "stall", "a pet's price", petIndex, price);
}

// place is a uint8_t, while stallPreparePet takes an int32_t: a place of -1 would arrive here as
// 255.
void DialogNeighbours::stallReturnPetEntry(uint8_t place) {
  run(stall.returnPetEntry, "stall", "a pet goods taken back", place);
}

int32_t DialogNeighbours::compositeBoxMode() {
  return answerOr<int32_t>(0, compositeBox.mode, "compositeBox", "the box's mode (0)");
}

void DialogNeighbours::compositeBoxAddPet(int32_t petIndex, uint8_t place) {
  run(compositeBox.addPet, "compositeBox", "a pet put into the box", petIndex, place);
}

void DialogNeighbours::mailWritingAddPet(int32_t petIndex, int32_t place) {
  run(mailWriting.addPetAttachment, "mailWriting", "a pet attached", petIndex, place);
}

void DialogNeighbours::mailWritingRemovePet(uint8_t place) {
  run(mailWriting.removePetAttachment, "mailWriting", "a pet attachment taken back", place);
}

// The && keeps an empty petsShown from being called; the window then counts as not shown.
bool DialogNeighbours::homePetsShown() {
  return filled(home.petsShown, "home", "the home pet window's shown state") && home.petsShown();
}

// homePetSlotValid is not asked here, so a caller that needs the test makes it before the deposit.
void DialogNeighbours::homeDepositPet(int32_t petIndex, int32_t homeSlot) {
  run(home.depositPet, "home", "a pet deposited", petIndex, homeSlot);
}

void DialogNeighbours::homeMovePet(int32_t from, int32_t to) {
  run(home.movePet, "home", "a home pet moved", from, to);
}

bool DialogNeighbours::homePetSlotValid(int32_t homeSlot) {
  return answerOr(false, home.petSlotValid, "home", "the home's pet slot test (refused)", homeSlot);
}

// Tests locatePet directly instead of through filled or answerOr, so no part name or description
// goes along. On an empty function the answer is false and code and slot keep the caller's values;
// read them only after true.
bool DialogNeighbours::locateHomePetWidget(orvix::engine::Widget* widget, int32_t cell,
                                           uint8_t& code, int32_t& slot) {
  return home.locatePet && home.locatePet(widget, cell, code, slot);
}

}  // namespace client::dialogs
