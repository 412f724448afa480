// The goods lists of the NPC shops and their store.
#include "client/data/goods_list.h"

namespace cvdata {

ClientGoods* GoodsList::getGoods(int32_t index) {
  if (index < 0 || index >= count()) return nullptr;
  return &goods_[static_cast<size_t>(index)];
}

void GoodsList::resize(uint32_t count) { goods_.resize(count); }

GoodsListManager& GoodsListManager::instance() {
  static GoodsListManager store;
  return store;
}

GoodsList& GoodsListManager::getList(uint32_t listId) {
  // One search serves both outcomes: the place found is either the list itself or the hint for
  // inserting it. Asking for an unknown id therefore leaves a new, empty list in the store.
  auto place = lists_.lower_bound(listId);
  if (place != lists_.end() && place->first == listId) return place->second;
  return lists_.emplace_hint(place, listId, GoodsList{})->second;
}

}  // namespace cvdata
