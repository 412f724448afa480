// Runs each script of the differential corpus in a fresh state of the core
// (all standard libraries, pinned main thread, the host's "arg") and then
// audits every reference count against the places that hold the object:
// after the script with the collector running, after a second run with it
// stopped, after a full collection, and the state must close cleanly. The script runs in its own
// temporary folder, since some of them write files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "ref_audit.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> corpusScripts() {
  std::vector<std::string> names;
  for (const char* sub : {"", "own"}) {
    fs::path dir = fs::path(ORVIX_SCRIPT_CORPUS) / sub;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".lua")
        names.push_back((fs::path(sub) / entry.path().filename()).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvix-corpus-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    previous_ = fs::current_path();
    if (!path_.empty()) fs::current_path(path_);
  }
  ~TemporaryFolder() {
    fs::current_path(previous_);
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
  fs::path previous_;
};

void expectCleanAudit(lua_State* L, const char* when) {
  for (const std::string& problem : orvix::test::AuditReferences(L))
    ADD_FAILURE() << when << ": " << problem;
}

class CorpusScript : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusScript, RunsAndLeavesEveryCountAtLeastItsHolders) {
  fs::path script = fs::path(ORVIX_SCRIPT_CORPUS) / GetParam();
  TemporaryFolder folder;
  ASSERT_TRUE(folder.ok());
  lua_State* L = luaL_newstate();
  ASSERT_NE(L, nullptr);
  lua_pushthread(L);
  lua_setfield(L, LUA_REGISTRYINDEX, "test.mainthread");
  luaL_openlibs(L);

  std::string chunkName = script.filename().string();
  lua_createtable(L, 2, 1);
  lua_pushstring(L, chunkName.c_str());
  lua_rawseti(L, -2, 0);
  lua_pushstring(L, "one");
  lua_rawseti(L, -2, 1);
  lua_pushstring(L, "two");
  lua_rawseti(L, -2, 2);
  lua_setglobal(L, "arg");

  // first with the collector running, then again in the same state with the
  // collector stopped, so that only the counts free what the run drops
  for (bool collector : {true, false}) {
    lua_gc(L, collector ? LUA_GCRESTART : LUA_GCSTOP, 0);
    ASSERT_EQ(luaL_loadfile(L, script.c_str()), 0) << lua_tostring(L, -1);
    lua_pushstring(L, "one");
    lua_pushstring(L, "two");
    EXPECT_EQ(lua_pcall(L, 2, 0, 0), 0) << lua_tostring(L, -1);
    lua_settop(L, 0);
    expectCleanAudit(L, collector ? "after the script" : "after the script without collector");
  }
  lua_gc(L, LUA_GCRESTART, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  expectCleanAudit(L, "after a full collection");
  lua_close(L);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusScript, ::testing::ValuesIn(corpusScripts()), testName);

TEST(CorpusScripts, TheCorpusIsFound) { EXPECT_GE(corpusScripts().size(), 10u); }

}  // namespace
