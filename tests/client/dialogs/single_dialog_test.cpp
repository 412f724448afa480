// The single-instance template: one object per class in the registry slot
// the client's slot table gives, queries that never create it, the layout
// path in the GUI folder, destroy and a new object after it, and a base
// derived from the toolkit's single-instance dialog.
#include "client/dialogs/single_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "client/hud/common/dialog_family.h"
#include "client/hud/settings/group_dialog.h"
#include "dialogs_fixture.h"

namespace client::dialogs::test {
namespace {

// Two small dialogs and a third without a layout stand in for real ones, so the tests watch
// creation and destruction from outside. SetUp writes the layout PlainDialog loads and TearDown
// destroys what a test made. The registry slots are static, one per dialog class, and outlast the
// objects, so the slot test uses a class of its own.
class PlainDialog : public SingleDialog<PlainDialog> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgItem";
  static constexpr std::string_view kLayout = "plain.xml";
  static inline int created = 0;
  // Counting here counts objects made, not calls of Instance: two Instance calls on a live dialog
  // leave the count at 1.
  bool OnCreate(bool show, bool topMost) override {
    ++created;
    return Create(FamilyLayoutPath().c_str(), show, topMost);
  }

 private:
  // The constructor is private, so the engine's base needs this friendship to make the object.
  friend class orvix::engine::CDlgSingleton;
  PlainDialog() = default;
};

// The second template argument replaces the default base, here with a toolkit dialog that is
// itself single-instance.
class GroupMember : public SingleDialog<GroupMember, client::hud::CGroupDialog> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgEquip";
  static constexpr std::string_view kLayout = "member.xml";
  bool OnCreate(bool show, bool topMost) override {
    return Create(FamilyLayoutPath().c_str(), show, topMost);
  }

 private:
  friend class orvix::engine::CDlgSingleton;
  GroupMember() = default;
};

// A dialog without a layout, of a class no other test uses.
class Fresh : public SingleDialog<Fresh> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgBank";
  static constexpr std::string_view kLayout = "bank.xml";

 private:
  friend class orvix::engine::CDlgSingleton;
  Fresh() = default;
};

class SingleDialogTest : public DialogsTest {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    // The counter is static and keeps its value between tests, so each test has to start it from
    // 0.
    PlainDialog::created = 0;
    orvix::test::LayoutControl root{"window", "plain", {10, 10, 100, 80}};
    root.children.push_back({"button", "plain.button.ok", {5, 5, 40, 20}});
    writeLayout("plain.xml", orvix::test::WriteAttributeLayout({root}));
  }
  // The dialogs go while the base fixture is still up. Clearing the slot source drops the slot
  // test's lambda, which refers to that test's locals and must not outlive them.
  void TearDown() override {
    PlainDialog::destroy();
    GroupMember::destroy();
    client::hud::SetFamilySlotSource(nullptr);
    DialogsTest::TearDown();
  }
};

TEST_F(SingleDialogTest, QueriesNeverCreateAndInstanceCreatesOnce) {
  PlainDialog::destroy();
  EXPECT_FALSE(PlainDialog::isCreated());
  EXPECT_FALSE(PlainDialog::isShow());
  EXPECT_EQ(PlainDialog::existing(), nullptr);
  EXPECT_EQ(PlainDialog::created, 0);

  PlainDialog* dialog = PlainDialog::Instance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(PlainDialog::Instance(), dialog);
  EXPECT_EQ(PlainDialog::created, 1);
  EXPECT_TRUE(PlainDialog::isCreated());
  EXPECT_FALSE(PlainDialog::isShow()) << "made hidden";
  ASSERT_NE(dialog->findCtrl("plain.button.ok"), nullptr) << "the layout read from the GUI folder";

  dialog->Show(true, false);
  EXPECT_TRUE(PlainDialog::isShow());
}

TEST_F(SingleDialogTest, DestroyFreesTheSlotAndTheNextInstanceIsNew) {
  PlainDialog* first = PlainDialog::Instance();
  ASSERT_NE(first, nullptr);
  PlainDialog::destroy();
  EXPECT_FALSE(PlainDialog::isCreated());
  PlainDialog* second = PlainDialog::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(PlainDialog::isCreated());
  // The count proves a second object was made; comparing pointers would not, since a new object
  // may get the old one's address.
  EXPECT_EQ(PlainDialog::created, 2);
}

TEST_F(SingleDialogTest, LayoutPathIsInTheGuiFolder) {
  EXPECT_EQ(PlainDialog::FamilyLayoutPath(), "/data/gui/plain.xml");
  EXPECT_EQ(GroupMember::FamilyLayoutPath(), "/data/gui/member.xml");
}

TEST_F(SingleDialogTest, TheSlotComesFromTheSlotTable) {
  std::vector<std::string> asked;
  uint32_t tableSlot = Fresh::kNoSlot;
  // Stands in for the client's slot table: it notes the class name asked for, takes a registry
  // slot and keeps its number for comparison.
  client::hud::SetFamilySlotSource([&](std::string_view className, uint32_t& slot) {
    asked.emplace_back(className);
    orvix::engine::CDlgSingleton::allocRegistrySlot(&slot);
    tableSlot = slot;
    return true;
  });
  // Precondition: had this class already been given a slot, the source would not be asked.
  ASSERT_EQ(Fresh::slot, Fresh::kNoSlot);
  EXPECT_FALSE(Fresh::isCreated());
  EXPECT_FALSE(Fresh::isShow());
  EXPECT_TRUE(asked.empty()) << "a query takes no slot";
  Fresh* dialog = Fresh::Instance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"CDlgBank"}));
  EXPECT_EQ(Fresh::slot, tableSlot);
  EXPECT_EQ(dialog->registryIndex(), tableSlot);
  Fresh::destroy();
  EXPECT_FALSE(Fresh::isCreated());
  EXPECT_NE(Fresh::Instance(), nullptr);
  EXPECT_EQ(asked.size(), 1u) << "the slot is kept for the class";
  Fresh::destroy();
  // Puts the static slot back to unassigned, so the test's precondition holds again if it is
  // repeated in one process.
  Fresh::slot = Fresh::kNoSlot;
}

TEST_F(SingleDialogTest, AGroupBaseKeepsOneObjectToo) {
  // SetUp writes just plain.xml, so this dialog's layout must exist before Instance loads it.
  writeLayout("member.xml", orvix::test::WriteAttributeLayout(
                                {orvix::test::LayoutControl{"window", "member", {0, 0, 50, 50}}}));
  EXPECT_FALSE(GroupMember::isCreated());
  GroupMember* member = GroupMember::Instance();
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(GroupMember::Instance(), member);
  // Seen through its toolkit base, the object reports the same slot the template keeps for the
  // class.
  client::hud::CGroupDialog* group = member;
  EXPECT_EQ(group->registryIndex(), GroupMember::slot);
  EXPECT_NE(GroupMember::slot, PlainDialog::slot);
}

}  // namespace
}  // namespace client::dialogs::test
