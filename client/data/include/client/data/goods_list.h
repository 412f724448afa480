#pragma once
// The goods lists of the NPC shops: every list the server has described,
// kept by its list id until the process ends, so that a shop can page
// through it and the goods-list messages can fill it in parts. An entry's
// stock is the count still for sale (-1: not limited) and its slot the
// entry's place in its list (-1 until the server gives it). Main thread
// only.
#include <cstdint>
#include <map>
#include <vector>

#include "client/data/goods.h"

namespace cvdata {

// The entries of one list, addressed from 0.
class GoodsList {
 public:
  int32_t count() const { return static_cast<int32_t>(goods_.size()); }
  // The entry at the index; null below 0 or at the count and beyond.
  ClientGoods* getGoods(int32_t index);
  // Drops entries from the end, or appends default ones (goods id 0, flag
  // 255, stock -1, slot -1); the entries that stay keep their values.
  void resize(uint32_t count);

 private:
  std::vector<ClientGoods> goods_;
};

// The process keeps one store; the game object can be given another
// (tests, fuzz targets) so that the process's stays as it was.
class GoodsListManager {
 public:
  // The one store, made empty on first use.
  static GoodsListManager& instance();
  // The list of the id, an empty one inserted first when there is none.
  // Lists are never removed: the reference stays valid with the store.
  GoodsList& getList(uint32_t listId);
  // Whether a list of the id was ever asked for.
  bool hasList(uint32_t listId) const { return lists_.count(listId) != 0; }

 private:
  std::map<uint32_t, GoodsList> lists_;
};

}  // namespace cvdata
