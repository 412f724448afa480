// The pet changes that the game passes on to the pet table: a property of
// a pet, its new name and the shown index.
#include <limits>

#include "client/dialogs/character/pet_message_handlers.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {
namespace {

using orvix::kernel::LogError;

// Applies pet changes to the pet table and then has the port redraw what depends on them.
// setProperty picks the field by these numbers, stores the value in the packed record or as a
// script attribute, and reports the property as shown; a few properties need a further refresh of
// the list or action bar. A rename also selects the pet and scrolls to it. For pets of other
// players only the faith value is passed on, without touching the table.
enum PetProperty : int32_t {
  kAddPoint = 15,
  kStr = 16,
  kVit = 17,
  kAgi = 18,
  kSta = 19,
  kInt = 20,
  kLevel = 21,
  kExp = 22,
  kHp = 23,
  kMp = 24,
  kMaxHp = 25,
  kMaxMp = 26,
  kFaith = 34,
};

template <typename Field>
Field narrow(int64_t value) {
  // Keeps the low bits without a range check: as uint16_t, 65536 becomes 0 and -1 becomes 65535.
  // Limits have to be applied before the call.
  return static_cast<Field>(value);
}

}  // namespace

void PetMessageHandlers::setProperty(const cvgame::msg::Mpid& player, int32_t index, int32_t type,
                                     int64_t value) {
  const bool local = port_.isLocalPlayer(player);
  if (!local) {
    if (type == kFaith) port_.otherPlayerPetFaith(player, narrow<uint16_t>(value));
    return;
  }
  ClientPetData* pet = table_.pet(index);
  if (pet == nullptr) {
    LogError("[CDlgPet::setProperty]: pet index(%d) not find! nType(%d), nValue(%d)\r\n", index,
             type, static_cast<int32_t>(value));
    return;
  }
  zephrin::PetData& record = pet->petData;
  switch (type) {
    case kAddPoint: {
      const int64_t old = record._wAddPoint;
      // One new point is taken as ordinary and gives no hint. Going from 3 to 4 stays silent,
      // while 3 to 6 reports 2 extra points. The old value has to be read before the store below.
      if (value >= 0 && value <= std::numeric_limits<uint16_t>::max() && value > old + 1)
        port_.showHint("PET_GET_EXTRA_POINT", {std::to_string(value - old - 1)});
      record._wAddPoint = narrow<uint16_t>(value);
      break;
    }
    case kStr:
      record._wStr = narrow<uint16_t>(value);
      port_.clearAttribute(index, "_nStr");
      break;
    case kVit: record._wVit = narrow<uint16_t>(value); break;
    case kAgi:
      record._wAgi = narrow<uint16_t>(value);
      port_.clearAttribute(index, "_nAgi");
      break;
    case kSta:
      record._wSta = narrow<uint16_t>(value);
      port_.clearAttribute(index, "_nSta");
      break;
    case kInt:
      record._wInt = narrow<uint16_t>(value);
      port_.clearAttribute(index, "_nInt");
      break;
    case kLevel: {
      // Compared with the stored level before it is overwritten, so an equal or lower level brings
      // no hint.
      if (value > record._cLevel && !port_.levelHintSuppressed())
        port_.showHint("PET_LEVEL_UP", {std::to_string(value)});
      record._cLevel = narrow<uint8_t>(value);
      pet->setAttribute("EXTRA", "_nLevel", record._cLevel);
      port_.propertyShown(index, type);
      port_.refreshList();
      // Level and faith report the property themselves and then refresh the list, so they return
      // instead of reaching the shared call after the switch.
      return;
    }
    case kExp: {
      // The ceiling follows the level now in the record, so a new level has to be stored before
      // the experience that belongs to it. With a ceiling of 1000, a value of 1200 is logged and
      // stored as 1000.
      const int64_t ceiling = port_.expCeiling(record._cLevel, record._nMobID);
      if (value > ceiling) {
        LogError("[CDlgPet::setProperty]Exp is bigger than max exp\r\n");
        value = ceiling;
      }
      record._nExp = narrow<int32_t>(value);
      break;
    }
    // Health is kept at 1 or more: both 0 and -5 are stored as 1.
    case kHp: record._nHP = narrow<int32_t>(value < 1 ? 1 : value); break;
    case kMp:
      record._nMP = narrow<int32_t>(value);
      port_.refreshActionBar();
      break;
    // The two maxima are kept as script attributes in the EXTRA group, not in the record.
    case kMaxHp: pet->setAttribute("EXTRA", "_nHPMax", static_cast<double>(value)); break;
    case kMaxMp: pet->setAttribute("EXTRA", "_nMPMax", static_cast<double>(value)); break;
    case kFaith:
      setPetFaith(index, narrow<uint16_t>(value));
      port_.propertyShown(index, type);
      port_.refreshList();
      return;
    // An unknown property changes nothing and is not reported as shown.
    default: return;
  }
  port_.propertyShown(index, type);
}

int32_t PetMessageHandlers::onNameChange(int32_t index, const std::string& name) {
  if (!IsPetIndex(index)) {
    LogError("[CDlgPet::OnA2CPetNameChange]: !checkPetIndex(cIndexInternal)\r\n");
    return -1;
  }
  ClientPetData* pet = table_.pet(index);
  if (pet == nullptr) {
    LogError("[CDlgPet::OnA2CPetNameChange]: _Pet[cIndexInternal].empty() == true\r\n");
    return -1;
  }
  cvgame::msg::setFieldText(pet->petData.name, sizeof pet->petData.name, name);
  table_.setSelected(index);
  table_.scrollTo(table_.positionOf(index));
  port_.selectPet(index, true);
  port_.refreshList();
  return 0;
}

void PetMessageHandlers::setShownIndex(int32_t index, bool lansquenet) {
  table_.setShownIndex(index, lansquenet);
  port_.refreshButtons();
  port_.refreshQuestMarks();
}

}  // namespace client::dialogs
