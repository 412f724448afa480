// The client's globals: built once in their order, the message dispatcher
// holding the table's handlers up to its last id, and the dialog slots in their
// order whatever has been built.
#include "client/shell/client_globals.h"

#include <gtest/gtest.h>

#include "orvix/engine/gui/dialog.h"
#include "orvix/netio/msg_dispatcher.h"

namespace client::shell {
namespace {

TEST(ClientGlobalsBuild, InOrderOnceWithTheHandlersAndTheSlots) {
  const size_t slotsBefore = orvix::engine::CDlgSingleton::registrySize();
  ClientGlobals& globals = BuildClientGlobals();
  const std::vector<std::string> order = {"launcher link",  "message dispatcher", "connection",
                                          "item table",     "dialog slots",       "script manager",
                                          "formula manager"};
  EXPECT_EQ(globals.built, order);
  ASSERT_NE(globals.connection, nullptr);
  // The list of handled messages ends with id 1413 (GMA2C_ACCOUNT_POINTS):
  // the table holds 1414 entries.
  EXPECT_EQ(orvix::netio::bxNMsgDispatcher::instance().count(), 1414u);

  ASSERT_EQ(orvix::engine::CDlgSingleton::registrySize(), slotsBefore + kDialogSlotCount);
  for (size_t i = 0; i < kDialogSlotCount; ++i)
    EXPECT_EQ(globals.dialogSlots.slots[i], slotsBefore + i) << kDialogSlotClasses[i];
  uint32_t slot = 0;
  ASSERT_TRUE(globals.dialogSlots.slotOf("CDlgBeginnerGuideHint", slot));
  EXPECT_EQ(slot, slotsBefore);
  ASSERT_TRUE(globals.dialogSlots.slotOf("CDlgHomePet", slot));
  EXPECT_EQ(slot, slotsBefore + kDialogSlotCount - 1);
  EXPECT_FALSE(globals.dialogSlots.slotOf("CDlgNoSuchDialog", slot));

  // A second call builds nothing more.
  EXPECT_EQ(&BuildClientGlobals(), &globals);
  EXPECT_EQ(orvix::engine::CDlgSingleton::registrySize(), slotsBefore + kDialogSlotCount);
}

TEST(ClientGlobalsBuild, TheSlotTableNamesEachClassOnce) {
  for (size_t i = 0; i < kDialogSlotCount; ++i)
    for (size_t j = i + 1; j < kDialogSlotCount; ++j)
      EXPECT_NE(kDialogSlotClasses[i], kDialogSlotClasses[j]) << i << " " << j;
  EXPECT_EQ(kDialogSlotClasses.front(), "CDlgBeginnerGuideHint");
  EXPECT_EQ(kDialogSlotClasses[12], "Msgbox_Cancel");
  EXPECT_EQ(kDialogSlotClasses.back(), "CDlgHomePet");
}

}  // namespace
}  // namespace client::shell
