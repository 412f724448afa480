// The dialog visibility sweep over the registry's slots.
#include "orvix/engine/gui/dialog_sweep.h"

#include <algorithm>

#include "orvix/kernel/logger.h"

namespace orvix::engine {

void hideAllShownDialogs(const SweepRegistry& registry, uint8_t* mask, size_t maskBytes) {
  const size_t slots = registry.slotCount();
  const size_t needed = (slots + 7) / 8;
  if (mask == nullptr) maskBytes = 0;
  if (mask != nullptr) std::fill(mask, mask + std::min(needed, maskBytes), uint8_t{0});
  bool unrecorded = false;
  for (size_t i = 0; i < slots; ++i) {
    SweepDialog* dialog = registry.slotDialog(i);
    if (dialog == nullptr || dialog->keepShown() != 0 || !dialog->isWindowShown()) continue;
    dialog->Show(false, 0);
    if (mask == nullptr) continue;
    if (i / 8 < maskBytes)
      mask[i / 8] = static_cast<uint8_t>(mask[i / 8] | (1u << (i % 8)));
    else
      unrecorded = true;
  }
  if (unrecorded)
    orvix::kernel::LogError(
        "[CDlgSingleton::hideAllShown] a mask of %zu bytes holds %zu of %zu dialog slots: the "
        "dialogs hidden beyond it are not recorded\n",
        maskBytes, maskBytes * 8, slots);
}

}  // namespace orvix::engine
