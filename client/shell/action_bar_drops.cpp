// The game's answers to the bars' drops and to their layout save: the
// source dialogs that are made (the inventory, the equipment, the skill
// book, the profession dialog, the action grid, the emote book, the pet
// skill panel and the pet page's skill cell) fill
// the dropped entry, the skill book
// hands out its entries, the local player gives the database id.
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_skill_dialog.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/emote_dialog.h"
#include "client/dialogs/social/face_dialog.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/shell/action_bar_wiring.h"

namespace client::shell {

using client::dialogs::CDlgEquip;
using client::dialogs::CDlgItem;
using client::dialogs::CDlgSkill;

bool GameActionBarWorld::acceptDragToSpeedBar(DragSource kind, orvix::engine::Widget* source,
                                              int32_t index, client::hud::ActionBarInfo& target) {
  switch (kind) {
    case DragSource::inventory: {
      const CDlgItem* items = CDlgItem::existing();
      return items != nullptr && items->acceptDragToSpeedBar(source, index, target);
    }
    case DragSource::equipment: {
      CDlgEquip* equipment = CDlgEquip::existing();
      return equipment != nullptr && equipment->acceptDragToSpeedBar(source, target);
    }
    case DragSource::skillBook: {
      CDlgSkill* book = CDlgSkill::existing();
      return book != nullptr && book->acceptDragToSpeedBar(source, target);
    }
    case DragSource::actions: {
      const client::dialogs::CDlgFace* grid = client::dialogs::CDlgFace::existing();
      return grid != nullptr && grid->getDragInfo(source, index, target);
    }
    case DragSource::emotes: {
      const client::dialogs::CDlgEmote* book = client::dialogs::CDlgEmote::existing();
      return book != nullptr && book->getDragInfo(source, target);
    }
    // The pet skill panel's two grids.
    case DragSource::petSkills: {
      const client::dialogs::CDlgPetSkill* panel = client::dialogs::CDlgPetSkill::existing();
      return panel != nullptr && panel->acceptDragToSpeedBar(source, index, target);
    }
    // The pet page's skill cell: the selected pet's entry of the slot.
    case DragSource::pet: {
      client::dialogs::CDlgPet* page = client::dialogs::CDlgPet::existing();
      return page != nullptr && source != nullptr && source == page->skillCell() &&
             page->copySkillEntry(index, target);
    }
    case DragSource::profession: {
      client::dialogs::CDlgProfession* professions = client::dialogs::CDlgProfession::existing();
      return professions != nullptr && professions->getActionBarInfo(source, index, target);
    }
    default: return ActionBarWorld::acceptDragToSpeedBar(kind, source, index, target);
  }
}

bool GameActionBarWorld::skillBookEntry(int32_t index, client::hud::ActionBarInfo& out) {
  CDlgSkill* book = CDlgSkill::existing();
  const client::hud::ActionBarInfo* entry = book != nullptr ? book->getSkill(index) : nullptr;
  if (entry == nullptr) return false;
  out = *entry;
  return true;
}

bool GameActionBarWorld::localDatabaseId(uint32_t& id) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharBase* user = game != nullptr ? game->getUser() : nullptr;
  if (user == nullptr) return false;
  id = user->getDBID();
  return true;
}

}  // namespace client::shell
