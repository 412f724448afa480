// The equipment's messages on any bytes, headless: the first byte picks
// the equipment list (303), the integer properties (380) or the string
// properties (381), the rest is the message with its id. Every stored
// record sits at its own position (its slot is its index), each kept
// string property ends within its 31 bytes, and a stored record encoded
// and decoded again is the same. Reads stay within the message under ASan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/dialogs/character/equip_dialog.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "zephrin/item.h"

namespace {

using client::dialogs::CDlgEquip;

void fail(const char* what) {
  std::fprintf(stderr, "equipment invariant broken: %s\n", what);
  std::abort();
}

void checkRecords(CDlgEquip& equip) {
  for (uint32_t index = 0; index < client::dialogs::kEquipRecords; ++index) {
    const zephrin::Item& record = *equip.getEquipItem(static_cast<uint8_t>(index));
    if (record.nID == 0) continue;
    if (record.cSlot != index) fail("a record away from its position");
    zephrin::CompactItem compact{};
    const int32_t length = record.encode(compact, false);
    zephrin::Item again;
    if (again.decode(compact.data(), length, false) != length) fail("a record's encoding");
    if (std::memcmp(&again.nID, &record.nID, offsetof(zephrin::Item, wFlag)) != 0)
      fail("a record decoded again");
  }
}

void checkStrings(CDlgEquip& equip) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(equip.getUserProperty());
  for (size_t at : {client::dialogs::kStringProperty55At, client::dialogs::kStringProperty56At})
    if (std::memchr(bytes + at, 0, 31) == nullptr) fail("a string property without its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    startHeadlessGui();
    client::dialogs::EquipServices quiet;
    quiet.send = [](const uint8_t*, uint32_t) {};
    quiet.showHint = [](const char*) {};
    quiet.userProperty = [](int32_t, int32_t) { return true; };
    quiet.userStringProperty = [](int8_t, const char*) { return true; };
    quiet.refreshActionBars = [] {};
    client::dialogs::SetEquipServices(quiet);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  CDlgEquip* equip = CDlgEquip::Instance();
  const std::vector<uint8_t> message(data + 1, data + size);
  const uint8_t* bytes = message.empty() ? nullptr : message.data();
  const uint32_t length = static_cast<uint32_t>(message.size());
  switch (data[0] % 3) {
    case 0: equip->onA2CEquipList(bytes, length); break;
    case 1: equip->onA2CPropertyInteger(bytes, length); break;
    default: equip->setProperty(bytes, length); break;
  }
  checkRecords(*equip);
  checkStrings(*equip);
  CDlgEquip::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
