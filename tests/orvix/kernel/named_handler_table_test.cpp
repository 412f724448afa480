// The table of event handlers by name: set, ask, replace and dispatch.
#include "orvix/kernel/named_handler_table.h"

#include <gtest/gtest.h>

namespace ok = orvix::kernel;

namespace {

struct Call {
  ok::NamedHandlerTable* table = nullptr;
  void* argument = nullptr;
  void* extra = nullptr;
  int count = 0;
};

// Stores what it was called with in the Call passed as context. Its answer 7 differs from the 1
// given for a name without a handler, so a result tells whether it ran.
uint32_t record(ok::NamedHandlerTable* table, void* argument, void* context, void* extra) {
  Call* call = static_cast<Call*>(context);
  call->table = table;
  call->argument = argument;
  call->extra = extra;
  ++call->count;
  return 7;
}

uint32_t answerZero(ok::NamedHandlerTable*, void*, void*, void*) { return 0; }

TEST(NamedHandlerTable, DispatchCallsTheNamesHandlerWithItsValues) {
  ok::NamedHandlerTable table;
  Call call;
  int extra = 0;
  int argument = 0;
  // setHandler returns the entry it replaces, which is empty for a name set for the first time.
  const auto previous = table.setHandler("keydown", record, &call, &extra);
  EXPECT_EQ(previous.handler, nullptr);
  EXPECT_EQ(table.dispatch("keydown", &argument), 7u);
  EXPECT_EQ(call.count, 1);
  EXPECT_EQ(call.table, &table);
  EXPECT_EQ(call.argument, &argument);
  EXPECT_EQ(call.extra, &extra);
  // Names are exact: another name has no handler and counts as handled.
  EXPECT_EQ(table.dispatch("KeyDown", &argument), 1u);
  EXPECT_EQ(table.dispatch("keyup", nullptr), 1u);
  EXPECT_EQ(table.dispatch(nullptr, nullptr), 1u);
  EXPECT_EQ(call.count, 1);
}

TEST(NamedHandlerTable, NullHandlerOnlyAsksAndReplacingHandsBackThePrevious) {
  ok::Signaler table;
  Call call;
  // Connect and Fire work on the same entries as setHandler and dispatch, so the test can mix them
  // freely.
  table.Connect("idle", record, &call, nullptr);
  const auto asked = table.setHandler("idle", nullptr, nullptr, nullptr);
  EXPECT_EQ(asked.handler, &record);
  EXPECT_EQ(asked.context, &call);
  // The answer 7 proves that asking with a null handler left record in place.
  EXPECT_EQ(table.Fire("idle", nullptr), 7u);

  const auto replaced = table.setHandler("idle", answerZero, nullptr, nullptr);
  EXPECT_EQ(replaced.handler, &record);
  EXPECT_EQ(table.Fire("idle", nullptr), 0u);
  // The one call came from the Fire before the replacement; answerZero took the second.
  EXPECT_EQ(call.count, 1);

  // A null name stores nothing and returns an empty entry.
  const auto none = table.setHandler(nullptr, record, &call, nullptr);
  EXPECT_EQ(none.handler, nullptr);
  EXPECT_EQ(table.dispatch("", nullptr), 1u);
}

}  // namespace
