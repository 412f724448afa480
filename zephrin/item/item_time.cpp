// Item time against the server clock. Times are signed seconds whose sign
// survives every conversion; the arithmetic wraps as 32-bit two's
// complement.
#include "zephrin/item_time.h"
#include "zephrin/item.h"
#include "zephrin/server_clock.h"

namespace zephrin {

// Keeps an item's time in one of two forms: the server-clock second at which it ends or, while
// bFreeze is set, the seconds still left. setFreeze converts between the forms by moving the
// magnitude of nTime by now, and getTimeRemain and updateExpiry read nTime according to bFreeze.
// The overloads without an argument pass in getServerTime().
uint32_t timeMagnitude(int32_t time) {
  return time < 0 ? 0u - static_cast<uint32_t>(time) : static_cast<uint32_t>(time);
}

int32_t timePlus(int32_t time, uint32_t seconds) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + seconds);
}

int32_t timeMinus(int32_t time, uint32_t seconds) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) - seconds);
}

void Item::setFreeze(bool frozen) { setFreeze(frozen, getServerTime()); }

void Item::setFreeze(bool frozen, uint32_t now) {
  // A second freeze in a row would subtract the clock twice, so a repeated state changes nothing.
  if (bFreeze == frozen) return;
  bFreeze = frozen;
  // With nTime 1000, freezing at 400 leaves 600, and unfreezing at 900 gives 1500. With -1000 the
  // steps are -600 and -1500.
  if (frozen)
    nTime = nTime > 0 ? timeMinus(nTime, now) : timePlus(nTime, now);
  else
    nTime = nTime > 0 ? timePlus(nTime, now) : timeMinus(nTime, now);
}

void Item::unfreeze() { unfreeze(getServerTime()); }

void Item::unfreeze(uint32_t now) {
  if (bFreeze) setFreeze(false, now);
}

uint32_t Item::getTimeRemain() const { return getTimeRemain(getServerTime()); }

uint32_t Item::getTimeRemain(uint32_t now) const {
  if (now == 0 || nTime == 0) return 0;
  const uint32_t magnitude = timeMagnitude(nTime);
  if (bFreeze) return magnitude;
  // An end exactly at now gives the largest value, which keeps 0 for no time or no clock.
  if (magnitude == now) return 0xFFFFFFFFu;
  return magnitude - now;
}

bool Item::updateExpiry() { return updateExpiry(getServerTime()); }

bool Item::updateExpiry(uint32_t now) {
  // True means nothing was cleared, which includes an empty, frozen or untimed item and a zero
  // clock. A magnitude of 1000 expires once now is 1000.
  if (nID == 0 || bFreeze || nTime == 0 || now == 0 || timeMagnitude(nTime) > now) return true;
  nID = 0;
  wCountOrEndure = 0;
  return false;
}

}  // namespace zephrin
