// The NPC shops' goods lists and their opening, the NPC discount and the
// skill and recipe teachers' lists.
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/goods_list.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

namespace {

using client::characters::CClientCharNPC;
using client::characters::STATE_DIALOGNPC;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// A shop of this type is answered with a log line and is not opened by onA2CNPCGoodsListNormal.
constexpr uint32_t kGlassBallTrader = 17;
constexpr uint32_t kRecipeTeacher = 22;
// Mode 0 lets the NPC's type decide about the repair buttons and mode 2 forces them; any other
// mode opens without them.
constexpr uint8_t kOpenByType = 0;
constexpr uint8_t kOpenWithRepair = 2;

// Whether the shop opens with its repair buttons: -1 for a type that open
// mode 0 does not know.
int repairButtons(uint8_t openMode, uint32_t npcType) {
  if (openMode == kOpenWithRepair) return 1;
  if (openMode != kOpenByType) return 0;
  if (npcType == 12 || npcType == 14) return 0;
  if (npcType == 13 || npcType == 15) return 1;
  // Reached in mode 0 by a type that is not one of the four traders. The caller must test for it
  // before using the result as yes or no, since -1 is not zero.
  return -1;
}

}  // namespace

cvdata::GoodsListManager& CGame::goodsLists() const {
  // A list manager set in the services takes the place of the shared one. The handlers here go
  // through this method, so they all work on the same lists.
  return services_.goodsLists != nullptr ? *services_.goodsLists
                                         : cvdata::GoodsListManager::instance();
}

// Fills one part of a list whose size onA2CNPCGoodsListNormal has set. Entries are written in
// place and the list does not grow here, so the size has to arrive first.
int CGame::OnA2CNPCGoodsList(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NpcGoodsList part;
  if (cvgame::msg::decode(message, length, part) < 0) {
    LogError("[CGame::OnA2CNPCGoodsList] message size<%d> error!\r\n", static_cast<int>(length));
    return -1;
  }
  cvdata::GoodsList& list = goodsLists().getList(part.listId);
  for (size_t i = 0; i < part.goods.size(); ++i) {
    // Goods are numbered from the part's first index: a part with first 20 and three goods fills
    // entries 20, 21 and 22.
    const int32_t index = part.first + static_cast<int32_t>(i);
    cvdata::ClientGoods* entry = list.getGoods(index);
    // An index outside the list is logged and skipped, and the rest of the part is still used.
    if (entry == nullptr) {
      LogError("[CGame::OnA2CNPCGoodsList] list<%d> goods count less than server goods count!\r\n",
               static_cast<int>(part.listId));
      continue;
    }
    entry->setGoodsData(part.goods[i].data());
    entry->setSlot(index);
  }
  for (const auto& stock : part.stock) {
    // A stock index counts from the start of the list, not from the part's first entry. Stock
    // follows the goods, so an entry filled by this same message gets its stock last.
    cvdata::ClientGoods* entry = list.getGoods(stock.index);
    if (entry == nullptr) {
      LogError("[CGame::OnA2CNPCGoodsList] list<%d> slot<%d> not found!\r\n",
               static_cast<int>(part.listId), static_cast<int>(stock.index));
      continue;
    }
    entry->setStock(stock.value);
  }
  GameDialogPort& port = dialogPort();
  // Redraws only if the open shop shows this very list; parts for other lists are stored silently.
  if (port.shopShown() && port.shopListId() == part.listId) port.refreshShopPage();
  return 0;
}

// Sizes the list, sets the discount and opens the shop, either the virtual one or that of the NPC
// in contact. Returns -1 for a bad message or trade type and 1 when the NPC is not in view or not
// the user's contact.
int CGame::onA2CNPCGoodsListNormal(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::NpcGoodsListNormal shop;
  if (cvgame::msg::decode(message, length, shop) < 0) {
    LogInfo("[CGame::onA2CNPCGoodsListNormal] message size error!\r\n");
    return -1;
  }
  // The list and the discount change before the NPC is looked for, as the
  // server expects; a shop that then does not open leaves them so.
  goodsLists().getList(shop.listId).resize(shop.goodsCount);
  if (m_pUser != nullptr) m_pUser->setShopDiscount(shop.discount);
  GameDialogPort& port = dialogPort();
  // A shown shop on the list draws it again at its new size, so that none
  // of its entries stays on goods the list no longer has.
  if (port.shopShown() && port.shopListId() == shop.listId) port.refreshShopPage();
  // The virtual shop has no NPC in the world, so it is handled before the lookup, which would fail
  // for it. The contact is begun here because no click on an NPC did so.
  if (shop.npc == cvgame::msg::kVirtualNpc) {
    if (m_pUser != nullptr) m_pUser->beginNPCContact(toMpid(shop.npc), STATE_DIALOGNPC);
    port.setTitle(notices().text("VIP_SHOP"));
    port.setShopFlag(shop.shopFlag);
    port.setShopListId(shop.listId);
    port.showShopToFront(shop.openMode);
    return 0;
  }
  auto* npc = dynamic_cast<CClientCharNPC*>(LookupNPC(toMpid(shop.npc)));
  // A late answer, for an NPC the user has already left, must not open a shop.
  if (npc == nullptr || m_pUser == nullptr || !m_pUser->isContactNPC(npc->MPID)) return 1;
  if (npc->getNPCType() == kGlassBallTrader) {
    LogInfo("[CGame::onA2CNPCGoodsListNormal] need rewrite TRADE_GLASSBALL_DLG for new trade!\r\n");
    return 0;
  }
  // Title, flag and list id are in place before the shop opens, so that it comes up on the right
  // list.
  port.setTitle(npc->Name);
  port.setShopFlag(shop.shopFlag);
  port.setShopListId(shop.listId);
  const int repair = repairButtons(shop.openMode, npc->getNPCType());
  // Must be tested ahead of the choice below, where -1 would count as a shop with repair.
  if (repair < 0) {
    LogInfo("[CGame::onA2CNPCGoodsListNormal] invalid npc trade type!\r\n");
    return -1;
  }
  if (repair != 0)
    port.openShopWithRepair();
  else
    port.openShopWithoutRepair();
  return 0;
}

int CGame::OnA2CNPCDiscount(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NpcDiscount discount;
  if (cvgame::msg::decode(message, length, discount) < 0) return -1;
  auto* npc = dynamic_cast<CClientCharNPC*>(LookupNPC(toMpid(discount.npc)));
  if (npc == nullptr) return -1;
  // Kept on the NPC itself, whereas the discount of a goods list goes to the user.
  npc->_fDiscount = discount.discount;
  return 0;
}

namespace {

// The teacher of a list: the NPC in contact, in view; its discount set.
template <typename List>
CClientCharNPC* teacherOf(CGame& game, const List& list) {
  // A template because the skill and recipe messages are separate types; it needs just their npc
  // and discount members. Null covers an NPC not in view, no user, and an NPC the user is not in
  // contact with, and in those cases no discount is changed.
  auto* npc = dynamic_cast<CClientCharNPC*>(game.LookupNPC(toMpid(list.npc)));
  CClientCharUser* user = game.getUser();
  if (npc == nullptr || user == nullptr || !user->isContactNPC(npc->MPID)) return nullptr;
  npc->_fDiscount = list.discount;
  return npc;
}

}  // namespace

int CGame::OnA2CNPCTeachSkillsList(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::NpcTeachSkills list;
  if (cvgame::msg::decode(message, length, list) < 0) return -1;
  // Called for its check and for the discount it sets; the NPC itself is not needed here.
  if (teacherOf(*this, list) == nullptr) return -1;
  dialogPort().setTeachSkills(list.entries);
  return 0;
}

int CGame::OnA2CNPCTeachRecipesList(orvix::netio::NetInfo*, const uint8_t* message,
                                    uint32_t length) {
  cvgame::msg::NpcTeachRecipes list;
  if (cvgame::msg::decode(message, length, list) < 0) return -1;
  CClientCharNPC* npc = teacherOf(*this, list);
  if (npc == nullptr) return -1;
  // Unlike the skill list, recipes are taken from one NPC type only. teacherOf has run by now, so
  // a refused list has already changed the NPC's discount.
  if (npc->getNPCType() != kRecipeTeacher) {
    LogError(
        "[CGame::OnA2CNPCTeachRecipesList]: 非技能导师获得GMA2C_NPC_TeachRecipesList数据包！\r\n");
    return -1;
  }
  dialogPort().setTeachRecipes(list.entries);
  return 0;
}

void CGame::refreshTradeDlg() {
  GameDialogPort& port = dialogPort();
  // The shop is created before it is asked for its state. A shop still waiting for a page is left
  // alone, and OnA2CNPCGoodsList redraws it when goods of its list come in.
  port.createShop();
  if (port.shopShown() && !port.shopWaitingPage()) port.refreshShopPage();
}

}  // namespace cvgame::world
