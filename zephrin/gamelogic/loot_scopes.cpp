// Loot entries, their holders and the maps scripts iterate over.
#include <luabind/iterator_policy.hpp>
#include <luabind/luabind.hpp>

#include "common/packed_field.h"
#include "gamelogic/function_scopes.h"
#include "zephrin/game_logic_records.h"

namespace zephrin::gamelogic {
namespace {

using L = LootInfo;

// Sets both priority fields in one script call. The priority keeps its low 8 bits: 256 is stored
// as 0 and -1 as 255.
void setPriority(LootInfo& loot, int priority, uint32_t value) {
  loot.cPriority = static_cast<uint8_t>(priority);
  loot.nPriorityValue = value;
}

// return_stl_iterator needs an object with begin and end. Returning the map by reference lets the
// loop run over the live map without a copy, so erasing the current entry during a loop would
// invalidate the iterator.
template <class Map>
Map& entries(Map& map) {
  return map;
}
// Narrows size_t to the fixed 32-bit type handed to scripts.
template <class Map>
uint32_t entryCount(const Map& map) {
  return static_cast<uint32_t>(map.size());
}

// "<name>_iter", the pair of a key and its value, and "<name>", the map.
template <class Value>
luabind::scope mapScopes(const char* pairName, const char* mapName) {
  using Pair = std::pair<const int32_t, Value>;
  using Map = std::map<int32_t, Value>;
  // Iteration yields the map's own value type, a pair with a const key, so that pair has to be a
  // registered class before a script can read first and second.
  return luabind::class_<Pair>(pairName)
             .def(luabind::constructor<int32_t, const Value&>())
             .def_readonly("first", &Pair::first)
             .def_readonly("second", &Pair::second),
         luabind::class_<Map>(mapName)
             .property("iter", &entries<Map>, luabind::return_stl_iterator)
             .def("size", &entryCount<Map>);
}

}  // namespace

luabind::scope lootScopes() {
  using luabind::class_;
  // Properties given just a getter are read-only for scripts; the two priority fields also have
  // setters. LootInfo and HolderInfo are registered here because they are the second member of the
  // pairs in the maps below.
  return class_<LootInfo>("LootInfo")
             .property("cPriority", ZEPHRIN_GET(L, cPriority), ZEPHRIN_SET(L, cPriority))
             .property("nPriorityValue", ZEPHRIN_GET(L, nPriorityValue),
                       ZEPHRIN_SET(L, nPriorityValue))
             .property("_Count", ZEPHRIN_GET(L, _Count))
             .property("_SN", ZEPHRIN_GET(L, _SN))
             .property("_ID", ZEPHRIN_GET(L, _ID))
             .def_readonly("_Item", &LootInfo::_Item)
             .def("setPriority", &setPriority),
         class_<HolderInfo>("HolderInfo")
             .def_readwrite("nDBID", &HolderInfo::nDBID)
             .def_readwrite("bHaveRight", &HolderInfo::bHaveRight),
         mapScopes<HolderInfo>("mapHolders_iter", "mapHolders"),
         mapScopes<LootInfo>("mapLoots_iter", "mapLoots");
}

}  // namespace zephrin::gamelogic
