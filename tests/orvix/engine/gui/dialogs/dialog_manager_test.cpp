// The dialog manager and the dialog base's showing: events, sounds, keys,
// closing, the popup, LoadGUI with dialog and parent files, the registry,
// IntervalTimer, the script show hook, and dialogs destroyed by their own
// hooks.
#include <lua.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "script/lua_manager.h"
#include "support/recording_dialog.h"

namespace dialog_manager_tests {

using orvix::engine::CDlgBase;
using orvix::engine::CDlgLua;
using orvix::engine::CDlgMgr;
using orvix::engine::CDlgSingleton;
using orvix::engine::GUIEvent;
using orvix::engine::IntervalTimer;
using orvix::engine::Widget;
using orvix::test::DialogTest;
using orvix::test::LayoutControl;
using orvix::test::PlainRecordingDialog;
using orvix::test::RecordingDialog;
using orvix::test::RecordingSounds;
using orvix::test::WriteAttributeLayout;

// makeDialog hands out dialogs made with new and keeps no list of them. What a test leaves
// registered goes in the base TearDown's destroyAll, after which no dialog and no extra live
// object may remain.
class DialogManager : public DialogTest {
 public:
  // A plain dialog from a window with one button, registered in the list
  // asked for and shown.
  PlainRecordingDialog* makeDialog(const std::string& prefix, bool topMost = false,
                                   bool show = true) {
    // The window covers (10, 10) to (110, 90) and the button, placed against the window, (20, 20)
    // to (50, 40) on screen. Flag 8 on width and height keeps the GUI scale out of the sizes.
    LayoutControl window{"window", prefix + "Win", {10, 10, 100, 80}, {0, 0, 8, 8}};
    window.children.push_back({"button", prefix + "Btn", {10, 10, 30, 20}, {0, 0, 8, 8}});
    const std::string file = writeLayout(prefix + ".xml", WriteAttributeLayout({window}));
    auto* dialog = new PlainRecordingDialog();
    dialog->setTopMostFlag(topMost);
    EXPECT_TRUE(dialog->Create(file.c_str(), show, topMost));
    return dialog;
  }

  CDlgMgr& manager() { return CDlgMgr::instance(); }
};

// The manager finds the dialog through the event's widget, so the test fills in records by hand
// and passes them straight in, without the GUI root's queue.
TEST_F(DialogManager, EventsReachTheOwnerWithSounds) {
  RecordingSounds sounds;
  PlainRecordingDialog* dialog = makeDialog("ev");
  Widget* button = dialog->findCtrl("evBtn");
  GUIEvent click = event(orvix::engine::kEventClick, button);
  EXPECT_EQ(manager().onGUIEvent(&click), 2);
  EXPECT_EQ(dialog->hooks, (std::vector<std::string>{"ProcessMsg 3"}));
  // A sound set on the button replaces the default 8, so the second click plays 42.
  button->setClickSound(42);
  manager().onGUIEvent(&click);
  GUIEvent enter = event(orvix::engine::kEventMouseEnter, button, 7, 9);
  EXPECT_EQ(manager().onGUIEvent(&enter), 2);
  EXPECT_EQ(dialog->getPromptWidget(), button);
  EXPECT_EQ(dialog->promptData1(), 7);
  EXPECT_EQ(dialog->promptData2(), 9);
  EXPECT_EQ(sounds.played, (std::vector<int32_t>{8, 42, 10}));

  // A right click on a button does not close; on the window it hides with
  // the hide sound, unless the dialog always shows.
  sounds.played.clear();
  GUIEvent rightOnButton = event(orvix::engine::kEventRightClick, button);
  manager().onGUIEvent(&rightOnButton);
  EXPECT_TRUE(dialog->isShow());
  dialog->setAlwaysShow(true);
  GUIEvent rightOnWindow = event(orvix::engine::kEventRightClick, dialog->getWindow());
  manager().onGUIEvent(&rightOnWindow);
  EXPECT_TRUE(dialog->isShow());
  dialog->setAlwaysShow(false);
  manager().onGUIEvent(&rightOnWindow);
  EXPECT_FALSE(dialog->isShow());
  // A single 7 comes from the one hide; the two right clicks that left the dialog up played
  // nothing.
  EXPECT_EQ(sounds.played, (std::vector<int32_t>{7}));

  // An event of a widget without a dialog answers 0.
  const int32_t rect[4] = {0, 0, 5, 5};
  // Made directly on the GUI root, so no dialog owns it. Destroying dialogs would not reach it,
  // hence the destroyWidget call at the end.
  auto loose = root_->createWidget("button", "evLoose", "", nullptr, rect, 3);
  GUIEvent looseClick = event(orvix::engine::kEventClick, loose.get());
  EXPECT_EQ(manager().onGUIEvent(&looseClick), 0);
  root_->destroyWidget(loose.get());
}

// A drop concerns two dialogs: the event's widget leads to the target, which gets ProcessMsg, and
// data1Widget leads to the source, which gets Drag with both control names.
TEST_F(DialogManager, DropReachesTargetThenSource) {
  PlainRecordingDialog* source = makeDialog("dsA");
  PlainRecordingDialog* target = makeDialog("dsB");
  // data2 packs two 16-bit numbers: 0x00050003 holds 3 in the low half and 5 in the high half, and
  // the Drag hook receives them in that order.
  GUIEvent drop = event(orvix::engine::kEventDrop, target->findCtrl("dsBBtn"), 0, 0x00050003u);
  drop.data1Widget = source->findCtrl("dsABtn");
  EXPECT_EQ(manager().onGUIEvent(&drop), 2);
  EXPECT_EQ(target->hooks, (std::vector<std::string>{"ProcessMsg 6"}));
  EXPECT_EQ(source->hooks, (std::vector<std::string>{"Drag dsABtn dsBBtn 3 5"}));
}

// The walk asks dialogs in order of registration and stops at the first one that answers 1.
// Dialogs that are hidden or have key input off are left out.
TEST_F(DialogManager, KeyWalkOrder) {
  PlainRecordingDialog* first = makeDialog("kA");
  PlainRecordingDialog* second = makeDialog("kB");
  first->keyAnswer = 1;
  second->keyAnswer = 1;
  EXPECT_EQ(manager().onKeyDown(4), 1);
  EXPECT_EQ(first->hooks, (std::vector<std::string>{"KeyDown 4"}));
  EXPECT_TRUE(second->hooks.empty()) << "the one registered first takes it";
  first->hooks.clear();
  first->setKeyInput(false);
  EXPECT_EQ(manager().onKeyUp(5), 1);
  EXPECT_TRUE(first->hooks.empty()) << "keyInput clear: never asked";
  EXPECT_EQ(second->hooks, (std::vector<std::string>{"KeyUp 5"}));
  second->hooks.clear();
  second->Show(false, false);
  EXPECT_EQ(manager().onKeyDown(4), 0);
  EXPECT_TRUE(second->hooks.empty());

  // A shown top-most dialog swallows every key.
  PlainRecordingDialog* top = makeDialog("kT", true);
  // Shown again with keyAnswer still 1, this dialog would take the key if the walk went on past
  // the top-most one.
  second->Show(true, false);
  // The test gives the top-most dialog no keyAnswer, yet the result is 2: being shown and top-most
  // is enough to end the walk.
  EXPECT_EQ(manager().onKeyDown(9), 2);
  EXPECT_EQ(top->hooks, (std::vector<std::string>{"KeyDown 9"}));
  EXPECT_TRUE(second->hooks.empty());
  EXPECT_TRUE(manager().isTopMostShown());

  // A hidden GUI root: 0 for every key.
  root_->setVisible(false);
  EXPECT_EQ(manager().onKeyDown(9), 0);
  root_->setVisible(true);
}

TEST_F(DialogManager, CancelClosesTheFrontDialogOnly) {
  PlainRecordingDialog* back = makeDialog("cA");
  PlainRecordingDialog* front = makeDialog("cB");
  front->bringToFront();
  EXPECT_TRUE(manager().closeTopDialog());
  EXPECT_FALSE(front->isShow());
  EXPECT_TRUE(back->isShow());
  EXPECT_EQ(front->hooks, (std::vector<std::string>{"OnDismiss"}));
  // The other dialog is already hidden, so with this one set to always show there is nothing left
  // to close and the answer is false.
  back->setAlwaysShow(true);
  EXPECT_FALSE(manager().closeTopDialog());
  EXPECT_TRUE(back->isShow());
}

TEST_F(DialogManager, PopupHidesOnClicksElsewhere) {
  PlainRecordingDialog* popup = makeDialog("pp");
  PlainRecordingDialog* other = makeDialog("po");
  // From here on a click owned by another dialog hides the popup, while one from its own controls
  // leaves it up.
  manager().setPopupDialog(popup);
  GUIEvent own = event(orvix::engine::kEventClick, popup->findCtrl("ppBtn"));
  manager().onGUIEvent(&own);
  EXPECT_TRUE(popup->isShow());
  GUIEvent elsewhere = event(orvix::engine::kEventClick, other->findCtrl("poBtn"));
  manager().onGUIEvent(&elsewhere);
  EXPECT_FALSE(popup->isShow());
  EXPECT_EQ(manager().getPopupDialog(), popup) << "the popup stays set";
  // Shown again first, otherwise the check that clearing the popup hides it would pass without
  // proving anything.
  popup->Show(true, false);
  manager().setPopupDialog(nullptr);
  EXPECT_FALSE(popup->isShow());
  EXPECT_EQ(manager().getPopupDialog(), nullptr);
  // Destroying the dialog has to clear the manager's popup pointer as well, or later events would
  // be compared with, or hide, a freed dialog.
  manager().setPopupDialog(popup);
  manager().destroyDialog(popup);
  EXPECT_EQ(manager().getPopupDialog(), nullptr);
}

TEST_F(DialogManager, ShowPlaysSoundsAndCallsTheScriptHook) {
  RecordingSounds sounds;
  PlainRecordingDialog* dialog = makeDialog("sh", false, false);
  LuaManager* lua = LuaManager::getInstance();
  ASSERT_TRUE(
      lua->DoString("shown = {} function onShow(state) shown[#shown + 1] = tostring(state) end "
                    "function onHide() shown[#shown + 1] = 'hidden' end "
                    "function broken() error('no way') end"));
  luabind::object hook;
  ASSERT_TRUE(lua->getLuaObj(hook, "onShow", LUA_TFUNCTION));
  // Until SetOnShowFalse is called, this one hook serves both directions and gets the new state as
  // its argument.
  dialog->SetOnShow(hook);
  dialog->Show(true, true);
  dialog->Show(true, true);  // already shown: nothing
  dialog->Show(false, false);
  ASSERT_TRUE(lua->getLuaObj(hook, "onHide", LUA_TFUNCTION));
  dialog->SetOnShowFalse(hook);
  dialog->Show(true, false);
  dialog->Show(false, true);
  ASSERT_TRUE(lua->DoString("result = table.concat(shown, ',')"));
  luabind::object result;
  ASSERT_TRUE(lua->getLuaObj(result, "result", LUA_TSTRING));
  // Four changes of state leave three entries: "true" and "false" from onShow, then "hidden" from
  // onHide. The show between them, made after SetOnShowFalse, adds none.
  EXPECT_EQ(luabind::object_cast<std::string>(result), "true,false,hidden");
  // A sound needs both a change of state and a true second argument: the first show gives 6 and
  // the last hide 7, while the repeated show and the calls with false stay silent.
  EXPECT_EQ(sounds.played, (std::vector<int32_t>{6, 7}));
  ASSERT_TRUE(lua->getLuaObj(hook, "broken", LUA_TFUNCTION));
  // An error raised inside the script hook ends in the log, and the dialog must come out hidden
  // all the same.
  dialog->SetOnShowFalse(hook);
  log_.clear();
  dialog->Show(true, false);
  dialog->Show(false, false);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call CDlgBase::onShow. bug:"));
  EXPECT_FALSE(dialog->isShow());
}

// LoadGUI goes by the file's root: a window with a new id makes a dialog, an id that names a
// dialog merges into it, and elements with a "parent" attribute are placed one by one into
// existing containers.
TEST_F(DialogManager, LoadGUIDialogAndParentFiles) {
  LayoutControl window{"window", "lgWin", {0, 0, 100, 80}, {0, 0, 8, 8}};
  window.children.push_back({"button", "lgBtn", {1, 1, 10, 10}, {0, 0, 8, 8}});
  window.attributes = {{"show", "0"}};
  const std::string file = writeLayout("lg.xml", WriteAttributeLayout({window}));
  CDlgBase* dialog = manager().LoadGUI(file.c_str(), false);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isScriptDialog());
  EXPECT_FALSE(dialog->isShow());
  EXPECT_EQ(manager().findDialogByName("lgWin"), dialog);

  // A file whose root "id" names the dialog merges into it.
  window.children.push_back({"label", "lgExtra", {2, 2, 10, 10}, {0, 0, 8, 8}});
  const size_t before = manager().dialogCount();
  const std::string merge = writeLayout("lgmerge.xml", WriteAttributeLayout({window}));
  Widget* button = dialog->findCtrl("lgBtn");
  EXPECT_EQ(manager().LoadGUI(merge.c_str(), false), dialog);
  EXPECT_EQ(manager().dialogCount(), before);
  EXPECT_EQ(dialog->findCtrl("lgBtn"), button) << "same-named controls reused";
  EXPECT_NE(dialog->findCtrl("lgExtra"), nullptr);
  EXPECT_FALSE(dialog->isReloading()) << "the merge clears the reloading flag";

  // A parent file adds a control to the named container of a dialog.
  const std::string parentFile = writeLayout(
      "lgparent.xml",
      "<button parent=\"lgWin\" id=\"lgAdded\"><rect value=\"3,4,5,6\" align=\"0,0,8,8\"/>"
      "</button><label parent=\"lgNobody\" id=\"lgLost\"/><button parent=\"lgLoose\" "
      "id=\"lgOrphan\"/>");
  const int32_t rect[4] = {0, 0, 5, 5};
  // A container that exists but belongs to no dialog. Together with lgWin and the unknown lgNobody
  // it covers three outcomes: control added, parent not found, parent without a dialog.
  auto loose = root_->createWidget("window", "lgLoose", "", nullptr, rect, 3);
  log_.clear();
  // A parent file makes no dialog of its own, so the answer is null even though lgAdded was
  // placed.
  EXPECT_EQ(manager().LoadGUI(parentFile.c_str(), false), nullptr);
  Widget* added = dialog->findCtrl("lgAdded");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->getParent(), dialog->getWindow());
  EXPECT_EQ(rectOf(added), (std::vector<int32_t>{3, 4, 5, 6}));
  EXPECT_TRUE(log_.contains("CDlgMgr::LoadGUI(/gui/lgparent.xml), can't find parent<lgNobody>"));
  EXPECT_TRUE(
      log_.contains("CDlgMgr::LoadGUI(/gui/lgparent.xml), parent<lgLoose> ownerdlg is null."));
  EXPECT_EQ(named("lgOrphan"), nullptr);
  EXPECT_FALSE(dialog->isReloading());
  root_->destroyWidget(loose.get());
  loose.reset();

  log_.clear();
  EXPECT_EQ(manager().LoadGUI("/gui/none.xml", false), nullptr);
  EXPECT_TRUE(log_.contains("CDlgMgr::LoadGUI(/gui/none.xml),open failed."));
  const std::string empty = writeLayout("lgempty.xml", "not xml at all");
  EXPECT_EQ(manager().LoadGUI(empty.c_str(), false), nullptr);
  EXPECT_TRUE(log_.contains("CDlgMgr::LoadGUI(/gui/lgempty.xml),no root element."));
  const std::string noWindow = writeLayout("lgnowin.xml", "<button id=\"lgNoWin\"/>");
  const size_t count = manager().dialogCount();
  EXPECT_EQ(manager().LoadGUI(noWindow.c_str(), false), nullptr);
  EXPECT_EQ(manager().dialogCount(), count);

  manager().destroyDialogByName("lgWin");
  EXPECT_EQ(manager().findDialogByName("lgWin"), nullptr);
  manager().destroyDialogByName("lgWin");  // no entry: nothing
  manager().report();
  EXPECT_TRUE(log_.contains("CDlgMgr::Dialog count=0."));
}

TEST_F(DialogManager, CreateDlgLuaNamesItsWindow) {
  const int32_t values[4] = {5, 5, 50, 40};
  const uint32_t flags[4] = {0, 0, 8, 8};
  CDlgBase* dialog =
      manager().createDlgLua("luaWin", "Caption", "tip", values, flags, 3, true, true);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(manager().findDialogByName("luaWin"), dialog);
  EXPECT_TRUE(dialog->getWindow()->isMovable());
  EXPECT_TRUE(dialog->isShow());
  EXPECT_EQ(manager().topMostDialogs().size(), 1u);
  manager().destroyShownTopMost();
  EXPECT_EQ(manager().findDialogByName("luaWin"), nullptr);
  EXPECT_EQ(manager().dialogCount(), 0u);
}

// Hooks that destroy dialogs in the middle of the manager's work: nothing
// freed is touched (the sanitizer watches), walks skip removed dialogs.
TEST_F(DialogManager, DialogsDestroyedByTheirOwnHooks) {
  PlainRecordingDialog* self = makeDialog("hkA");
  PlainRecordingDialog* other = makeDialog("hkB");
  // Normally a right click on the window goes on to hide the dialog. Once this hook returns, the
  // manager must notice that the dialog is gone before it touches it; the answer is still 2.
  self->onMessage = [&](GUIEvent*) {
    manager().destroyDialog(self);
    return 0;
  };
  GUIEvent right = event(orvix::engine::kEventRightClick, self->getWindow());
  EXPECT_EQ(manager().onGUIEvent(&right), 2);
  EXPECT_FALSE(manager().isRegistered(self));
  EXPECT_EQ(other->getWindow()->getOwnerDialog(), other);

  // A key hook that destroys the next dialog of the walk.
  PlainRecordingDialog* third = makeDialog("hkC");
  // This dialog was registered before the third, so its hook runs first. The third's answer of 1
  // would show in the result if the walk still reached it.
  other->onKey = [&](uint32_t) {
    manager().destroyDialog(third);
    return 0;
  };
  third->keyAnswer = 1;
  EXPECT_EQ(manager().onKeyDown(4), 0) << "the destroyed dialog is skipped";
  EXPECT_EQ(manager().dialogCount(), 1u);

  // A relayout hook that destroys every dialog.
  PlainRecordingDialog* fourth = makeDialog("hkD");
  // destroyAll takes down the dialog whose hook is running as well as the fourth, so relayoutAll
  // may touch neither of them once the hook returns.
  other->onResize = [&] { manager().destroyAll(); };
  manager().relayoutAll();
  EXPECT_EQ(manager().dialogCount(), 0u);
  (void)fourth;
}

// A control moved out of its dialog's window forgets the dialog when the
// dialog goes, so a queued event for it reaches no freed dialog.
TEST_F(DialogManager, MovedControlForgetsItsDialog) {
  PlainRecordingDialog* dialog = makeDialog("mv");
  // The reference keeps the button alive for the checks below, and addChild moves it under the GUI
  // root so that it does not go down with the window.
  orvix::utils::AutoRef<Widget> button(dialog->findCtrl("mvBtn"));
  root_->addChild(button.get());
  manager().destroyDialog(dialog);
  EXPECT_EQ(button->getOwnerDialog(), nullptr);
  GUIEvent late = event(orvix::engine::kEventClick, button.get());
  EXPECT_EQ(manager().onGUIEvent(&late), 0);
}

// A singleton dialog has a fixed slot that stays empty until the first Instance call; asking for
// the slot or for isShowNow creates nothing.
TEST_F(DialogManager, RegistrySlotsAndInstance) {
  EXPECT_LT(RecordingDialog::slot, CDlgSingleton::registrySize());
  EXPECT_FALSE(RecordingDialog::isShowNow());
  EXPECT_EQ(CDlgSingleton::slotDialog(RecordingDialog::slot), nullptr) << "not created by asking";
  LayoutControl window{"window", "regWin", {0, 0, 50, 50}, {0, 0, 8, 8}};
  RecordingDialog::layoutFile() = writeLayout("reg.xml", WriteAttributeLayout({window}));
  RecordingDialog* dialog = RecordingDialog::Instance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(RecordingDialog::Instance(), dialog);
  EXPECT_EQ(dialog->registryIndex(), RecordingDialog::slot);
  EXPECT_EQ(dialog->hooks, (std::vector<std::string>{"OnCreate", "onXmlLoad window", "onInitDlg"}));
  EXPECT_FALSE(RecordingDialog::isShowNow()) << "loaded hidden";
  EXPECT_TRUE(manager().isRegistered(dialog));
  manager().destroyDialog(dialog);
  EXPECT_EQ(CDlgSingleton::slotDialog(RecordingDialog::slot), nullptr);
  RecordingDialog* fresh = RecordingDialog::Instance();
  EXPECT_EQ(fresh->hooks.front(), "OnCreate");
  // The path is static and outlives the test, so it is emptied again after use.
  RecordingDialog::layoutFile().clear();
  manager().destroyDialog(fresh);

  // A missing layout: still stored and answered, without a window.
  RecordingDialog::layoutFile() = "/gui/none.xml";
  RecordingDialog* windowless = RecordingDialog::Instance();
  EXPECT_EQ(windowless->getWindow(), nullptr);
  EXPECT_FALSE(RecordingDialog::isShowNow());
  RecordingDialog::layoutFile().clear();
  // Plain delete instead of destroyDialog: the destructor itself has to empty the slot.
  delete windowless;
  EXPECT_EQ(CDlgSingleton::slotDialog(RecordingDialog::slot), nullptr);
}

TEST(IntervalTimerChecks, PeriodAndWrap) {
  IntervalTimer timer;
  // check succeeds when more than the period has passed and then makes the given tick the new
  // start. 6000 - 5000 is exactly 1000 and fails, 6001 passes; counted from 6001, 7001 fails and
  // 7002 passes.
  timer.start(1000, 5000);
  EXPECT_FALSE(timer.check(6000)) << "the difference must exceed the period";
  EXPECT_TRUE(timer.check(6001));
  EXPECT_FALSE(timer.check(7001));
  EXPECT_TRUE(timer.check(7002));
  // The 32-bit tick count wraps 296 ms after this start, so tick 500 is 796 ms later and tick 800
  // is 1096 ms later. Unsigned subtraction yields both without a special case.
  timer.start(1000, 4294967000u);
  EXPECT_FALSE(timer.check(500)) << "704 ms across the wrap";
  EXPECT_TRUE(timer.check(800));
  EXPECT_EQ(timer.lastTick(), 800u);
}

}  // namespace dialog_manager_tests
