#pragma once
// The dialogs' neighbours that are not built yet: one part per such dialog
// (and one for the user character's relation test of an item's target),
// each a set of operations that its owner fills once it exists. The
// dialogs call the neighbours through this one table; an operation whose
// part is empty answers neutrally (0, false, null or nothing) and writes
// one Info line the first time its part is reached,
// "[DialogNeighbours] bank is not there yet: ... does nothing.".
// The VIP value answers 0 while empty, so the inventory's room is 30.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "client/data/absent_part_notes.h"

namespace client::characters {
class CClientCharBase;
}
namespace orvix::engine {
class Widget;
}
namespace zephrin {
struct Item;
struct SkillData;
}  // namespace zephrin

namespace client::dialogs {

class DialogNeighbours {
 public:
  // Where an inventory item dragged onto a widget of the dialog lands: true
  // with the location code and the position when the widget is one of its
  // item grids or page boxes.
  using ItemPlace = std::function<bool(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                                       int32_t& position)>;

  // The buff dialog's VIP records: the value word of the record of a kind
  // (an amount for the room kinds, kind 9 the inventory's extra room; an
  // end time in server seconds for the timed kinds).
  struct Vip {
    std::function<int32_t(uint8_t kind)> value;
  };
  struct Bank {
    std::function<const zephrin::Item*(uint8_t slot)> item;
    std::function<void(uint8_t slot, int32_t time)> setItemTime;
    ItemPlace locate;
  };
  struct Container {
    std::function<void(uint8_t slot)> setContainerItem;
    // Shown, and the inventory slot of the container item it shows (255
    // for none).
    std::function<bool()> shown;
    std::function<uint8_t()> boundSlot;
    ItemPlace locate;
  };
  // The player trade.
  struct Trade {
    std::function<bool()> shown;
    std::function<bool(uint8_t slot)> listsSlot;
    ItemPlace locate;
  };
  struct NpcShop {
    std::function<bool()> shown;
    std::function<void(uint8_t slot)> onItemSold;
    std::function<void()> refreshPrompt;
    std::function<uint32_t(const zephrin::Item& item)> fixPrice;
    // The repair of a position 0..13 of the shown equipment set.
    std::function<void(uint32_t position)> fixEquip;
    ItemPlace locate;
  };
  // The own stall.
  struct Stall {
    std::function<void(uint8_t slot)> forgetSlot;
    ItemPlace locate;
  };
  struct CompositeBox {
    std::function<bool()> shown;
    std::function<void()> resetOperation;
    std::function<void(uint8_t slot)> showSlot;
    ItemPlace locate;
  };
  struct GemRemoval {
    std::function<void(uint8_t slot)> resetAndShowSlot;
    ItemPlace locate;
  };
  struct MailWriting {
    std::function<bool()> shown;
    std::function<void()> refreshAttachmentMoney;
    ItemPlace locate;
  };
  struct Endurance {
    std::function<void()> refresh;
  };
  // The skill book's "%d/%d" item counts.
  struct SkillBookCounts {
    std::function<void()> refresh;
  };
  struct PetSkills {
    std::function<void()> refreshLists;
  };
  struct Manufacture {
    std::function<void()> updateMaterials;
  };
  struct Disenchant {
    std::function<void(uint8_t first, uint8_t second)> updateMaterialAndTool;
  };
  // The skill-teaching and recipe-teaching dialogs, rebuilt when shown.
  struct TeachLists {
    std::function<void()> rebuildShown;
  };
  // The quest log's counting of gained and lost items: the affected task
  // (negative for none), then its check.
  struct QuestCounting {
    std::function<int32_t(uint32_t itemId, int32_t amount)> count;
    std::function<void(int32_t task)> checkTask;
  };

  // The skill book: whether the user may learn a skill's level (hints
  // when show), and the user's skill entry of an index (null for none).
  struct Skill {
    std::function<bool(uint32_t skill, uint32_t level, bool show)> canLearn;
    std::function<zephrin::SkillData*(uint8_t index)> entry;
  };
  // The emote dialog: whether the user may learn an emote (hints when show).
  struct Emote {
    std::function<bool(uint32_t emote, bool show)> checkLearn;
  };
  // The chat input: whether it has the focus, and a link to an item added
  // to it (slot type 0 the equipment, 1 the inventory; its position).
  struct Chat {
    std::function<bool()> haveFocus;
    std::function<void(uint8_t slotType, uint32_t position)> addItemLink;
  };
  // The monster book: whether it already holds a card.
  struct MobBook {
    std::function<bool(uint32_t card)> isKnown;
  };
  // The profession dialog and its table: whether the user has learned a
  // recipe of a profession type, and a profession type's name. (The
  // user's record of a profession is the characters' dialog row.)
  struct Profession {
    std::function<bool(uint16_t type, uint16_t recipe)> isRecipeLearned;
    std::function<std::string(uint16_t type)> name;
  };
  // The user character's relation test: whether an item with the target
  // and relation words of its type may be used on the character.
  struct UserRelation {
    std::function<bool(client::characters::CClientCharBase& target, uint32_t targetWord,
                       uint32_t relationWord)>
        test;
  };

  Vip vip;
  Bank bank;
  Container container;
  Trade trade;
  NpcShop npcShop;
  Stall stall;
  CompositeBox compositeBox;
  GemRemoval gemRemoval;
  MailWriting mailWriting;
  Endurance endurance;
  SkillBookCounts skillBookCounts;
  PetSkills petSkills;
  Manufacture manufacture;
  Disenchant disenchant;
  TeachLists teachLists;
  QuestCounting questCounting;
  Skill skill;
  Emote emote;
  Chat chat;
  MobBook mobBook;
  Profession profession;
  UserRelation userRelation;

  int32_t vipValue(uint8_t kind);
  const zephrin::Item* bankItem(uint8_t slot);
  void setBankItemTime(uint8_t slot, int32_t time);
  void setContainerItem(uint8_t slot);
  bool containerShown();
  uint8_t containerBoundSlot();
  bool tradeShown();
  bool tradeListsSlot(uint8_t slot);
  bool npcShopShown();
  void npcShopItemSold(uint8_t slot);
  void npcShopRefreshPrompt();
  uint32_t npcShopFixPrice(const zephrin::Item& item);
  void stallForgetSlot(uint8_t slot);
  bool compositeBoxShown();
  void compositeBoxResetOperation();
  void compositeBoxShowSlot(uint8_t slot);
  void gemRemovalResetAndShowSlot(uint8_t slot);
  bool mailWritingShown();
  void mailWritingRefreshMoney();
  void refreshEndurance();
  void refreshSkillBookCounts();
  void refreshPetSkills();
  void updateManufactureMaterials();
  void updateDisenchant(uint8_t first, uint8_t second);
  void rebuildTeachLists();
  int32_t countQuestItem(uint32_t itemId, int32_t amount);
  void checkQuestTask(int32_t task);
  // Refused, null, refused, unknown, not learned, "" and refused while
  // empty.
  bool canLearnSkill(uint32_t skillId, uint32_t level, bool show);
  zephrin::SkillData* userSkill(uint8_t index);
  bool checkLearnEmote(uint32_t emoteId, bool show);
  // Not focused; the link is dropped.
  bool chatHasFocus();
  void chatAddItemLink(uint8_t slotType, uint32_t position);
  // Nothing repaired.
  void npcShopFixEquip(uint32_t position);
  bool mobKnown(uint32_t card);
  bool recipeLearned(uint16_t type, uint16_t recipe);
  std::string professionName(uint16_t type);
  bool userRelationTest(client::characters::CClientCharBase& target, uint32_t targetWord,
                        uint32_t relationWord);

  // Asks the item places of the parts (bank, container, trade, NPC shop,
  // stall, composite box, gem removal, mail writing). A dialog not built
  // yet has no widgets, so an empty place is no match and is not noted.
  bool locateItemWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                        int32_t& position) const;

  // Empties every part and forgets which were noted.
  void clear();

 private:
  // Notes an empty part once (the first operation reaching it); true when
  // the operation is filled.
  template <class F>
  bool filled(const F& operation, const char* name, const char* what) {
    if (operation) return true;
    notes_.note(name, what);
    return false;
  }

  cvdata::AbsentPartNotes notes_{"DialogNeighbours"};
};

// The client's one table.
DialogNeighbours& Neighbours();

// Declares each part as the census point "DialogNeighbours.<part>",
// filled while its dialog fills it.
void DeclareNeighbourPoints();

}  // namespace client::dialogs
