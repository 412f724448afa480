#include "script_names.h"

#include <lauxlib.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "address_slot.h"
#include "script/lua_manager.h"

namespace cvdata {
namespace {

// Names are the code's own, a few dozen; past this many parts the rest
// are pushed as text each time.
constexpr size_t kMostParts = 4096;

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// A name's parts: part numbers first .. first + count - 1.
struct Parts {
  size_t first = 0;
  size_t count = 0;
};

// A name seen at one address, found again without hashing its text; the
// text is still compared, as a caller may reuse a buffer for other names.
// Two names share each pair of places (the latest first), so that two
// addresses that fall on the same place do not push each other out.
struct RecentName {
  const char* address = nullptr;
  const std::string* text = nullptr;
  const Parts* parts = nullptr;
};
constexpr unsigned kRecentBits = 8;
constexpr size_t kRecentNames = size_t{2} << kRecentBits;

struct Names {
  std::unordered_map<std::string, Parts, TextHash, std::equal_to<>> byText;
  RecentName recent[kRecentNames];
  std::vector<std::string> texts;  // by part number
  // The registry references of the parts' strings in the main state that
  // made them (LUA_NOREF: not made yet). The main state stays open for the
  // whole run; its threads share its registry.
  std::vector<int> refs;
  lua_State* owner = nullptr;
};

Names& names() {
  static Names all;
  return all;
}

// The parts of dotted, split at every "." (empty parts included); null
// when the cache is full.
const Parts* partsOf(Names& all, const char* dotted) {
  RecentName* pair = &all.recent[2 * AddressSlot(dotted, kRecentBits)];
  for (int way = 0; way < 2; ++way)
    if (pair[way].address == dotted && std::strcmp(pair[way].text->c_str(), dotted) == 0)
      return pair[way].parts;
  pair[1] = pair[0];
  RecentName& recent = pair[0];
  const std::string_view text(dotted);
  if (const auto found = all.byText.find(text); found != all.byText.end()) {
    recent = {dotted, &found->first, &found->second};
    return &found->second;
  }
  if (all.texts.size() >= kMostParts) return nullptr;
  Parts parts{all.texts.size(), 0};
  for (size_t start = 0;;) {
    const size_t dot = text.find('.', start);
    all.texts.emplace_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    all.refs.push_back(LUA_NOREF);
    ++parts.count;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  const auto made = all.byText.emplace(std::string(text), parts).first;
  recent = {dotted, &made->first, &made->second};
  return &made->second;
}

// Pushes the string of part n, made in the registry on first use.
void pushPart(lua_State* L, Names& all, size_t n) {
  if (all.refs[n] == LUA_NOREF) {
    lua_pushlstring(L, all.texts[n].data(), all.texts[n].size());
    all.refs[n] = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, all.refs[n]);
}

// The walk over the parts' texts, for a name the cache does not hold or a
// state that is not the manager's.
bool pushByText(lua_State* L, const char* dotted) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  for (const char* at = dotted;;) {
    const char* dot = std::strchr(at, '.');
    if (!lua_istable(L, -1)) return false;
    lua_pushlstring(L, at, dot != nullptr ? static_cast<size_t>(dot - at) : std::strlen(at));
    lua_rawget(L, -2);
    if (dot == nullptr) return true;
    at = dot + 1;
  }
}

// True when L may use the kept strings: the manager's main state or its
// current state (a thread of the main state), whose registry they are in.
bool keptStringsServe(lua_State* L, Names& all) {
  // The manager is one object for the whole run.
  static const LuaManager* const manager = LuaManager::getInstance();
  lua_State* main = manager->getMainState();
  if (main == nullptr || (L != main && L != manager->getCurrentState())) return false;
  if (all.owner != main) {
    // A new main state: its registry holds none of the strings yet.
    all.refs.assign(all.refs.size(), LUA_NOREF);
    all.owner = main;
  }
  return true;
}

}  // namespace

bool PushDottedValue(lua_State* L, const char* dotted) {
  if (dotted == nullptr) dotted = "";
  Names& all = names();
  if (!keptStringsServe(L, all)) return pushByText(L, dotted);
  const Parts* parts = partsOf(all, dotted);
  if (parts == nullptr) return pushByText(L, dotted);
  // The first part straight from the globals, which are always a table.
  pushPart(L, all, parts->first);
  lua_rawget(L, LUA_GLOBALSINDEX);
  for (size_t i = 1; i < parts->count; ++i) {
    if (!lua_istable(L, -1)) return false;
    pushPart(L, all, parts->first + i);
    lua_rawget(L, -2);
  }
  return true;
}

void PushNamedField(lua_State* L, int index, const char* name) {
  Names& all = names();
  const Parts* parts = name != nullptr && keptStringsServe(L, all) ? partsOf(all, name) : nullptr;
  if (parts == nullptr || parts->count != 1) {
    lua_getfield(L, index, name);
    return;
  }
  // The key goes on top: an index counted from the top moves down by one.
  const int table = index < 0 && index > LUA_REGISTRYINDEX ? index - 1 : index;
  pushPart(L, all, parts->first);
  lua_gettable(L, table);
}

}  // namespace cvdata
