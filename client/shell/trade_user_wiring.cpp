// The goods' trade user over the local player.
#include "client/shell/trade_user_wiring.h"

#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/data/trade_ui/goods_ui.h"
#include "script/lua_manager.h"

namespace client::shell {

// Answers the goods' questions about the local player, looking the user up on each call and giving
// 0 or an empty object without one. The single adapter behind TradeUser() is registered with the
// goods only while there is a user. FollowTradeUser decides that at the moment it runs, so it has
// to be called again when the user comes or goes.
float LocalTradeUser::shopDiscount() const {
  const client::characters::CClientCharUser* player = user();
  return player != nullptr ? player->getShopDiscount() : 0.0f;
}

uint32_t LocalTradeUser::databaseId() const {
  client::characters::CClientCharUser* player = user();
  return player != nullptr ? player->getDBID() : 0;
}

int32_t LocalTradeUser::reputationRank(uint16_t reputationId) const {
  client::characters::CClientCharUser* player = user();
  return player != nullptr ? player->getReputationRank(reputationId) : 0;
}

luabind::object LocalTradeUser::scriptObject() const {
  client::characters::CClientCharUser* player = user();
  if (player == nullptr) return luabind::object();
  return luabind::object(LuaManager::getInstance()->getCurrentState(), player);
}

luabind::object LocalTradeUser::actorTable() const {
  const client::characters::CClientCharUser* player = user();
  return player != nullptr ? player->_objActor : luabind::object();
}

LocalTradeUser& TradeUser() {
  static LocalTradeUser adapter;
  return adapter;
}

void InstallTradeUser(LocalTradeUser::UserSource source) {
  // The source is set first, because FollowTradeUser asks the adapter for its user.
  TradeUser().setSource(std::move(source));
  FollowTradeUser();
}

void FollowTradeUser() {
  LocalTradeUser& adapter = TradeUser();
  // Null tells the goods that there is no trade user at all, which differs from an adapter that
  // answers 0.
  cvdata::SetTradeUser(adapter.user() != nullptr ? &adapter : nullptr);
}

}  // namespace client::shell
