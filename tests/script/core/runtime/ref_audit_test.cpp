// The reference audit itself: a count off by one either way is reported,
// and a count above its holders only while the collector has never swept.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "lobject.h"
#include "lstate.h"

namespace {

using Audit = orvix::test::ScriptCore;

bool reports(lua_State* L, const char* word) {
  for (const std::string& line : orvix::test::AuditReferences(L))
    if (line.find(word) != std::string::npos) return true;
  return false;
}

TEST_F(Audit, CountsOffByOneEitherWayAreReported) {
  run("held = {}");
  lua_getglobal(L, "held");
  GCObject* table = gcvalue(L->top - 1);
  lua_pop(L, 1);
  EXPECT_TRUE(orvix::test::AuditReferences(L).empty());

  incref(table);  // never freed at zero
  EXPECT_TRUE(reports(L, "count 2 above 1 holders"));
  decref_nofree(table);
  decref_nofree(table);  // freed while still held
  EXPECT_TRUE(reports(L, "count 0 below 1 holders"));
  incref(table);
  EXPECT_TRUE(orvix::test::AuditReferences(L).empty());
}

TEST_F(Audit, CountsAboveTheirHoldersAreExpectedOnceTheCollectorSwept) {
  run("held = {}");
  lua_getglobal(L, "held");
  GCObject* table = gcvalue(L->top - 1);
  lua_pop(L, 1);
  collect();
  incref(table);
  EXPECT_FALSE(reports(L, "above"));
  decref_nofree(table);
  decref_nofree(table);
  EXPECT_TRUE(reports(L, "below"));
  incref(table);
}

}  // namespace
