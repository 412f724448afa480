// The quick index: the names and classes it answers for, the index
// function, and its install into luabind's metatables.
#include "base/quick_property_index.h"

#include <lua.h>
#include <lua_direct_index.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

namespace client::characters {

namespace {

using luabind::detail::class_rep;
using luabind::detail::object_rep;

constexpr std::size_t kMaxReads = 64;  // one bit per read in a class's mask
constexpr std::size_t kSlotBits = 8;   // 256 name slots, well above kMaxReads
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
constexpr std::size_t kMaxClasses = 32;

bool derivesFrom(const class_rep* rep, const class_rep* base) {
  if (rep == base) return true;
  for (const class_rep* next : rep->bases())
    if (derivesFrom(next, base)) return true;
  return false;
}

// The reads whose names rep's table maps to the base table's property
// entry; names holds the names in read order.
std::uint64_t sharedReads(lua_State* L, const class_rep& rep, const class_rep& base, int names,
                          std::size_t count) {
  const int top = lua_gettop(L);
  base.get_table(L);
  rep.get_table(L);
  std::uint64_t reads = 0;
  for (std::size_t read = 0; read < count; ++read) {
    lua_rawgeti(L, names, static_cast<int>(read) + 1);
    lua_pushvalue(L, -1);
    lua_rawget(L, top + 1);
    lua_insert(L, -2);
    lua_rawget(L, top + 2);
    const bool shared =
        lua_tocfunction(L, -1) == &luabind::detail::property_tag && lua_rawequal(L, -1, -2) != 0;
    if (shared) reads |= std::uint64_t{1} << read;
    lua_settop(L, top + 2);
  }
  lua_settop(L, top);
  return reads;
}

// What the index answers for, in a userdata its closures hold. The names
// are interned strings that the index closure holds too, so a key is one
// of the names exactly when its text is at the address recorded here.
struct QuickIndex {
  struct Slot {
    const char* key = nullptr;
    int read = -1;
  };
  // A class derived from the base (or the base) and the reads whose names
  // its table maps to the base's own property entry.
  struct Class {
    const class_rep* rep = nullptr;
    std::uint64_t reads = 0;
  };

  std::array<Slot, kSlots> slots{};
  std::array<Class, kMaxClasses> classes{};
  std::size_t classCount = 0;
  std::array<void (*)(lua_State*, void*), kMaxReads> push{};
  std::size_t readCount = 0;
  const class_rep* base = nullptr;
  QuickIndexObject object = nullptr;
  lua_CFunction fallback = nullptr;

  static std::size_t slotOf(const char* key) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key) >> 3);
    return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15u >> (64 - kSlotBits));
  }
  void addName(const char* key, int read) {
    std::size_t slot = slotOf(key);
    while (slots[slot].key != nullptr && slots[slot].key != key) slot = (slot + 1) % kSlots;
    slots[slot] = {key, read};
  }
  int readOf(const char* key) const {
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) % kSlots) {
      if (slots[slot].key == key) return slots[slot].read;
      if (slots[slot].key == nullptr) return -1;
    }
  }
  // The class's entry, or null when it has none yet.
  const Class* knownClass(const class_rep* rep) const {
    for (std::size_t i = 0; i < classCount; ++i)
      if (classes[i].rep == rep) return &classes[i];
    return nullptr;
  }
  // The class's entry; a C++ class derived from the base that has none
  // yet gets one at its first read (classes registered after the install
  // included), with names at the given index. Null for the other classes,
  // script classes among them (their assignments are not watched).
  const Class* classOf(lua_State* L, const class_rep* rep, int names) {
    if (const Class* known = knownClass(rep)) return known;
    if (classCount == kMaxClasses || rep->get_class_type() != class_rep::cpp_class ||
        !derivesFrom(rep, base))
      return nullptr;
    classes[classCount] = {rep, sharedReads(L, *rep, *base, names, readCount)};
    return &classes[classCount++];
  }
  // A script assigned the name in the class's table: its reads go to
  // luabind from now on.
  void forget(const class_rep* rep, const char* key) {
    const int read = readOf(key);
    for (std::size_t i = 0; i < classCount && read >= 0; ++i)
      if (classes[i].rep == rep) classes[i].reads &= ~(std::uint64_t{1} << read);
  }
};

// Pushes the value of read key for instance, of objectClass, and returns
// true when the quick read answers for them.
bool pushQuickRead(lua_State* L, const QuickIndex& index, const QuickIndex::Class& objectClass,
                   const object_rep& instance, const char* key) {
  const int read = index.readOf(key);
  if (read < 0 || (objectClass.reads >> read & 1) == 0 || instance.is_const()) return false;
  using luabind::detail::live_actor;
  using luabind::detail::registered_class;
  void* actor = instance.get_instance(registered_class<live_actor>::id).first;
  if (actor == nullptr) return false;
  index.push[static_cast<std::size_t>(read)](L, index.object(static_cast<ActorLua*>(actor)));
  return true;
}

// The instance metatable's index function: the quick read when it
// answers, else luabind's own function on the same arguments.
int quickIndex(lua_State* L) {
  auto* index = static_cast<QuickIndex*>(lua_touserdata(L, lua_upvalueindex(1)));
  // Only luabind's instances have this metatable, as luabind's own index
  // function takes for granted.
  const auto* instance = static_cast<const object_rep*>(lua_touserdata(L, 1));
  const QuickIndex::Class* objectClass =
      instance != nullptr ? index->classOf(L, instance->crep(), lua_upvalueindex(2)) : nullptr;
  if (objectClass != nullptr && lua_type(L, 2) == LUA_TSTRING &&
      pushQuickRead(L, *index, *objectClass, *instance, lua_tolstring(L, 2, nullptr)))
    return 1;
  return index->fallback(L);
}

// The machine's direct reader for quickIndex: the same quick read, with no
// call. A class not seen yet (its entry is made by quickIndex, which needs
// the call's upvalues) and everything the quick read does not answer are
// declined, so the call follows.
int quickDirectRead(lua_State* L, void* upvalue, void* block, const char* key, std::size_t) {
  const auto* index = static_cast<const QuickIndex*>(upvalue);
  const auto* instance = static_cast<const object_rep*>(block);
  const QuickIndex::Class* objectClass = index->knownClass(instance->crep());
  return objectClass != nullptr && pushQuickRead(L, *index, *objectClass, *instance, key) ? 1 : 0;
}

// The class metatable's assignment function: luabind's, after the index
// lets go of a replaced name.
int quickClassAssign(lua_State* L) {
  auto* index = static_cast<QuickIndex*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (lua_type(L, 1) == LUA_TUSERDATA && lua_type(L, 2) == LUA_TSTRING)
    index->forget(static_cast<const class_rep*>(lua_touserdata(L, 1)),
                  lua_tolstring(L, 2, nullptr));
  return class_rep::lua_settable_dispatcher(L);
}

// Pushes a fresh index with the reads' names (and the table that holds
// them, below it).
QuickIndex& pushIndex(lua_State* L, const class_rep& base, std::span<const QuickRead> reads,
                      QuickIndexObject object) {
  lua_createtable(L, static_cast<int>(reads.size()), 0);
  auto* index = new (lua_newuserdata(L, sizeof(QuickIndex))) QuickIndex();
  index->base = &base;
  index->readCount = reads.size();
  index->object = object;
  for (std::size_t read = 0; read < reads.size(); ++read) {
    lua_pushstring(L, reads[read].name);
    index->addName(lua_tolstring(L, -1, nullptr), static_cast<int>(read));
    index->push[read] = reads[read].push;
    lua_rawseti(L, -3, static_cast<int>(read) + 1);
  }
  return *index;
}

// Puts the closure of function with the value at upvalue (and the one at
// second, when not 0) at name in the table at index.
void setClosure(lua_State* L, int table, const char* name, lua_CFunction function, int upvalue,
                int second) {
  lua_pushstring(L, name);
  lua_pushvalue(L, upvalue);
  if (second != 0) lua_pushvalue(L, second);
  lua_pushcclosure(L, function, second != 0 ? 2 : 1);
  lua_rawset(L, table);
}

}  // namespace

bool installQuickIndex(lua_State* L, const std::type_info& type, std::span<const QuickRead> reads,
                       QuickIndexObject object) {
  luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L);
  const class_rep* base = registry->find_class(luabind::type_id(type));
  if (base == nullptr || reads.size() > kMaxReads) return false;
  const int top = lua_gettop(L);
  QuickIndex& index = pushIndex(L, *base, reads, object);
  const int names = top + 1;
  const int data = top + 2;
  // luabind's own index function is the metatable's tag entry as well.
  lua_rawgeti(L, LUA_REGISTRYINDEX, registry->cpp_instance());
  const int instanceMetatable = lua_gettop(L);
  lua_rawgeti(L, instanceMetatable, 1);
  index.fallback = lua_tocfunction(L, -1);
  if (index.fallback == nullptr) {
    lua_settop(L, top);
    return false;
  }
  setClosure(L, instanceMetatable, "__index", &quickIndex, data, names);
  lua_setdirectindex(L, &quickIndex, &quickDirectRead);
  lua_rawgeti(L, LUA_REGISTRYINDEX, registry->cpp_class());
  setClosure(L, lua_gettop(L), "__newindex", &quickClassAssign, data, 0);
  lua_settop(L, top);
  return true;
}

}  // namespace client::characters
