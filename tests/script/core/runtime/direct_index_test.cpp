// Direct reads of userdata fields: a reader registered for a native index
// function answers the machine's reads of a userdata whose __index is a
// closure of that function, and every read it declines (or cannot take)
// is the closure's call with the same result. Each case counts the
// reader's and the function's runs; the fixture audits every count after
// the test, so a slot the reader filled and nobody gave back, or a result
// stored without its count, shows there.
#include <cstring>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "lua_direct_index.h"

namespace orvix::test {
namespace {

enum class Reader {
  kAnswer,              // pushes the field's value
  kDecline,             // pushes nothing, returns 0
  kEmptyAnswer,         // pushes nothing, returns 1
  kDeclineAfterPushes,  // pushes a table and a string, returns 0
  kAnswerOverExtras,    // pushes a table and a string, then the value
  kGrowAndAnswer,       // grows the stack (it moves), then the value
  kGrowAndDecline,      // grows the stack, pushes a table, returns 0
  kRaise,               // raises "reader failed"
};

// The block of the index closure's upvalue: what runs, and how the reader
// behaves.
struct Probe {
  int reads = 0;
  int calls = 0;
  Reader reader = Reader::kAnswer;
};

// The indexed userdata's block.
struct Object {
  double value;
};

int doubleValue(lua_State* L) {
  const auto* object = static_cast<const Object*>(lua_touserdata(L, 1));
  lua_pushnumber(L, object != nullptr ? object->value * 2 : 0);
  return 1;
}

// The fields, the same for the reader and the call: "value", "label",
// "fresh" (a new table holding the value), "double" (a method), nil else.
void pushField(lua_State* L, const Object& object, const char* key) {
  if (std::strcmp(key, "value") == 0) {
    lua_pushnumber(L, object.value);
  } else if (std::strcmp(key, "label") == 0) {
    lua_pushfstring(L, "label %f", object.value);
  } else if (std::strcmp(key, "fresh") == 0) {
    lua_createtable(L, 1, 0);
    lua_pushnumber(L, object.value);
    lua_rawseti(L, -2, 1);
  } else if (std::strcmp(key, "double") == 0) {
    lua_pushcfunction(L, doubleValue);
  } else {
    lua_pushnil(L);
  }
}

int fieldIndex(lua_State* L) {
  auto* probe = static_cast<Probe*>(lua_touserdata(L, lua_upvalueindex(1)));
  probe->calls++;
  const auto* object = static_cast<const Object*>(lua_touserdata(L, 1));
  if (object == nullptr || lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  pushField(L, *object, lua_tostring(L, 2));
  return 1;
}

// An index function the reader is not registered for.
int otherIndex(lua_State* L) {
  static_cast<Probe*>(lua_touserdata(L, lua_upvalueindex(1)))->calls++;
  pushField(L, *static_cast<const Object*>(lua_touserdata(L, 1)), lua_tostring(L, 2));
  return 1;
}

void pushJunk(lua_State* L) {
  lua_createtable(L, 0, 0);
  lua_pushstring(L, "junk left by the reader");
}

int fieldReader(lua_State* L, void* upvalue, void* block, const char* key, size_t keylen) {
  auto* probe = static_cast<Probe*>(upvalue);
  probe->reads++;
  const auto& object = *static_cast<const Object*>(block);
  EXPECT_EQ(std::strlen(key), keylen);
  switch (probe->reader) {
    case Reader::kAnswer: pushField(L, object, key); return 1;
    case Reader::kDecline: return 0;
    case Reader::kEmptyAnswer: return 1;
    case Reader::kDeclineAfterPushes: pushJunk(L); return 0;
    case Reader::kAnswerOverExtras:
      pushJunk(L);
      pushField(L, object, key);
      return 1;
    case Reader::kGrowAndAnswer:
      lua_checkstack(L, 5000);
      pushField(L, object, key);
      return 1;
    case Reader::kGrowAndDecline:
      lua_checkstack(L, 5000);
      lua_createtable(L, 0, 0);
      return 0;
    case Reader::kRaise: return luaL_error(L, "reader failed");
  }
  return 0;
}

// newobj(v): a userdata of the reader's function; newother(v): one whose
// index function has no reader; fieldmeta(): the first's metatable.
int newObject(lua_State* L) {
  new (lua_newuserdata(L, sizeof(Object))) Object{luaL_checknumber(L, 1)};
  lua_getfield(L, LUA_REGISTRYINDEX,
               lua_toboolean(L, lua_upvalueindex(1)) ? "test.other" : "test.fields");
  lua_setmetatable(L, -2);
  return 1;
}

int fieldMeta(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, "test.fields");
  return 1;
}

// getfield(o, k) and gettable(o, k): the interface's reads from native code,
// which also report that the stack rose by exactly the one value.
int getField(lua_State* L) {
  const int top = lua_gettop(L);
  lua_getfield(L, 1, lua_tostring(L, 2));
  if (lua_gettop(L) != top + 1)
    return luaL_error(L, "getfield left %d values", lua_gettop(L) - top);
  return 1;
}

int getTable(lua_State* L) {
  const int top = lua_gettop(L);
  lua_pushvalue(L, 2);
  lua_gettable(L, 1);
  if (lua_gettop(L) != top + 1)
    return luaL_error(L, "gettable left %d values", lua_gettop(L) - top);
  return 1;
}

// audit(): the reference audit in the middle of a script (a value the
// reader left above the top shows there), as its number of problems.
int auditNow(lua_State* L) {
  const std::vector<std::string> problems = AuditReferences(L);
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
  lua_pushinteger(L, static_cast<lua_Integer>(problems.size()));
  return 1;
}

class DirectIndex : public ScriptCore {
 protected:
  void SetUp() override {
    ScriptCore::SetUp();
    probe = new (lua_newuserdata(L, sizeof(Probe))) Probe();
    const char* names[] = {"test.fields", "test.other"};
    const lua_CFunction functions[] = {fieldIndex, otherIndex};
    for (int i = 0; i < 2; ++i) {
      lua_createtable(L, 0, 1);
      lua_pushvalue(L, 1);
      lua_pushcclosure(L, functions[i], 1);
      lua_setfield(L, -2, "__index");
      lua_setfield(L, LUA_REGISTRYINDEX, names[i]);
      lua_pushboolean(L, i);
      lua_pushcclosure(L, newObject, 1);
      lua_setglobal(L, i == 0 ? "newobj" : "newother");
    }
    lua_settop(L, 0);
    lua_register(L, "fieldmeta", fieldMeta);
    lua_register(L, "getfield", getField);
    lua_register(L, "gettable", getTable);
    lua_register(L, "audit", auditNow);
    lua_setdirectindex(L, fieldIndex, fieldReader);
  }

  // Runs script under the reader and returns its one result as text.
  std::string result(Reader reader, const char* script) {
    *probe = Probe{};
    probe->reader = reader;
    EXPECT_EQ(luaL_loadbuffer(L, script, std::strlen(script), "=test"), 0) << lua_tostring(L, -1);
    EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    std::string text = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "(no text)";
    lua_settop(L, 0);
    return text;
  }

  Probe* probe = nullptr;
};

struct ReadCase {
  const char* what;
  Reader reader;
  const char* script;
  const char* expected;
  int reads;
  int calls;
};

const ReadCase kReadCases[] = {
    {"the reader answers a number", Reader::kAnswer, "return newobj(7).value", "7", 1, 0},
    {"the reader answers a string", Reader::kAnswer, "return newobj(2).label", "label 2", 1, 0},
    {"a key in a register", Reader::kAnswer, "local k = 'value' return newobj(3)[k]", "3", 1, 0},
    {"a method through self", Reader::kAnswer, "return newobj(2):double()", "4", 1, 0},
    {"an unknown field reads nil", Reader::kAnswer, "return tostring(newobj(1).nothing)", "nil", 1,
     0},
    {"a fresh table is held by the result alone", Reader::kAnswer,
     "local o = newobj(5) local b = live() local t = o.fresh local held = live() - b "
     "local v = t[1] t = nil return v .. ' ' .. held .. ' ' .. (live() - b)",
     "5 1 0", 1, 0},
    {"the result replaces the object it was read from", Reader::kAnswer,
     "local o = newobj(6) o = o.value return o", "6", 1, 0},
    {"a declined read is the call", Reader::kDecline, "return newobj(7).value", "7", 1, 1},
    {"an answer without a value is the call", Reader::kEmptyAnswer, "return newobj(7).label",
     "label 7", 1, 1},
    {"what a declining reader pushed is given back", Reader::kDeclineAfterPushes,
     "local o = newobj(3) local b = live() local v = o.value "
     "return v .. ' ' .. (live() - b) .. ' ' .. audit()",
     "3 0 0", 1, 1},
    {"the topmost value answers, the others are given back", Reader::kAnswerOverExtras,
     "local o = newobj(4) local b = live() local v = o.value "
     "return v .. ' ' .. (live() - b) .. ' ' .. audit()",
     "4 0 0", 1, 0},
    {"a reader that moves the stack answers", Reader::kGrowAndAnswer,
     "return coroutine.wrap(function() local o = newobj(8) return o.value end)()", "8", 1, 0},
    {"a reader that moves the stack and declines is the call", Reader::kGrowAndDecline,
     "return coroutine.wrap(function() local k, o = 'value', newobj(9) local v = o[k] "
     "return v .. ' ' .. audit() end)()",
     "9 0", 1, 1},
    // luaL_error names the position one level out: the reader has no frame
    {"the reader's error reaches pcall", Reader::kRaise,
     "local ok, e = pcall(function() return newobj(1).value end) return tostring(ok) .. ' ' .. e",
     "false reader failed", 1, 0},
    {"a read inside pcall", Reader::kAnswer,
     "local ok, v = pcall(function() return newobj(4).value end) return tostring(ok) .. ' ' .. v",
     "true 4", 1, 0},
    {"reads inside a coroutine, across a yield", Reader::kAnswer,
     "local co = coroutine.wrap(function(o) coroutine.yield(o.value) return o.label end) "
     "local o = newobj(3) return co(o) .. ' ' .. co()",
     "3 label 3", 2, 0},
    {"a number key is the call", Reader::kAnswer, "return tostring(newobj(1)[1])", "nil", 0, 1},
    {"a table with that __index is the call", Reader::kAnswer,
     "return tostring(setmetatable({}, fieldmeta()).value)", "nil", 0, 1},
    {"another index function is its call", Reader::kAnswer, "return newother(5).value", "5", 0, 1},
    {"a call hook sees the call", Reader::kAnswer,
     "debug.sethook(function() end, 'c') local v = newobj(6).value debug.sethook() return v", "6",
     0, 1},
    {"a return hook sees the call", Reader::kAnswer,
     "debug.sethook(function() end, 'r') local v = newobj(6).value debug.sethook() return v", "6",
     0, 1},
    {"a count hook leaves the reader", Reader::kAnswer,
     "debug.sethook(function() end, '', 1000) local v = newobj(6).value debug.sethook() return v",
     "6", 1, 0},
};

TEST_F(DirectIndex, ReadsGiveTheCallsResultsAndCounts) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(result(c.reader, c.script), c.expected);
    EXPECT_EQ(probe->reads, c.reads);
    EXPECT_EQ(probe->calls, c.calls);
    EXPECT_EQ(lua_gettop(L), 0);
  }
}

// Reads from native code store the result at the stack's top (getfield)
// or over the key (gettable): the reader's own slots start right there.
TEST_F(DirectIndex, InterfaceReadsRiseTheStackByTheResult) {
  const Reader readers[] = {Reader::kAnswer,           Reader::kDecline,
                            Reader::kEmptyAnswer,      Reader::kDeclineAfterPushes,
                            Reader::kAnswerOverExtras, Reader::kGrowAndAnswer,
                            Reader::kGrowAndDecline};
  for (Reader reader : readers) {
    SCOPED_TRACE(static_cast<int>(reader));
    EXPECT_EQ(
        result(reader,
               "local o = newobj(2) local b = live() "
               "local r = {getfield(o, 'value'), gettable(o, 'label'), getfield(o, 'fresh')[1]} "
               "return table.concat(r, ',') .. ' ' .. (live() - b)"),
        "2,label 2,2 1");
    EXPECT_EQ(probe->reads, 3);
  }
}

// Many reads in one frame leave nothing behind (each declined read's
// junk is given back before the next).
TEST_F(DirectIndex, RepeatedReadsKeepTheCounts) {
  for (Reader reader : {Reader::kAnswer, Reader::kDeclineAfterPushes, Reader::kAnswerOverExtras}) {
    SCOPED_TRACE(static_cast<int>(reader));
    EXPECT_EQ(result(reader,
                     "local o, s, b = newobj(1), 0, live() "
                     "for i = 1, 5000 do s = s + o.value + #o.label + o.fresh[1] end "
                     "return s .. ' ' .. (live() - b)"),
              "45000 0");
    EXPECT_EQ(probe->reads, 15000);
  }
}

TEST_F(DirectIndex, WithoutAReaderEveryReadIsTheCall) {
  struct Registration {
    const char* what;
    lua_CFunction function;
    lua_DirectReader reader;
  };
  const Registration registrations[] = {
      {"no reader", fieldIndex, nullptr},
      {"a reader of another function", otherIndex, fieldReader},
  };
  for (const Registration& r : registrations) {
    SCOPED_TRACE(r.what);
    lua_setdirectindex(L, r.function, r.reader);
    EXPECT_EQ(result(Reader::kAnswer, "return newobj(7).value .. ' ' .. newobj(1).label"),
              "7 label 1");
    EXPECT_EQ(probe->reads, 0);
    EXPECT_EQ(probe->calls, 2);
  }
}

}  // namespace
}  // namespace orvix::test
