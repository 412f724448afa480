// The front end of the script core: what compiling a chunk leaves behind
// (prototype counts, constants, names kept alive), the reserved words, and
// the compile errors with their stock texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lfunc.h"
#include "llex.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "lua.h"
#include "lualib.h"

namespace {

// Compiles small Lua chunks and inspects the result through the core's internal structures, or
// compares the error text, or runs the function. Each test gets a fresh state with the standard
// libraries, closed afterwards. A successful compile leaves the function on the stack, and that
// function keeps its prototype alive, so a test pops it only when it has finished with the
// returned pointer. A failed compile leaves the stack level and keeps just a copy of the message.
class FrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    lua_pushthread(L);  // the main thread holds a count of its own
    // Storing the thread in the registry also pops it, so tests start with an empty stack.
    lua_setfield(L, LUA_REGISTRYINDEX, "test.mainthread");
    luaL_openlibs(L);
  }
  void TearDown() override { lua_close(L); }

  // Compiles text; on success the function is on the top and its prototype
  // returned, on failure the message is kept and null returned.
  Proto* compile(const std::string& text, const char* name = "=test") {
    if (luaL_loadbuffer(L, text.data(), text.size(), name) != 0) {
      // The message is copied before the pop, since the pop may free the Lua string. A name
      // starting with '=' is used as it stands, so "=test" gives messages starting "test:1:".
      error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return nullptr;
    }
    return clvalue(L->top - 1)->l.p;
  }

  std::string compileError(const std::string& text, const char* name = "=test") {
    // Cleared so that a text which compiles against expectation cannot return the message of an
    // earlier failure.
    error.clear();
    EXPECT_EQ(compile(text, name), nullptr) << text;
    return error;
  }

  lua_State* L = nullptr;
  // Written only by a failed compile; a successful one leaves the previous message in place.
  std::string error;
};

TEST_F(FrontEnd, LoadedChunkHoldsOneCountOnEachPrototype) {
  Proto* main = compile("local function f() return 1 end return f");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->ref, 1);  // the closure's
  ASSERT_EQ(main->sizep, 1);
  EXPECT_EQ(main->p[0]->ref, 1);  // the main prototype's entry
  // Compared as a whole value, so any additional vararg bit on the main chunk would fail.
  EXPECT_EQ(main->is_vararg, VARARG_ISVARARG);
}

TEST_F(FrontEnd, DroppingTheChunkFreesPrototypesTablesAndStringsAtOnce) {
  global_State* g = G(L);
  // With the collector stopped, only falling reference counts can free anything, which is what "at
  // once" means here. The baselines must be taken before the compile.
  lua_gc(L, LUA_GCSTOP, 0);
  int tables = g->ntables;
  int protos = g->nprotos;
  lu_int32 strings = g->strt.nuse;
  // The names are unlikely ones on purpose: a string already interned by the libraries would not
  // raise the string count and so would prove nothing.
  ASSERT_NE(compile("local uniqueLocalName = 'uniqueConstantText' "
                    "return function(a) return a .. uniqueLocalName end"),
            nullptr);
  EXPECT_EQ(g->ntables, tables) << "the constant-index tables are freed when each function closes";
  // Two prototypes: the main chunk and the function it returns.
  EXPECT_EQ(g->nprotos, protos + 2);
  lua_pop(L, 1);
  EXPECT_EQ(g->nprotos, protos);
  EXPECT_EQ(g->strt.nuse, strings) << "names, constants and the chunk name go with the prototypes";
}

TEST_F(FrontEnd, LocalNamesUpvalueNamesAndConstantsStayAliveThroughThePrototype) {
  Proto* main = compile(
      "local onlyALocalName = 1 "
      "local function g() return onlyALocalName end "
      "return 'constantString'");
  ASSERT_NE(main, nullptr);
  // The two locals are onlyALocalName and g, in order of declaration, hence index 0 below.
  ASSERT_GE(main->sizelocvars, 2);
  EXPECT_STREQ(getstr(main->locvars[0].varname), "onlyALocalName");
  EXPECT_GE(main->locvars[0].varname->tsv.ref, 1);
  ASSERT_EQ(main->p[0]->sizeupvalues, 1);
  EXPECT_STREQ(getstr(main->p[0]->upvalues[0]), "onlyALocalName");
  // Equal short strings are one interned object, so the main function's record and g's upvalue
  // name add to the same count.
  EXPECT_GE(main->locvars[0].varname->tsv.ref, 2)
      << "the local record and the upvalue name both count";
  bool found = false;
  for (int i = 0; i < main->sizek; ++i)
    if (ttisstring(&main->k[i]) && std::strcmp(svalue(&main->k[i]), "constantString") == 0) {
      found = true;
      // Exactly one, because nothing but this constant slot holds the string.
      EXPECT_EQ(rawtsvalue(&main->k[i])->tsv.ref, 1);
    }
  EXPECT_TRUE(found);
  EXPECT_STREQ(getstr(main->source), "=test");
}

TEST_F(FrontEnd, RepeatedConstantsAreStoredOnce) {
  struct Case {
    const char* text;
    // Expected size of the constant table. The third text uses 'x', 1, 1, 'x' and needs 2 entries;
    // the last needs 3, for "k", "j" and a single true, as names of locals are not constants.
    int constants;
  } cases[] = {
      {"local a, b = 'same', 'same'", 1},
      {"local a, b, c = 1, 1, 1", 1},
      {"local a, b = 'x', 1 local c, d = 1, 'x'", 2},
      {"x = 1 x = 2", 3},  // the global name once, two numbers
      {"local t = {} t.k = true t.j = true", 3},
  };
  for (const Case& c : cases) {
    Proto* main = compile(c.text);
    ASSERT_NE(main, nullptr) << c.text;
    EXPECT_EQ(main->sizek, c.constants) << c.text;
    lua_pop(L, 1);
  }
}

TEST_F(FrontEnd, ArithmeticOnNumberConstantsIsFolded) {
  Proto* main = compile("return 2 * 3 + 4");
  ASSERT_NE(main, nullptr);
  // 2 * 3 gives 6 and 6 + 4 gives 10, so only the result remains as a constant.
  ASSERT_EQ(main->sizek, 1);
  EXPECT_EQ(nvalue(&main->k[0]), 10);
  lua_pop(L, 1);
  // division by zero stays a run-time operation on its two constants
  struct Case {
    const char* text;
    // 1 / 0 keeps 1 and 0, while 0 / 0 stores its repeated operand once. In -(0/0) the division is
    // not folded, so the minus has no constant to work on and 0 stays the only entry.
    int constants;
  } cases[] = {{"return 1 / 0", 2}, {"return 1 % 0", 2}, {"return 0 / 0", 1}, {"return -(0/0)", 1}};
  for (const Case& c : cases) {
    main = compile(c.text);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->sizek, c.constants) << c.text;
    lua_pop(L, 1);
  }
}

TEST_F(FrontEnd, ReservedWordsKeepAPermanentCount) {
  // A full collection comes first, so a word held by nothing would be gone. The lookup would then
  // make a new string without the reserved mark, and the checks below would fail.
  lua_gc(L, LUA_GCCOLLECT, 0);
  for (int i = 0; i < NUM_RESERVED; ++i) {
    TString* word = luaS_new(L, luaX_tokens[i]);
    EXPECT_GE(word->tsv.ref, 1) << luaX_tokens[i];
    // The mark is the index in luaX_tokens plus one, which leaves zero for ordinary names.
    EXPECT_EQ(word->tsv.reserved, i + 1) << luaX_tokens[i];
  }
  // compiling and dropping a chunk full of reserved words leaves them
  ASSERT_NE(compile("while true do if false then break elseif nil then else end end"), nullptr);
  lua_pop(L, 1);
  EXPECT_EQ(luaS_new(L, "while")->tsv.reserved, TK_WHILE - FIRST_RESERVED + 1);
}

TEST_F(FrontEnd, CompileErrorsCarryTheStockMessages) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"x = 1\nf\n(2)", "test:3: ambiguous syntax (function call x new statement) near '('"},
      {"x = ", "test:1: unexpected symbol near '<eof>'"},
      {"for i = 1 do end", "test:1: ',' expected near 'do'"},
      {"if x then\n\nelse", "test:3: 'end' expected (to close 'if' at line 1) near '<eof>'"},
      {"x = 'abc", "test:1: unfinished string near '<eof>'"},
      {"x = '\\256'", "test:1: escape sequence too large near '''"},
      {"x = [==[ text ]=]", "test:1: unfinished long string near '<eof>'"},
      {"--[[ open", "test:1: unfinished long comment near '<eof>'"},
      {"x = [[ a [[ b ]] ]]", "test:1: nesting of [[...]] is deprecated near '['"},
      {"x = [=", "test:1: invalid long string delimiter near '[='"},
      {"x = 0x1g", "test:1: malformed number near '0x1g'"},
      {"x = \x01", "test:1: unexpected symbol near 'char(1)'"},
      {"break", "test:1: no loop to break near '<eof>'"},
      {"function f() return ... end",
       "test:1: cannot use '...' outside a vararg function near '...'"},
      {"(a) = 1", "test:1: syntax error near '='"},
      {"function f(a,) end", "test:1: <name> or '...' expected near ')'"},
      {"for a b in c do end", "test:1: '=' or 'in' expected near 'b'"},
      {"f.x:y = 1", "test:1: function arguments expected near '='"},
  };
  for (const Case& c : cases) EXPECT_EQ(compileError(c.text), c.message) << c.text;
}

TEST_F(FrontEnd, NestingBeyondTheSyntaxLimitIsAnErrorNotACrash) {
  // 250 is already past the limit. The larger depths show that the parser stops at the limit
  // instead of recursing as deep as the input, which would exhaust the C stack.
  for (int depth : {250, 5000, 100000}) {
    std::string text = "x = " + std::string(depth, '(') + "1" + std::string(depth, ')');
    EXPECT_EQ(compileError(text), "test:1: chunk has too many syntax levels") << depth;
    std::string blocks;
    // The blocks are never closed, so the depth error must come before any complaint about a
    // missing 'end'.
    for (int i = 0; i < depth; ++i) blocks += "do ";
    EXPECT_EQ(compileError(blocks), "test:1: chunk has too many syntax levels") << depth;
  }
}

TEST_F(FrontEnd, FunctionLimitsNameTheFunctionAndTheLimit) {
  std::string locals = "local v0";
  for (int i = 1; i < 201; ++i) locals += "\nlocal v" + std::to_string(i);
  EXPECT_EQ(compileError(locals), "test:201: main function has more than 200 local variables");

  std::string ups = "local function outer()\n";
  for (int i = 0; i < 61; ++i)
    ups += "local u" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  ups += "return function() return 0";
  for (int i = 0; i < 61; ++i) ups += " + u" + std::to_string(i);
  ups += " end end";
  EXPECT_EQ(compileError(ups), "test:63: function at line 63 has more than 60 upvalues");
}

TEST_F(FrontEnd, LineBreaksOfEveryKindCountOnce) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {{"\n\n\nx =", 4},       {"\r\n\r\nx =", 3},       {"\n\r\n\rx =", 3},
               {"\r\rx =", 3},         {"--[[a\nb\nc]] x =", 3}, {"x = [[\n\n]] y =", 3},
               {"x = 'a\\\nb' y =", 2}};
  for (const Case& c : cases) {
    // Each text breaks off after '=', so the error falls on the last line, one more than the
    // number of breaks. "\r\n\r\nx =" has two breaks and must give 3, not 5.
    std::string expected = "test:" + std::to_string(c.line) + ": unexpected symbol near '<eof>'";
    EXPECT_EQ(compileError(c.text), expected) << c.text;
  }
}

TEST_F(FrontEnd, AFailedCompileLeavesTheStackAsItWas) {
  int top = lua_gettop(L);
  for (const char* text :
       {"local function f() local x = ", "x = {{{{", "return function() end end"}) {
    compileError(text);
    // compileError pops the message itself, so an equal top shows that the failed load left that
    // one value and no half-built function or table.
    EXPECT_EQ(lua_gettop(L), top) << text;
  }
  // A full collection after the failures, followed by a good compile, shows the state is still
  // usable.
  lua_gc(L, LUA_GCCOLLECT, 0);
  ASSERT_NE(compile("return 1"), nullptr);
}

// The reader runs two whole collection cycles in steps before handing out
// each piece, and its first piece is empty, so the parser's first read calls
// it again after the chunk name was made; that name exists only as the C
// string given to lua_load.
TEST_F(FrontEnd, TheChunkNameSurvivesCollectionsInTheReader) {
  struct Pieces {
    lua_State* L;
    const char* text;
    int calls;
  } pieces{L, "local x = 'piece' return x", 0};
  auto reader = [](lua_State* L, void* ud, size_t* size) -> const char* {
    Pieces* p = static_cast<Pieces*>(ud);
    // A step returns nonzero when it ends a cycle. An object made in the middle of a cycle may
    // outlive that one, so a second cycle is needed to catch a name that nothing holds.
    for (int cycles = 0; cycles < 2;)
      if (lua_gc(L, LUA_GCSTEP, 0)) cycles++;
    // The first call gives an empty piece, the second the whole text, the third null for the end
    // of input.
    switch (p->calls++) {
      case 0: *size = 0; return "";
      case 1: *size = std::strlen(p->text); return p->text;
      default: return nullptr;
    }
  };
  ASSERT_EQ(lua_load(L, reader, &pieces, "=a name built only for this load"), 0)
      << lua_tostring(L, -1);
  Proto* main = clvalue(L->top - 1)->l.p;
  EXPECT_STREQ(getstr(main->source), "=a name built only for this load");
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_STREQ(getstr(main->source), "=a name built only for this load");

  // Setting calls back to 0 replays the same sequence for a text that fails, where the name is
  // needed to build the message.
  pieces = {L, "x = = 1", 0};
  EXPECT_NE(lua_load(L, reader, &pieces, "=another name built only for this load"), 0);
  EXPECT_STREQ(lua_tostring(L, -1),
               "another name built only for this load:1: unexpected symbol near '='");
  // Two values are left: the function of the first load and the message of the second.
  lua_pop(L, 2);
}

TEST_F(FrontEnd, GeneratedCodeRuns) {
  struct Case {
    const char* text;
    // In the second text t[i] takes its index before i changes, so t[1] is 20 and i is 2, giving
    // "202". The loop from 10 by -3 adds 10, 7, 4 and 1 to 22. The closures each keep their own i:
    // 1 + 20 + 300 is 321.
    const char* result;
  } cases[] = {
      {"local a, b = 1, 2 a, b = b, a return a .. b", "21"},
      {"local t = {} local i = 1 i, t[i] = i + 1, 20 return tostring(t[1]) .. i", "202"},
      {"local s = 0 for i = 10, 1, -3 do s = s + i end return s", "22"},
      {"local x = nil return (x and 1 or 2) .. tostring(not x)", "2true"},
      {"return ('x'):rep(3) .. #{1, 2, 3, nil}", "xxx3"},
      {"local f = function(...) return select('#', ...) end return f(nil, nil)", "2"},
      {"local n = 0 repeat local k = n n = n + 1 until k >= 3 return n", "4"},
      {"local fs = {} for i = 1, 3 do fs[i] = function() return i end end "
       "return fs[1]() + fs[2]() * 10 + fs[3]() * 100",
       "321"},
      {"return 2 ^ 3 ^ 2 == 512 and -2 ^ 2 == -4 and 1 .. 2 == '12'", "true"},
      {"local a = {} for i = 1, 120 do a[i] = i end "
       "local b = {unpack(a)} return #b",
       "120"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(compile(c.text), nullptr) << c.text << ": " << error;
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << c.text << ": " << lua_tostring(L, -1);
    // The result goes through Lua's tostring, because lua_tostring gives null for a boolean. The
    // insert moves the function below its argument, as lua_call expects.
    lua_getglobal(L, "tostring");
    lua_insert(L, -2);
    lua_call(L, 1, 1);
    EXPECT_STREQ(lua_tostring(L, -1), c.result) << c.text;
    lua_pop(L, 1);
  }
}

}  // namespace
