// The neutral answers of the manufacture and disenchant dialogs for the
// profession dialog while their parts are empty.
#include "client/dialogs/dialog_neighbours.h"

namespace client::dialogs {

uint16_t DialogNeighbours::manufactureProfession() {
  return answerOr(uint16_t{0}, manufacture.profession, "manufacture",
                  "the manufacture dialog's profession (none)");
}
void DialogNeighbours::openManufacture(uint16_t type) {
  run(manufacture.open, "manufacture", "opening the manufacture dialog", type);
}
void DialogNeighbours::closeManufacture() {
  run(manufacture.close, "manufacture", "closing the manufacture dialog");
}
void DialogNeighbours::refreshManufactureProfession() {
  run(manufacture.refreshProfession, "manufacture", "the manufacture dialog's profession header");
}
void DialogNeighbours::updateManufactureRecipes() {
  run(manufacture.updateRecipes, "manufacture", "the manufacture dialog's recipe list");
}
void DialogNeighbours::hideDisenchant() {
  run(disenchant.hide, "disenchant", "hiding the disenchant dialog");
}

}  // namespace client::dialogs
