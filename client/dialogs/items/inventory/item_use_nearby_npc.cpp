// An item used on a nearby NPC: the first NPC within its contact distance
// that meets the item's conditions and target check takes the use; when
// none does, the condition that got furthest is tested again so that its
// hint is shown.
#include <iterator>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "inventory_message_steps.h"
#include "item_use_steps.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

bool CDlgItem::useOnNearbyNpc(const zephrin::ItemInfoClient& type) {
  // One byte per condition.
  constexpr auto kConditions = static_cast<int32_t>(sizeof(zephrin::ItemInfoBase::useCondition));
  int32_t furthest = 0;
  client::characters::CClientCharBase* furthestNpc = nullptr;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* user = inventory_steps::user();
  if ((type._wNeedTarget & use_steps::kNeedsNpc) != 0 && game != nullptr && user != nullptr) {
    // A copy: a use may change the game's NPCs.
    const auto npcs = game->m_mapNPC;
    for (const auto& [id, character] : npcs) {
      auto* npc = dynamic_cast<client::characters::CClientCharNPC*>(character);
      if (npc == nullptr || !user->withinContactRange(*npc)) continue;
      const UseTarget target{character};
      int32_t failed = -1;
      for (int32_t i = 0; i < kConditions && failed < 0; ++i)
        if (!testCondition(type.useCondition[i], type.useConditionValue[i], 0, kPhaseTarget,
                           kUserPlayer, kTargetNpc, target, nullptr))
          failed = i;
      if (failed < 0) {
        if (!checkItemTarget(kTargetNpc, character, &type)) continue;
        sendUseItemPacket(kTargetNpc, character, kBattlePetIndex, 1);
        return true;
      }
      if (failed > furthest) {
        furthest = failed;
        furthestNpc = character;
      }
    }
  }
  const UseTarget target =
      furthestNpc != nullptr ? UseTarget{furthestNpc} : UseTarget{std::monostate{}};
  testCondition(type.useCondition[furthest], type.useConditionValue[furthest], 1, kPhaseTarget,
                kUserPlayer, furthestNpc != nullptr ? kTargetNpc : kTargetSelf, target, nullptr);
  return false;
}

}  // namespace client::dialogs
