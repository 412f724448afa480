#pragma once
// The script class "Item" (default and copy constructors, the record's
// properties, the hole and additional-property accessors, getTimeRemain and
// the table forms read, readEx, write and writeEx) and the function
// "getEquipSlot". The game-logic registration puts these scopes into its
// module statement in its order; registerItemScript registers them alone.
//
// Table forms: the field array (read / write) holds t[1] id, t[2] slot,
// t[3] count, t[4] maximum endurance, t[5] the flags word, then one entry
// per present field of the compact form (the block and the holes as two
// 32-bit words each); the word array (readEx / writeEx) holds t[1] the last
// index, t[2] the compact form's length and from t[3] on its bytes as
// little-endian signed 32-bit words, at most 19 of them.
#include <luabind/scope.hpp>

#include <cstddef>
#include <cstdint>

struct lua_State;

namespace zephrin {

struct Item;

luabind::scope itemScope();
luabind::scope equipSlotScope();
void registerItemScript(lua_State* L);

// The native sides of the table forms.
void itemRead(Item& item, const luabind::object& table);
void itemWrite(const Item& item, const luabind::object& table);
void itemWriteEx(const Item& item, const luabind::object& table, bool relative);
// Item::luaRead: false (the record unchanged) when more than 19 words are
// given; decodes at most the bytes the words filled.
bool itemReadEx(Item& item, const luabind::object& table, bool relative);
// The words of a word array (from t[3] on) decoded with the length t[2].
bool itemDecodeWords(Item& item, const uint32_t* words, size_t count, int32_t length,
                     bool relative);

}  // namespace zephrin
