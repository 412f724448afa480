// "equiplook.xml" read by the equipment look table. Whatever the text, the
// reader answers without crashing and leaves consistent records: every
// record is stored under its own id, a weapon's pack is 0, 1 or 2, a magic
// ball is neither double nor a claw and keeps pack 2, each record keeps a
// copy of an element of its own name, and a failed read keeps nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orvix/engine/character/equip_look.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "look table broken: %s\n", what);
  std::abort();
}

void checkElement(const TiXmlElement& element, const char* name) {
  if (std::strcmp(element.Value(), name) != 0) fail("element of another name");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepKernelLogPrivate();  // the run's log goes to a private folder
  q5Kernel_GetKernelServer()->Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvix::engine::EquipLook table;
  const bool read = table.readText(reinterpret_cast<const char*>(data), size);
  for (const auto& [id, weapon] : table.weapons()) {
    if (weapon.id != id) fail("weapon under another id");
    if (weapon.pack < 0 || weapon.pack > 2) fail("pack out of range");
    if (weapon.magicBall && (weapon.isDouble || weapon.claw || weapon.pack != 2))
      fail("magic ball read further");
    checkElement(weapon.node, "weapon");
  }
  for (const auto& [id, offhand] : table.offhands()) {
    if (offhand.id != id) fail("offhand under another id");
    checkElement(offhand.node, "offhand");
  }
  for (const auto& [id, helm] : table.helms()) {
    if (helm.id != id) fail("helm under another id");
    checkElement(helm.node, "helm");
  }
  for (const auto& [id, shoulder] : table.shoulders()) {
    if (shoulder.id != id) fail("shoulder under another id");
    if (!shoulder.hasLeft && !shoulder.hasRight) fail("shoulder without side");
    if (shoulder.hasRight) checkElement(shoulder.node, "shoulder");
    if (shoulder.hasLeft) checkElement(shoulder.leftNode, "shoulder");
  }
  for (const auto& [id, effect] : table.effects()) {
    if (effect.id != id) fail("effect under another id");
    checkElement(effect.element, "effect");
  }
  if (!read && (!table.weapons().empty() || !table.shoulders().empty() || !table.effects().empty()))
    fail("a failed read kept records");
  return 0;
}
