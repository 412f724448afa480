// The neighbour table's task script operations, by the quest log's calls.
#include "client/shell/task_script_wiring.h"

#include <cstdint>
#include <limits>

#include "client/dialogs/character/task_scripts.h"
#include "client/dialogs/dialog_neighbours.h"

namespace client::shell {

namespace {
// A kind outside the byte is no kind the calls know.
uint8_t kindByte(int32_t kind) {
  // Without the range test a plain cast would wrap: 256 would become 0 and 261 would become 5,
  // both ordinary kinds. Here -1, 256 and 261 all give 255, and 0 to 255 pass unchanged.
  return kind < 0 || kind > std::numeric_limits<uint8_t>::max()
             ? std::numeric_limits<uint8_t>::max()
             : static_cast<uint8_t>(kind);
}
}  // namespace

// Assigns the three slots of the shared neighbour table. The functions capture nothing, so they
// hold no pointer that could go stale.
void WireTaskScripts() {
  client::dialogs::DialogNeighbours::QuestChecks& checks =
      client::dialogs::Neighbours().questChecks;
  // The byte show counts as true for any value but 0. The item info is accepted and not passed on.
  checks.doCheck = [](uint32_t value, uint8_t show, uint8_t phase, uint8_t userKind,
                      uint8_t targetKind, client::characters::CClientCharBase* target,
                      const zephrin::ItemInfoBase*) {
    return client::dialogs::functionCLuaDoCheck(value, show != 0, phase, userKind, targetKind,
                                                target);
  };
  // The flag keeps its bits in the cast: -1 arrives as 0xFFFFFFFF.
  checks.doExe = [](uint32_t valueY, uint32_t valueX, int32_t flag, uint8_t targetKind,
                    client::characters::CClientCharBase* target, uint8_t slot) {
    client::dialogs::functionCLuaDoExe(valueY, valueX, static_cast<uint32_t>(flag), targetKind,
                                       target, slot);
  };
  // Only the target kind is narrowed, through kindByte; the last argument is dropped.
  checks.skillDoCheck = [](int32_t value, bool show, int32_t side, int32_t hpScope,
                           int32_t targetKind, client::characters::CClientCharBase* target,
                           int32_t) {
    return client::dialogs::functionCLuaSkillDoCheck(
        static_cast<uint32_t>(value), show, static_cast<uint32_t>(side),
        static_cast<uint32_t>(hpScope), kindByte(targetKind), target);
  };
}

}  // namespace client::shell
