// Runs one of luabind's own tests, named on the command line, through
// luabind's test main: a fresh state with every standard library, the test,
// then the check that the stack is as the test found it. The tests' entry
// points are renamed while they compile and listed in upstream_tests.inc,
// which the build writes (cmake/OrvixUpstreamTests.cmake).
#include <cstdio>
#include <cstring>

struct lua_State;

// luabind's test main, renamed; it calls test_main below.
int luabind_upstream_main();

#define ORVIX_LUABIND_TEST(name) void luabind_upstream_##name(lua_State*);
#define ORVIX_LUABIND_COMPILE_CHECKS(name)
#include "upstream_tests.inc"
#undef ORVIX_LUABIND_TEST
#undef ORVIX_LUABIND_COMPILE_CHECKS

namespace {

struct UpstreamTest {
  const char* name;
  void (*run)(lua_State*);  // null: the file's checks are done by the compiler
};

constexpr UpstreamTest kUpstreamTests[] = {
#define ORVIX_LUABIND_TEST(name) {#name, &luabind_upstream_##name},
#define ORVIX_LUABIND_COMPILE_CHECKS(name) {#name, nullptr},
#include "upstream_tests.inc"
#undef ORVIX_LUABIND_TEST
#undef ORVIX_LUABIND_COMPILE_CHECKS
};

void (*g_selectedUpstreamTest)(lua_State*) = nullptr;

}  // namespace

// The entry point luabind's test main calls.
void test_main(lua_State* L) { g_selectedUpstreamTest(L); }

int main(int argc, char** argv) {
  if (argc == 2) {
    for (const UpstreamTest& test : kUpstreamTests) {
      if (std::strcmp(argv[1], test.name) != 0) continue;
      if (test.run == nullptr) return 0;
      g_selectedUpstreamTest = test.run;
      return luabind_upstream_main();
    }
  }
  std::fprintf(stderr, "usage: %s <test>, one of:", argv[0]);
  for (const UpstreamTest& test : kUpstreamTests) std::fprintf(stderr, " %s", test.name);
  std::fprintf(stderr, "\n");
  return 2;
}
