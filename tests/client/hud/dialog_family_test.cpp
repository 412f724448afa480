// The main screen's dialog family: the class table, the getters and their
// queries, destroy and re-create, missing layouts and the create policies,
// on test classes that take real rows of the table.
#include "client/hud/common/dialog_family.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hud_fixture.h"

namespace client::hud::test {
namespace {

using orvix::engine::CDlgMgr;

// A family class of the named row that counts the layouts it reads.
template <const char* Name>
class RowDialog : public FamilyDialog<RowDialog<Name>> {
 public:
  // Ties the class to its row in the table: the text must equal the row's class name exactly,
  // since FindFamilyRow looks rows up by that name.
  static constexpr std::string_view kFamilyClass = Name;
  // Each instantiation has a counter of its own. It lives as long as the program and survives
  // destroy, so a test that reads it must first set it to 0.
  static inline int layoutsRead = 0;
  void onXmlLoad(TiXmlElement* /*window*/) override { ++layoutsRead; }

 private:
  // The constructor is private, so the object is made by the singleton base, and a test gets it
  // through Instance.
  friend class orvix::engine::CDlgSingleton;
  RowDialog() = default;
};

// The counterpart of RowDialog for rows kept in a static pointer instead of a registry slot,
// marked P in the expected lines below.
template <const char* Name>
class PointerDialog : public StaticFamilyDialog<PointerDialog<Name>> {
 public:
  static constexpr std::string_view kFamilyClass = Name;

 private:
  // Here the friend is the family base itself, because it constructs the object, where RowDialog
  // names the engine's singleton class.
  friend class StaticFamilyDialog<PointerDialog<Name>>;
  PointerDialog() = default;
};

// A string literal cannot be a template argument, but an array with static storage can. Each array
// has its own address, so every name gives a type of its own, with its own counter and instance.
constexpr char kSwitch[] = "CDlgSwitch";
constexpr char kBackground[] = "CDlgBackground";
constexpr char kStaff[] = "CDlgStaff";
constexpr char kMsgboxCancel[] = "Msgbox_Cancel";
constexpr char kInputBox[] = "CInputBox";
constexpr char kLoading[] = "CLoading";
constexpr char kWebNotice[] = "DlgWebNotice";
constexpr char kMap[] = "CDlgMap";
// The spelling follows the table's row; changing it here alone would leave the class without a
// row.
constexpr char kBattleBonus[] = "CDlgBattleBonuds";
constexpr char kTeamPortrait[] = "CDlgTeamPortrait";

using SwitchDlg = RowDialog<kSwitch>;
using BackgroundDlg = RowDialog<kBackground>;
using StaffDlg = RowDialog<kStaff>;
using MsgboxCancelDlg = RowDialog<kMsgboxCancel>;
using InputBoxDlg = RowDialog<kInputBox>;
using LoadingDlg = RowDialog<kLoading>;
using WebNoticeDlg = RowDialog<kWebNotice>;
using MapDlg = RowDialog<kMap>;
using BattleBonusDlg = PointerDialog<kBattleBonus>;
using TeamPortraitDlg = PointerDialog<kTeamPortrait>;

// One line per row: class, base, layout, kept in, create, always shown,
// statics, script access, as the main screen's design lists them.
constexpr const char* kExpectedRows[] = {
    "CDlgBackground S background.xml R as hook - -",
    "CDlgBeginnerGuideHint S beginner_guide_hint.xml R as - isShow global DLG_BEGINNER_GUIDE_HINT",
    "CDlgCount S dlgcount.xml R as hook isShow -",
    "CDlgExpProgress S expprogress.xml R own hook - -",
    "CDlgMainToolbar M maintoolbar.xml R as hook - -",
    "CDlgMap S map.xml R as - isShow class CDlgMap",
    "CDlgPortraitUser S portraituser.xml R as hook hasInstance,isShow -",
    "CDlgSamllMap S smallmap.xml R as hook hasInstance,isShow class CDlgSmallMap",
    "CDlgStaff S staff.xml R top - isShow -",
    "CDlgSwitch S switch.xml R as - - -",
    "CDlgSystem S system.xml R as - - -",
    "CDlgSystem_ChatConfig S systemChatConfig.xml R as - - -",
    "CDlgSystem_DisplayConfig S systemDisplayConfig.xml R as - isShow -",
    "CDlgSystem_GameConfig S systemGameConfig.xml R as - - -",
    "CDlgSystem_SoundConfig S systemSoundConfig.xml R as - - -",
    "CDlgVehicleMainToolbar M maintoolbar_vehicle.xml R as hook - global DLG_VEHICLEMAINTOOLBAR",
    "CDlgVipRename S vipRename.xml R as - - -",
    "CDlgVipTeleport S vipTeleport.xml R as - - -",
    "CFpsHit S fpsHint.xml R as hook isShow -",
    "CInputBox S inputbox.xml R never - hide -",
    "CLoading S loading.xml R as ctor isShow,destroy -",
    "cDlgBuyTestPopMenu S MallItemBuyTestPopMenu.xml R as - hide -",
    "cSoftKeyBoard S keyboard.xml R as - - -",
    "DlgBuffer S buffer.xml R as hook hasInstance,isShow -",
    "DlgBugleChat S buglechat.xml R as - hide -",
    "DlgBugleChatLog S buglechatlog.xml R as hook - -",
    "DlgChannelConfig S channelconfig.xml R as - isShow,hide -",
    "DlgItemCompare S itemcompare.xml R as - isShow,hide -",
    "DlgItemInfo S iteminfo.xml R as - isShow,hide -",
    "DlgMessageOnUser S message_on_user.xml R as hook - -",
    "DlgPetInfo S petinfo.xml R as - hide -",
    "DlgPlayerPopMenu S PlayerPopMenu.xml R as - isShow,hide -",
    "DlgResLoadStatus S resloadstatus.xml R as ctor - -",
    "DlgResurrentSelect S resurrentselect.xml R as hook isShow,hide global DLG_RESURRENT_SELECT",
    "DlgReturnResurrentPoint S returnresurrentpoint.xml R as hook isShow,hide -",
    "DlgTeamHeadIcon S team_head_icon.xml R as - - global DLG_TEAM_HEAD_ICON",
    "DlgTimer S timer.xml R as hook hasInstance -",
    "DlgWait S wait.xml R as hook isShow,hide -",
    "DlgWebNotice S webnotice.xml R never init - -",
    "DlgWebNoticeFrame S webnotice_frame.xml R never - isShow -",
    "Msgbox_Cancel S msgbox_cancel.xml R top hook - -",
    "CDlgBattleBonuds D battleBonuds.xml P top ctor isShow -",
    "CDlgSpeedBar D speedbarh.xml P as ctor hasInstance function getDlgSpeedBar",
    "CDlgTeamPortrait D teamportrait.xml P hidden ctor hasInstance,isShow -",
    "MainToolbar S - N base - - -",
    "CGroupDialog S - N base - - -",
};

// Turns a row into one line with the columns of kExpectedRows, so a mismatch prints readable text.
// For example, the staff row becomes "CDlgStaff S staff.xml R top - isShow -".
std::string describe(const FamilyRow& row) {
  // These arrays are indexed by the enumerators' numeric values, so their order must follow the
  // enums. A new enumerator needs an entry here, or the index runs past the end.
  static const char* const bases[] = {"S", "D", "M"};
  static const char* const keeps[] = {"R", "P", "N"};
  static const char* const creates[] = {"as", "never", "top", "hidden", "own", "base"};
  static const char* const shown[] = {"-", "hook", "ctor", "init"};
  std::string statics;
  // The order of this list, not of the bits, sets the order of the joined names: a row with both
  // flags reads "hasInstance,isShow".
  const std::pair<uint32_t, const char*> names[] = {{kStaticHasInstance, "hasInstance"},
                                                    {kStaticIsShow, "isShow"},
                                                    {kStaticHide, "hide"},
                                                    {kStaticDestroy, "destroy"}};
  for (const auto& [bit, name] : names) {
    if ((row.statics & bit) == 0) continue;
    // The comma goes in before the second and later names, so a single name stands alone and an
    // empty result can become "-" below.
    if (!statics.empty()) statics += ",";
    statics += name;
  }
  std::ostringstream out;
  out << row.className << " " << bases[static_cast<int>(row.base)] << " "
      << (row.layout.empty() ? "-" : std::string(row.layout)) << " "
      << keeps[static_cast<int>(row.keep)] << " " << creates[static_cast<int>(row.create)] << " "
      << shown[static_cast<int>(row.alwaysShown)] << " " << (statics.empty() ? "-" : statics) << " "
      << (row.scriptAccess.empty() ? "-" : std::string(row.scriptAccess));
  return out.str();
}

TEST(DialogFamilyTable, HoldsEveryMainScreenDialogClassOnceWithItsRow) {
  // An assertion that ends the test, because the loop uses the table's indexes on kExpectedRows
  // and would read past its end if the table were longer.
  ASSERT_EQ(std::size(kExpectedRows), kFamilyRows.size());
  std::set<std::string_view> names;
  for (size_t i = 0; i < kFamilyRows.size(); ++i) {
    EXPECT_EQ(describe(kFamilyRows[i]), kExpectedRows[i]) << "row " << i;
    // Inserting gives false for a name already in the set, so a class listed twice fails at its
    // second row.
    EXPECT_TRUE(names.insert(kFamilyRows[i].className).second) << kFamilyRows[i].className;
    // Compares addresses: the lookup must return the table's own row, not an equal copy or another
    // row of the same name.
    EXPECT_EQ(FindFamilyRow(kFamilyRows[i].className), &kFamilyRows[i]);
  }
  EXPECT_EQ(FindFamilyRow("CDlgNoSuchDialog"), nullptr);
  EXPECT_EQ(FamilyLayoutPath("staff.xml"), "/data/gui/staff.xml");
}

class DialogFamilyTest : public HudTest {
 public:
  // The family's objects are held in statics and would outlive the test. The listed classes are
  // destroyed before the base fixture is torn down.
  void TearDown() override {
    // Windowless objects are in no manager list: they go by their destroy.
    for (auto destroy : {&SwitchDlg::destroy, &LoadingDlg::destroy, &WebNoticeDlg::destroy,
                         &MapDlg::destroy, &InputBoxDlg::destroy})
      destroy();
    HudTest::TearDown();
  }
};

TEST_F(DialogFamilyTest, StaticQueriesNeverCreateTheDialog) {
  // Starts from an empty slot, so the queries below face a class without an object.
  SwitchDlg::destroy();
  EXPECT_FALSE(SwitchDlg::isShow());
  EXPECT_FALSE(SwitchDlg::hasInstance());
  // With no object there is nothing to hide, and the call must not build one just to hide it.
  SwitchDlg::hide();
  EXPECT_EQ(SwitchDlg::existing(), nullptr);
  EXPECT_FALSE(BattleBonusDlg::hasInstance());
  EXPECT_FALSE(BattleBonusDlg::isShow());
  BattleBonusDlg::hide();
  EXPECT_EQ(BattleBonusDlg::existing(), nullptr);
  // A dialog created by one of the queries would be counted by the manager here, even if its slot
  // looked empty.
  EXPECT_EQ(CDlgMgr::instance().dialogCount(), 0u);
}

TEST_F(DialogFamilyTest, GetterBuildsOnceHiddenAndDestroyMakesTheNextGetterReadAgain) {
  writeWindowLayout("switch.xml", "switch");
  // The counter is static and may hold reads from earlier tests.
  SwitchDlg::layoutsRead = 0;
  SwitchDlg* first = SwitchDlg::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SwitchDlg::Instance(), first);
  EXPECT_EQ(SwitchDlg::layoutsRead, 1);
  // The object knows the registry index it was stored under, and it must be the class's slot,
  // since destroying it through the manager has to empty that slot.
  EXPECT_EQ(first->registryIndex(), SwitchDlg::slot);
  EXPECT_EQ(first->getFileName(), "/data/gui/switch.xml");
  EXPECT_TRUE(SwitchDlg::hasInstance());
  // The getter builds the dialog without showing it; a caller that wants it on screen calls Show.
  EXPECT_FALSE(SwitchDlg::isShow());
  EXPECT_FALSE(first->isTopMost());
  EXPECT_TRUE(CDlgMgr::instance().isRegistered(first));

  first->Show(true, false);
  EXPECT_TRUE(SwitchDlg::isShow());
  SwitchDlg::hide();
  EXPECT_FALSE(SwitchDlg::isShow());

  // Destroyed through the manager: the slot empties and the next getter
  // reads the file again, which has changed meanwhile.
  CDlgMgr::instance().destroyDialog(first);
  EXPECT_FALSE(SwitchDlg::hasInstance());
  // The new file names its window "switch2", and the control names start with that, so the lookups
  // below tell which file the second object was built from.
  writeWindowLayout("switch.xml", "switch2");
  SwitchDlg* second = SwitchDlg::Instance();
  EXPECT_EQ(SwitchDlg::layoutsRead, 2);
  EXPECT_NE(second->findCtrl("switch2.button.ok"), nullptr);
  EXPECT_EQ(second->findCtrl("switch.button.ok"), nullptr);
}

// A dialog that ends itself inside a manager pass is freed when the pass
// ends; its slot is empty at once, so the getter meanwhile makes a new one,
// and the old one's deletion leaves the new one in the slot.
TEST_F(DialogFamilyTest, DestroyInsideAManagerPassEmptiesTheSlotAtOnce) {
  writeWindowLayout("switch.xml", "switch");
  SwitchDlg* first = SwitchDlg::Instance();
  SwitchDlg* second = nullptr;
  {
    // While this scope lives the manager counts as busy, so destroyed dialogs wait to be freed
    // until the closing brace.
    CDlgMgr::BusyScope busy(CDlgMgr::instance());
    SwitchDlg::destroy();
    EXPECT_FALSE(SwitchDlg::hasInstance());
    second = SwitchDlg::Instance();
    // The first object is not yet freed, so its address cannot have been reused, and different
    // pointers really mean different objects.
    EXPECT_NE(second, first);
  }
  // By now the first object has been deleted. Had its deletion cleared the slot without checking
  // whose it was, the second dialog would be lost from it.
  EXPECT_EQ(SwitchDlg::existing(), second);
  EXPECT_TRUE(CDlgMgr::instance().isRegistered(second));
}

// No layout is written for this class, so the read fails. Callers still get an object and need no
// null check, and the calls below must cope with a null window.
TEST_F(DialogFamilyTest, MissingLayoutStillGivesAnObjectThatDoesNothing) {
  LoadingDlg* loading = LoadingDlg::Instance();
  ASSERT_NE(loading, nullptr);
  // The failed read is not tried again by the next getter; the windowless object keeps its place
  // in the slot until destroy.
  EXPECT_EQ(LoadingDlg::Instance(), loading);
  EXPECT_TRUE(LoadingDlg::hasInstance());
  EXPECT_EQ(loading->getWindow(), nullptr);
  loading->Show(true, true);
  // Show had no window to act on, so both the static query and the object's own still answer
  // false.
  EXPECT_FALSE(LoadingDlg::isShow());
  EXPECT_FALSE(loading->isShow());
  LoadingDlg::hide();
  loading->OnResize(true);
  loading->bringToFront();
  EXPECT_EQ(loading->findCtrl("loading.button.ok"), nullptr);
  EXPECT_TRUE(log_.contains("open /data/gui/loading.xml failed"));
  // The always-shown flag of the constructor is there without a window.
  EXPECT_TRUE(loading->getAlwaysShow());
  LoadingDlg::destroy();
  EXPECT_FALSE(LoadingDlg::hasInstance());
}

// (class, hook show, hook top-most) -> (layer, shown, always shown). A
// getter gives the hook false and false; the other values are given to the
// row's hook on a plain dialog.
struct PolicyCase {
  // Row name, used to find the row for hook cases and as the window name in the written layout.
  const char* name;
  std::function<orvix::engine::CDlgBase*()> instance;  // null: the row on a plain dialog
  const char* layout;
  // Passed on in the hook cases alone; getter cases list false and false for the reader.
  bool show, topMost;
  // Expected results, each checked by itself: a dialog can be marked always shown and still not be
  // visible now.
  bool topMostLayer, shown, always;
};

// Checks the create and always-shown columns together, through the getters and through direct hook
// calls with values the getters do not pass.
TEST_F(DialogFamilyTest, CreatePolicyDecidesLayerAndVisibility) {
  std::vector<orvix::engine::CDlgBase*> plain;
  // Examples: "top" puts Msgbox_Cancel on the top layer although topMost is false. "never" keeps
  // CInputBox off it although topMost is true. "as" lets CDlgMap follow both values. "hidden"
  // leaves CDlgTeamPortrait unshown although show is true. Its always-shown flag is set by "ctor",
  // so the getter case has it and the plain dialog does not, while the "hook" of DlgWait sets the
  // flag on a plain dialog too.
  const PolicyCase cases[] = {
      {"Msgbox_Cancel", [] { return MsgboxCancelDlg::Instance(); }, "msgbox_cancel.xml", false,
       false, true, false, true},
      {"CDlgStaff", [] { return StaffDlg::Instance(); }, "staff.xml", false, false, true, false,
       false},
      {"CDlgBattleBonuds", [] { return BattleBonusDlg::Instance(); }, "battleBonuds.xml", false,
       false, true, false, true},
      {"CDlgBackground", [] { return BackgroundDlg::Instance(); }, "background.xml", false, false,
       false, false, true},
      {"CDlgMap", [] { return MapDlg::Instance(); }, "map.xml", false, false, false, false, false},
      {"DlgWebNotice", [] { return WebNoticeDlg::Instance(); }, "webnotice.xml", false, false,
       false, false, true},
      {"CDlgTeamPortrait", [] { return TeamPortraitDlg::Instance(); }, "teamportrait.xml", false,
       false, false, false, true},
      {"CDlgTeamPortrait", nullptr, "teamportrait.xml", true, true, true, false, false},
      {"CInputBox", nullptr, "inputbox.xml", true, true, false, true, false},
      {"CDlgMap", nullptr, "map.xml", true, true, true, true, false},
      {"CDlgStaff", nullptr, "staff.xml", true, false, true, true, false},
      {"DlgWait", nullptr, "wait.xml", true, false, false, true, true},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.instance ? " getter" : " hook"));
    // The layout has to exist before the dialog is made, since both branches read it at once.
    writeWindowLayout(c.layout, c.name);
    orvix::engine::CDlgBase* dialog = nullptr;
    if (c.instance) {
      dialog = c.instance();
    } else {
      // A plain dialog has no family class behind it, so whatever it shows afterwards comes from
      // the row and the two values alone.
      dialog = plain.emplace_back(new orvix::engine::CDlgBase());
      const FamilyRow* row = FindFamilyRow(c.name);
      ASSERT_NE(row, nullptr);
      // Called directly with the row, without a slot or static pointer. It returns true when the
      // layout was read, and the checks below need that window.
      ASSERT_TRUE(CreateFromFamilyRow(*dialog, *row, c.show, c.topMost));
      EXPECT_EQ(dialog->getFileName(), "/data/gui/" + std::string(c.layout));
    }
    const auto& top = CDlgMgr::instance().topMostDialogs();
    // Compares the two truth values: the dialog must be in the top-most list exactly once, or not
    // there when the case expects the normal layer.
    EXPECT_EQ(std::count(top.begin(), top.end(), dialog) == 1, c.topMostLayer);
    EXPECT_TRUE(CDlgMgr::instance().isRegistered(dialog));
    EXPECT_EQ(dialog->isShow(), c.shown);
    EXPECT_EQ(dialog->getAlwaysShow(), c.always);
  }
}

// No layout is written here. An "init" row sets its always-shown flag after a successful read,
// unlike the "ctor" row of LoadingDlg, which has the flag without a window.
TEST_F(DialogFamilyTest, AlwaysShownOfInitDlgNeedsTheLayout) {
  WebNoticeDlg* notice = WebNoticeDlg::Instance();
  EXPECT_EQ(notice->getWindow(), nullptr);
  EXPECT_FALSE(notice->getAlwaysShow());
}

TEST_F(DialogFamilyTest, StaticPointerDialogIsBuiltOnceAndRebuiltOnlyAfterADestroy) {
  writeWindowLayout("battleBonuds.xml", "bonus");
  BattleBonusDlg* bonus = BattleBonusDlg::Instance();
  EXPECT_EQ(BattleBonusDlg::Instance(), bonus);
  EXPECT_TRUE(BattleBonusDlg::hasInstance());
  bonus->Show(true, false);
  EXPECT_TRUE(BattleBonusDlg::isShow());
  BattleBonusDlg::hide();
  EXPECT_FALSE(BattleBonusDlg::isShow());
  // Destroying through the manager must also reset the static pointer, or the next query would use
  // a freed object.
  CDlgMgr::instance().destroyDialog(bonus);
  EXPECT_FALSE(BattleBonusDlg::hasInstance());
  // Compared with null and not with the old pointer, because the new object may be given the freed
  // address.
  EXPECT_NE(BattleBonusDlg::Instance(), nullptr);
}

// A slot source can hand out slots that exist already; a class it does not know gets a new one
// from the registry.
TEST_F(DialogFamilyTest, SlotComesFromTheSlotSourceWhenItKnowsTheClass) {
  uint32_t tableSlot = 0;
  // Takes a real registry slot to stand for the one the source knows. This comes before the size
  // is noted, so it does not count as growth.
  orvix::engine::CDlgSingleton::allocRegistrySlot(&tableSlot);
  std::vector<std::string> asked;
  // The source answers true and fills the slot for CDlgMap, and false for other names. It captures
  // locals by reference, so it must not stay set after this test.
  SetFamilySlotSource([&](std::string_view name, uint32_t& slot) {
    asked.emplace_back(name);
    if (name != "CDlgMap") return false;
    slot = tableSlot;
    return true;
  });
  // The size before both lookups: CDlgMap must leave it alone, and CDlgSwitch must raise it by
  // one.
  const size_t before = orvix::engine::CDlgSingleton::registrySize();
  EXPECT_EQ(FamilySlotFor("CDlgMap"), tableSlot);
  EXPECT_EQ(orvix::engine::CDlgSingleton::registrySize(), before);
  const uint32_t own = FamilySlotFor("CDlgSwitch");
  // A new slot's index is the old size: with 5 slots before, the new one is 5 and the size becomes
  // 6.
  EXPECT_EQ(own, before);
  EXPECT_EQ(orvix::engine::CDlgSingleton::registrySize(), before + 1);
  // The source is asked first and once for each lookup, also for the class it turns down.
  EXPECT_EQ(asked, (std::vector<std::string>{"CDlgMap", "CDlgSwitch"}));
  // Clears the source before the locals it refers to go out of scope, so later slot lookups go to
  // the registry again.
  SetFamilySlotSource(nullptr);
}

}  // namespace
}  // namespace client::hud::test
