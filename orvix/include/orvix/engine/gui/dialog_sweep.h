#pragma once
// The dialog visibility sweep: hides every shown dialog of the dialog
// registry at once, except those that must stay on screen, and records in
// a caller's bit mask which slots it hid (bit k of byte j for slot 8j + k)
// so that the caller can show exactly those again. It sees the registry
// and its dialogs through the two small interfaces below, which the
// registry and the single-instance dialog implement.
#include <cstddef>
#include <cstdint>

namespace orvix::engine {

class SweepDialog {
 public:
  virtual ~SweepDialog() = default;
  // Non-zero exempts the dialog from the sweep.
  virtual int32_t keepShown() const = 0;
  // The dialog's window exists and is shown.
  virtual bool isWindowShown() const = 0;
  // The dialog's own show or hide.
  virtual void Show(bool show, int32_t flag) = 0;
};

class SweepRegistry {
 public:
  virtual ~SweepRegistry() = default;
  // Slots, empty ones included.
  virtual size_t slotCount() const = 0;
  // The dialog of the slot; null for an empty one.
  virtual SweepDialog* slotDialog(size_t slot) const = 0;
};

// Hides every shown dialog whose keepShown is 0, in slot order. With a
// mask, its first ceil(N / 8) bytes (no more than maskBytes) are cleared
// first and the slot of each dialog hidden gets its bit. A mask shorter
// than the registry needs is never written past: the dialogs beyond it are
// hidden unrecorded, with an Error line.
void hideAllShownDialogs(const SweepRegistry& registry, uint8_t* mask, size_t maskBytes);

}  // namespace orvix::engine
