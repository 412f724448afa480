#pragma once
// The dialog registry's slots of the client's dialog classes, allocated in
// one pass in a fixed order for every class, whether its dialog exists in
// this build or not: slot numbers never depend on what is built.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace client::shell {

inline constexpr size_t kDialogSlotCount = 95;

// The classes in their allocation order.
extern const std::array<std::string_view, kDialogSlotCount> kDialogSlotClasses;

struct DialogSlots {
  std::array<uint32_t, kDialogSlotCount> slots{};

  // Allocates one registry slot per class, in order.
  void allocate();
  // The slot of the class; false for a name that is not in the table.
  bool slotOf(std::string_view dialogClass, uint32_t& slot) const;
};

}  // namespace client::shell
