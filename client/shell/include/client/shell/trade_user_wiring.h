#pragma once
// The goods' trade user (cvdata::SetTradeUser): the character whose money,
// discount, reputation and script values the shop's conditions and prices
// are checked against, which is the local player. The adapter asks its
// source for the player on every question, so it never answers for a
// player that has gone: without one it answers the neutral values (no
// discount, database id 0, rank 0, nil script values). Main thread only.
#include <cstdint>
#include <functional>

#include "client/data/goods.h"

namespace client::characters {
class CClientCharUser;
}

namespace client::shell {

class LocalTradeUser : public cvdata::TradeCharacter {
 public:
  using UserSource = std::function<client::characters::CClientCharUser*()>;
  explicit LocalTradeUser(UserSource source = nullptr) : source_(std::move(source)) {}
  void setSource(UserSource source) { source_ = std::move(source); }
  // The player the adapter answers for now, or null.
  client::characters::CClientCharUser* user() const { return source_ ? source_() : nullptr; }

  float shopDiscount() const override;
  uint32_t databaseId() const override;
  int32_t reputationRank(uint16_t reputationId) const override;
  // The player as its script value, and its actor table ("_Actor").
  luabind::object scriptObject() const override;
  luabind::object actorTable() const override;

 private:
  UserSource source_;
};

// The process's adapter takes its player from the source (null: none),
// and the trade user follows at once.
void InstallTradeUser(LocalTradeUser::UserSource source);
// The goods' trade user is the adapter while its source gives a player,
// and none otherwise. Called on the world entry, on every game pass and
// at the world's reset.
void FollowTradeUser();
// The process's adapter.
LocalTradeUser& TradeUser();

}  // namespace client::shell
