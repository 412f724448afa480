#pragma once
// The equipment dialog's stat calculator: bound to one property record
// (the user record, or the display record) and to the 28 equipment
// records, it keeps the extras of the attribute types 26 to 35 that the
// buff bar reports. The derived attributes themselves are the scripts'
// ("EXTRA" values); the calculator holds only what the buffs add.
#include <array>
#include <cstdint>

namespace zephrin {
struct Item;
struct PlayerData;
}  // namespace zephrin

namespace client::dialogs {

class EquipStatCalculator {
 public:
  static constexpr uint8_t kFirstExtraType = 26;
  static constexpr uint8_t kLastExtraType = 35;

  EquipStatCalculator(const zephrin::PlayerData& record, const zephrin::Item* equipment)
      : record_(&record), equipment_(equipment) {}

  static bool isExtraType(uint8_t type) {
    return type >= kFirstExtraType && type <= kLastExtraType;
  }
  // False, nothing stored, for a type outside 26 to 35.
  bool setExtra(uint8_t type, int32_t value);
  // 0 for a type outside 26 to 35.
  int32_t extra(uint8_t type) const;
  // Every extra back to 0.
  void reset() { extras_.fill(0); }

  const zephrin::PlayerData& record() const { return *record_; }
  const zephrin::Item* equipment() const { return equipment_; }

 private:
  const zephrin::PlayerData* record_;
  const zephrin::Item* equipment_;
  std::array<int32_t, kLastExtraType - kFirstExtraType + 1> extras_{};
};

}  // namespace client::dialogs
