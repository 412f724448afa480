// The part of luabind that the engine's bindings use, on this core: modules
// and free functions with overloads, classes with constructors, methods and
// properties, objects and tables from the stack, calls into scripts and their
// errors, class information and yielding functions. Instances made by
// scripts follow the core's counting rule: freed at their last release.
#include <gtest/gtest.h>

#include <luabind/class_info.hpp>
#include <luabind/luabind.hpp>
#include <luabind/yield_policy.hpp>

#include <stdexcept>
#include <string>

#include "luabind_fixture.h"

namespace {

int g_live = 0;

struct Vec {
  Vec() : Vec(0, 0) {}
  Vec(int x_, int y_) : x(x_), y(y_) { ++g_live; }
  Vec(const Vec& other) : x(other.x), y(other.y) { ++g_live; }
  ~Vec() { --g_live; }
  int sum() const { return x + y; }
  int scaled(int k) const { return (x + y) * k; }
  int getY() const { return y; }
  void setY(int v) { y = v; }
  int x;
  int y;
};

int add(int a, int b) { return a + b; }
int addOne(int a) { return a + 1; }
std::string greet(const std::string& who) { return "hello " + who; }
void failNative() { throw std::runtime_error("boom"); }
int pause(int n) { return n; }
int raiseScriptError(lua_State* L) { return luaL_error(L, "raised by the binding"); }

class LuabindBinding : public orvix::test::LuabindState {
 protected:
  void SetUp() override {
    LuabindState::SetUp();
    g_live = 0;
    using namespace luabind;
    module(L)[def("add", &add), def("add", &addOne), def("greet", &greet),
              def("failNative", &failNative), def("pause", &pause, luabind::yield),
              def("raiseScriptError", &raiseScriptError),
              class_<Vec>("Vec")
                  .def(constructor<>())
                  .def(constructor<int, int>())
                  .def("sum", &Vec::sum)
                  .def("scaled", &Vec::scaled)
                  .def_readwrite("x", &Vec::x)
                  .property("y", &Vec::getY, &Vec::setY)];
    module(L, "geo")[def("add", &add)];
  }

  void TearDown() override {
    LuabindState::TearDown();
    EXPECT_EQ(g_live, 0) << "instances outlived their state";
  }

  template <class T>
  T global(const char* name) {
    return luabind::object_cast<T>(luabind::globals(L)[name]);
  }
};

TEST_F(LuabindBinding, FreeFunctionsOverloadsAndModules) {
  ASSERT_EQ(run("r1 = add(2, 3) r2 = add(41) r3 = geo.add(1, 1) s = greet('world')"), "");
  EXPECT_EQ(global<int>("r1"), 5);
  EXPECT_EQ(global<int>("r2"), 42);
  EXPECT_EQ(global<int>("r3"), 2);
  EXPECT_EQ(global<std::string>("s"), "hello world");
}

TEST_F(LuabindBinding, CallsThatMatchNoOverloadFailWithTheCandidates) {
  std::string message = run("add('a', 'b')");
  EXPECT_NE(message.find("No matching overload found, candidates:\n"), std::string::npos)
      << message;
  EXPECT_NE(message.find("int add(int,int)"), std::string::npos) << message;
  EXPECT_NE(message.find("int add(int)"), std::string::npos) << message;
  EXPECT_NE(run("greet()").find("No matching overload found"), std::string::npos);
}

TEST_F(LuabindBinding, NativeExceptionsBecomeScriptErrors) {
  EXPECT_NE(run("failNative()").find("std::runtime_error: 'boom'"), std::string::npos);
  ASSERT_EQ(run("ok, m = pcall(failNative)"), "");
  EXPECT_FALSE(global<bool>("ok"));
  EXPECT_EQ(global<std::string>("m"), "std::runtime_error: 'boom'");
}

// luabind turns every exception that crosses a bound function into a script
// error; the core's own error travels as an exception too, so a script error
// raised inside a bound function reaches the script without its message.
// Bindings report errors by throwing (std::exception or luabind::error).
TEST_F(LuabindBinding, ScriptErrorsRaisedInsideBoundFunctionsLoseTheirMessage) {
  std::string message = run("raiseScriptError()");
  EXPECT_EQ(message.find("raised by the binding"), std::string::npos) << message;
  EXPECT_NE(message.find("Unknown C++ exception"), std::string::npos) << message;
}

TEST_F(LuabindBinding, ClassesWithConstructorsMethodsAndProperties) {
  ASSERT_EQ(run("v = Vec(2, 5) a = v:sum() b = v:scaled(3) "
                "v.x = 10 v.y = 7 c = v:sum() d = v.y e = Vec():sum()"),
            "");
  EXPECT_EQ(global<int>("a"), 7);
  EXPECT_EQ(global<int>("b"), 21);
  EXPECT_EQ(global<int>("c"), 17);
  EXPECT_EQ(global<int>("d"), 7);
  EXPECT_EQ(global<int>("e"), 0);
  Vec* native = global<Vec*>("v");
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->x, 10);
  EXPECT_EQ(native->getY(), 7);
  EXPECT_NE(run("Vec(1, 2, 3)").find("No matching overload found"), std::string::npos);
  EXPECT_NE(run("Vec(1, 2):nothing()"), "");
}

TEST_F(LuabindBinding, InstancesAreFreedAtTheirLastRelease) {
  ASSERT_EQ(run("v = Vec(1, 2) w = v"), "");
  EXPECT_EQ(g_live, 1);
  ASSERT_EQ(run("v = nil"), "");
  EXPECT_EQ(g_live, 1);
  ASSERT_EQ(run("w = nil"), "");
  EXPECT_EQ(g_live, 0) << "no collection was asked for";

  ASSERT_EQ(run("do local t = Vec() end"), "");
  EXPECT_EQ(g_live, 0);

  // A native holder keeps the instance; dropping the holder frees it.
  ASSERT_EQ(run("v = Vec(3, 4)"), "");
  {
    luabind::object held = luabind::globals(L)["v"];
    ASSERT_EQ(run("v = nil"), "");
    EXPECT_EQ(g_live, 1);
    EXPECT_EQ(luabind::object_cast<Vec*>(held)->sum(), 7);
  }
  EXPECT_EQ(g_live, 0);
}

TEST_F(LuabindBinding, InstancesInCyclesWaitForTheCollector) {
  ASSERT_EQ(run("local t = {} t.self = t t.v = Vec()"), "");
  EXPECT_EQ(g_live, 1);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(g_live, 0);
}

TEST_F(LuabindBinding, CallFunctionReturnsResultsAndThrowsLuabindError) {
  const char* chunk =
      "function twice(n) return n * 2 end function broken() error('expected error message') end";
  ASSERT_EQ(run(chunk), "");
  int byName = luabind::call_function<int>(L, "twice", 21);
  EXPECT_EQ(byName, 42);
  int fromObject = luabind::call_function<int>(luabind::globals(L)["twice"], 4);
  EXPECT_EQ(fromObject, 8);
  try {
    luabind::call_function<void>(L, "broken");
    ADD_FAILURE() << "the call did not fail";
  } catch (const luabind::error& e) {
    EXPECT_EQ(e.state(), L);
    // The chunk's whole text names it: this core keeps names of up to 500 characters.
    EXPECT_EQ(std::string(lua_tostring(L, -1)),
              std::string("[string \"") + chunk + "\"]:1: expected error message");
    lua_pop(L, 1);
  }
}

TEST_F(LuabindBinding, ObjectsFromTheStackAndTables) {
  lua_newtable(L);
  luabind::object table(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  table["a"] = 1;
  table[2] = "two";
  EXPECT_EQ(luabind::type(table), LUA_TTABLE);
  int entries = 0;
  for (luabind::iterator i(table), end; i != end; ++i) entries++;
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(luabind::object_cast<std::string>(table[2]), "two");
  luabind::globals(L)["t"] = table;
  EXPECT_EQ(run("assert(t.a == 1 and t[2] == 'two')"), "");

  EXPECT_THROW(luabind::object_cast<int>(table[2]), luabind::cast_failed);
  EXPECT_FALSE(luabind::object_cast_nothrow<std::string>(table["a"]));
  EXPECT_FALSE(luabind::object_cast_nothrow<std::string>(table["missing"]));
  EXPECT_EQ(luabind::object_cast_nothrow<std::string>(table[2]).value_or(""), "two");
  EXPECT_EQ(luabind::type(table["missing"]), LUA_TNIL);
}

TEST_F(LuabindBinding, ClassInformation) {
  luabind::bind_class_info(L);
  ASSERT_EQ(
      run("v = Vec() n = class_info(v).name has_sum = class_info(v).methods.sum ~= nil "
          "named = false for _, c in ipairs(class_names()) do named = named or c == 'Vec' end "
          "v = nil"),
      "");
  EXPECT_EQ(global<std::string>("n"), "Vec");
  EXPECT_TRUE(global<bool>("has_sum"));
  EXPECT_TRUE(global<bool>("named"));
}

TEST_F(LuabindBinding, BoundFunctionsYieldTheCoroutine) {
  ASSERT_EQ(run("function co(a) local r = pause(a) return r + 1 end"), "");
  lua_State* thread = lua_newthread(L);  // held on the stack until the end
  int yielded = luabind::resume_function<int>(thread, "co", 5);
  EXPECT_EQ(yielded, 5);
  int returned = luabind::resume<int>(thread, 10);
  EXPECT_EQ(returned, 11);
  EXPECT_EQ(lua_status(thread), 0);
  lua_pop(L, 1);
}

// An object made on a coroutine's state holds the coroutine: a script that
// drops the coroutine leaves the object usable, and the coroutine goes with
// the object's last copy.
TEST_F(LuabindBinding, ObjectsMadeOnACoroutineKeepIt) {
  ASSERT_EQ(run("function co(a) local r = pause(a) return r + 1 end"), "");
  luabind::object function;
  {
    lua_State* thread = lua_newthread(L);
    function = luabind::globals(thread)["co"];
    lua_pop(L, 1);  // the coroutine's last reference from a script
  }
  int yielded = luabind::resume_function<int>(function, 5);
  EXPECT_EQ(yielded, 5);
  luabind::object copy = function;
  function = luabind::object();
  int returned = luabind::resume<int>(copy.interpreter(), 10);
  EXPECT_EQ(returned, 11);
  EXPECT_EQ(lua_status(copy.interpreter()), 0);
  lua_getglobal(L, "co");
  luabind::object onMain(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(onMain.interpreter(), L);
}

}  // namespace
