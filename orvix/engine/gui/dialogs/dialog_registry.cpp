// The dialog registry of single-instance dialogs and the period timer.
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_slot.h"
#include "orvix/engine/gui/gui_services.h"

namespace orvix::engine {
namespace {

// One entry per dialog class that took a slot; plain pointers.
std::vector<CDlgSingleton*>& registry() {
  static std::vector<CDlgSingleton*> dialogs;
  return dialogs;
}

}  // namespace

uint32_t* CDlgSingleton::allocRegistrySlot(uint32_t* slot) {
  registry().push_back(nullptr);
  if (slot != nullptr) *slot = static_cast<uint32_t>(registry().size() - 1);
  return slot;
}

CDlgSingleton* CDlgSingleton::slotDialog(uint32_t slot) {
  const auto& dialogs = registry();
  return slot < dialogs.size() ? dialogs[slot] : nullptr;
}

size_t CDlgSingleton::registrySize() { return registry().size(); }

void CDlgSingleton::storeInSlot(uint32_t slot, CDlgSingleton* dialog) {
  auto& dialogs = registry();
  if (slot >= dialogs.size()) return;
  dialogs[slot] = dialog;
  dialog->registryIndex_ = slot;
}

void ReleaseDialogSlot(CDlgSingleton* dialog) {
  if (dialog == nullptr) return;
  auto& dialogs = registry();
  const uint32_t slot = dialog->registryIndex();
  if (slot < dialogs.size() && dialogs[slot] == dialog) dialogs[slot] = nullptr;
}

CDlgSingleton::~CDlgSingleton() {
  auto& dialogs = registry();
  if (registryIndex_ < dialogs.size() && dialogs[registryIndex_] == this)
    dialogs[registryIndex_] = nullptr;
}

void IntervalTimer::start(uint32_t period, uint32_t startTick) {
  period_ = period;
  lastTick_ = startTick != 0 ? startTick : GuiTickMs();
  started_ = true;
}

bool IntervalTimer::check(uint32_t tick) {
  const uint32_t now = tick != 0 ? tick : GuiTickMs();
  if (now - lastTick_ > period_) {
    lastTick_ = now;
    return true;
  }
  return false;
}

}  // namespace orvix::engine
