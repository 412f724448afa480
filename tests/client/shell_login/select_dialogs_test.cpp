// The selection stage's dialogs against the toolkit and the game-server
// stand-in on 127.0.0.1: the role list's rows, clicks and keys, the button
// bar's buttons and fatigue confirmation, the delete confirmation (letter
// case counts, one mismatch box, Enter taken by the confirmation and not by
// the role list), the deletion request and its results, the gateway's seed
// and the fatigue refusal's countdown.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/net_pump.h"
#include "client/hud/common/msgbox_cancel.h"
#include "client/shell/login_screen.h"
#include "client/shell/role_rows.h"
#include "client/shell/select_dialogs.h"
#include "client/shell/select_screen.h"
#include "login_road.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/netio/net_tcp.h"
#include "selection_fixtures.h"
#include "support/capture_appender.h"
#include "support/gui_test_fixture.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"
#include "zephrin/fatigue_rules.h"
#include "zephrin/mac_address.h"

namespace select_dialogs_tests {

using client::shell::CDlgSelect_Operate;
using client::shell::CDlgSelect_RoleShow;
using client::shell::CSelect;
using client::shell::DlgDelCharConfirm;
using cvgame::msg::Bytes;
using cvgame::msg::RoleList;
using orvix::engine::CDlgMgr;
using orvix::engine::CMsgBox;
using orvix::engine::Widget;
using orvix::test::LayoutControl;
using selection_fixtures::Encoded;
using selection_fixtures::MakeList;

constexpr const char* kConfirmText = "DELETE";

std::vector<LayoutControl> RoleShowLayout() {
  LayoutControl root{"window", "select_roleshow", {0, 400, 640, 80}, {}, "", "default"};
  int x = 0;
  for (const char* name :
       {"entergame", "returnlogin", "createrole", "deleterole", "rotateleft", "rotateright"}) {
    root.children.push_back(LayoutControl{"button",
                                          std::string("select_roleshow.button.") + name,
                                          {x, 8, 96, 24},
                                          {},
                                          name,
                                          "default"});
    x += 100;
  }
  root.children.push_back(
      LayoutControl{"label", "select_roleshow.widget.fatigue.info", {0, 40, 200, 16}});
  root.children.push_back(
      LayoutControl{"label", "select_roleshow.widget.fatigue.pkinfo", {200, 40, 200, 16}});
  root.children.push_back(LayoutControl{
      "checkbox", "select_roleshow.checkbox.fatigue.pksure", {400, 40, 16, 16}, {}, "", "default"});
  return {root};
}

std::vector<LayoutControl> ConfirmLayout() {
  LayoutControl root{"window", "select_delchar_confirm", {200, 180, 240, 120}, {}, "", "default"};
  root.children.push_back(LayoutControl{
      "edit", "select_delchar_confirm.edit", {20, 40, 200, 20}, {}, kConfirmText, "default"});
  root.children.push_back(
      LayoutControl{"button", "select_delchar_confirm.ok", {20, 80, 96, 24}, {}, "OK", "default"});
  root.children.push_back(LayoutControl{
      "button", "select_delchar_confirm.cancel", {124, 80, 96, 24}, {}, "Cancel", "default"});
  return {root};
}

std::vector<LayoutControl> CountdownLayout() {
  LayoutControl root{"window", "msgbox_cancel", {200, 180, 240, 110}, {}, "", "default"};
  root.children.push_back(LayoutControl{"label", "msgbox_cancel.label.message", {12, 12, 216, 48}});
  root.children.push_back(
      LayoutControl{"button", "msgbox_cancel.button.cancel", {72, 74, 96, 24}, {}, "", "default"});
  return {root};
}

class SelectDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvix::test::StartGuiKernel();
    orvix::netio::NetIO_Init();
    const int32_t screen[4] = {0, 0, 640, 480};
    orvix::engine::GUIManager::instance().setRect(screen);
    q5Kernel_CreateDirectory("/gui");
    ASSERT_TRUE(q5Kernel_MountVFS("/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    // The main screen's count-down box reads its layout from the engine's
    // GUI folder.
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    writeLayout("msgbox_cancel.xml", CountdownLayout());
    writeLayout("select_operate.xml", selection_fixtures::RoleListLayout());
    writeLayout("select_roleshow.xml", RoleShowLayout());
    writeLayout("select_delchar_confirm.xml", ConfirmLayout());
    client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
    CSelect::resetLastChoice();
    zephrin::fatigueRules() = zephrin::FatigueRules{};

    net_ = std::make_unique<cvgame::net::CClientNetIO_M>();
    ASSERT_TRUE(net_->Init());
    net_->sServerIP = "127.0.0.1";

    client::shell::SelectServices s;
    s.connection = net_.get();
    s.getString = [](const char* key) { return key; };
    s.hideRows = [] { CDlgSelect_Operate::Instance()->hideRows(); };
    s.setRow = [](int32_t row, const cvgame::msg::RoleRecord& role) {
      CDlgSelect_Operate::Instance()->setRow(row, role, "Level %d");
    };
    s.selectRow = [](int32_t row) { CDlgSelect_Operate::Instance()->selectRow(row); };
    s.countdownBox = [](const std::string& text, uint32_t seconds, std::function<void()> end) {
      client::shell::ShowCountdownBox(text, seconds, std::move(end));
    };
    s.fatigueConfirmed = [] { return CDlgSelect_RoleShow::Instance()->checkFatiguePk(true); };
    s.quitGame = [this] { ++quits_; };
    s.startCreateRole = [this] { ++creates_; };
    s.postClientEvent = [this](int32_t type) { events_.push_back(type); };
    s.pingSample = [this](uint32_t tick) { pings_.push_back(tick); };
    CSelect::SetServices(s);

    client::shell::SelectDialogTexts texts;
    texts.getString = [](const char* key) { return key; };
    texts.autoLogin = [this] { return autoLogin_; };
    texts.postClientEvent = [this](int32_t type) { events_.push_back(type); };
    texts.startCreateRole = [this] { ++creates_; };
    client::shell::SetSelectDialogTexts(texts);
    client::shell::RoleRowTexts rowTexts;
    rowTexts.jobs = [](uint16_t bits) { return "jobs " + std::to_string(bits); };
    rowTexts.races = [](uint8_t bits) { return "races " + std::to_string(bits); };
    rowTexts.place = [](int16_t map, const float*) { return "map " + std::to_string(map); };
    CDlgSelect_Operate::SetRowTexts(rowTexts);

    select_ = std::make_unique<CSelect>();
    CDlgSelect_Operate::SetSelect([this] { return select_.get(); });
    CDlgSelect_Operate::Instance()->Show(true, false);
    CDlgSelect_RoleShow::Instance()->Show(true, false);
  }

  void TearDown() override {
    client::shell::CloseCountdownBox();
    CDlgSelect_Operate::SetSelect(nullptr);
    select_.reset();
    CSelect::SetServices({});
    client::shell::SetSelectDialogTexts({});
    CDlgSelect_Operate::SetRowTexts({});
    client::shell::RegisterSelectHandlers(nullptr);
    cvgame::handlers::setTargetHandler(cvgame::handlers::Target::MyView, nullptr);
    cvgame::handlers::setScriptListeners(nullptr);
    net_.reset();
    CDlgSelect_Operate::destroy();
    CDlgMgr::instance().destroyAll();
    orvix::engine::GUIManager::destroyInstance();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/gui");
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    zephrin::fatigueRules() = zephrin::FatigueRules{};
    client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
  }

  void writeLayout(const std::string& name, const std::vector<LayoutControl>& controls) {
    std::ofstream(folder_.root() + "/" + name, std::ios::binary)
        << orvix::test::WriteAttributeLayout(controls);
  }

  int deliver(const RoleList& list) {
    const Bytes bytes = Encoded(list);
    return select_->OnS2CPlayerLogin(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  static Widget* bar(const char* name) { return CDlgSelect_RoleShow::Instance()->control(name); }
  static Widget* rows(const std::string& name) {
    return CDlgSelect_Operate::Instance()->findCtrl(name.c_str());
  }
  static orvix::engine::GUI_checkbox* box(int row) {
    return dynamic_cast<orvix::engine::GUI_checkbox*>(
        rows("select_operate.select" + std::to_string(row)));
  }

  static void post(uint32_t type, Widget* widget, uint32_t data1 = 0) {
    ASSERT_NE(widget, nullptr);
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget;
    event.data1 = data1;
    CDlgMgr::instance().onGUIEvent(&event);
  }
  static void click(Widget* widget) { post(orvix::engine::kEventClick, widget); }

  static std::vector<std::string> openTexts() {
    std::vector<std::string> texts;
    for (CMsgBox* box : CMsgBox::openBoxes())
      texts.push_back(orvix::engine::WideToInternal(box->text().c_str()));
    return texts;
  }
  static void closeBoxes() {
    while (!CMsgBox::openBoxes().empty()) CMsgBox::openBoxes().front()->onOk();
  }

  // The confirmation open now (the newest).
  static DlgDelCharConfirm* confirmation() {
    DlgDelCharConfirm* found = nullptr;
    for (orvix::engine::CDlgBase* dialog : CDlgMgr::instance().normalDialogs())
      if (auto* confirm = dynamic_cast<DlgDelCharConfirm*>(dialog)) found = confirm;
    return found;
  }
  static void type(DlgDelCharConfirm* dialog, const char* text) {
    auto* edit =
        dynamic_cast<orvix::engine::GUI_edit*>(dialog->findCtrl("select_delchar_confirm.edit"));
    ASSERT_NE(edit, nullptr);
    edit->clearText();
    edit->insertTextMB(text);
  }

  bool logged(const std::string& text) const {
    for (const std::string& line : log_.lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  orvix::test::CaptureAppender log_;
  orvix::test::TempDir folder_;
  std::unique_ptr<cvgame::net::CClientNetIO_M> net_;
  std::unique_ptr<CSelect> select_;
  int quits_ = 0, creates_ = 0;
  bool autoLogin_ = false;
  std::vector<int32_t> events_;
  std::vector<uint32_t> pings_;
};

TEST_F(SelectDialogsTest, RowsShowTheirTextsAndABoxClickChoosesItsRow) {
  // Labels show text only: the pointer goes through them.
  EXPECT_FALSE(rows("select_operate.labelname0")->isEnabled());
  EXPECT_FALSE(rows("select_operate.label.race4")->isEnabled());
  ASSERT_EQ(deliver(MakeList({0, 2, 3})), 0);
  const struct {
    const char* label;
    const char* text;
  } labels[] = {{"labelname1", "role2"},
                {"labellvl1", "Level 12"},
                {"labeljob1", "jobs 4"},
                {"labelmap1", "map 22"},
                {"label.race1", "races 3"}};
  for (const auto& l : labels)
    EXPECT_EQ(rows(std::string("select_operate.") + l.label)->getCaption(), l.text) << l.label;
  EXPECT_FALSE(rows("select_operate.window3")->isVisible());

  // The chosen row's box is checked and disabled, the others neither.
  click(box(2));
  EXPECT_EQ(select_->selected(), 3);
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(box(row)->isChecked(), row == 2) << row;
    EXPECT_EQ(box(row)->isEnabled(), row != 2) << row;
  }
  // A box of no role changes nothing.
  click(box(4));
  EXPECT_EQ(select_->selected(), 3);
  EXPECT_TRUE(box(2)->isChecked());
  EXPECT_FALSE(box(4)->isChecked());

  // Shown again with fewer roles, a remembered row past them is dropped.
  CDlgSelect_Operate::Instance()->Show(false, false);
  ASSERT_EQ(deliver(MakeList({1})), 0);
  CDlgSelect_Operate::Instance()->selectRow(2);
  CDlgSelect_Operate::Instance()->Show(true, false);
  EXPECT_EQ(CDlgSelect_Operate::Instance()->selectedRow(), -1);
}

TEST_F(SelectDialogsTest, TheButtonBarEntersCreatesGoesBackAndRotates) {
  // Enter without a role: the box that asks for one.
  click(bar("select_roleshow.button.entergame"));
  EXPECT_EQ(openTexts(), std::vector<std::string>{"ERROR_SELECT2GAME"});
  closeBoxes();

  // Create: the creation screen below five roles, the full box at five.
  ASSERT_EQ(deliver(MakeList({0, 1, 2, 3})), 0);
  click(bar("select_roleshow.button.createrole"));
  EXPECT_EQ(creates_, 1);
  EXPECT_TRUE(openTexts().empty());
  ASSERT_EQ(deliver(MakeList({0, 1, 2, 3, 4})), 0);
  click(bar("select_roleshow.button.createrole"));
  EXPECT_EQ(creates_, 1);
  EXPECT_EQ(openTexts(), std::vector<std::string>{"ERROR_ROLEFULL"});
  closeBoxes();

  // Back to the login: the event, and the button disabled until the stage
  // starts again; under automatic login it is not shown at all.
  Widget* back = bar("select_roleshow.button.returnlogin");
  click(back);
  EXPECT_EQ(events_, std::vector<int32_t>{1});
  EXPECT_FALSE(back->isEnabled());
  client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
  select_->enterSelect(true);
  EXPECT_TRUE(back->isEnabled());
  EXPECT_TRUE(back->isVisible());
  autoLogin_ = true;
  CDlgSelect_RoleShow::Instance()->updateReturnButton();
  EXPECT_FALSE(back->isVisible());

  // A rotate button turns while the left button holds it down.
  const struct {
    const char* button;
    uint32_t event;
    uint32_t buttons;
    bool left, right;
  } steps[] = {
      {"rotateleft", orvix::engine::kEventPressed, orvix::engine::kButtonLeft, true, false},
      {"rotateleft", orvix::engine::kEventMouseLeave, 0, false, false},
      {"rotateright", orvix::engine::kEventPressed, orvix::engine::kButtonRight, false, false},
      {"rotateright", orvix::engine::kEventPressed, orvix::engine::kButtonLeft, false, true},
      {"rotateright", orvix::engine::kEventClick, 0, false, false},
      {"rotateleft", orvix::engine::kEventPressed, orvix::engine::kButtonLeft, true, false},
      {"rotateleft", orvix::engine::kEventDoubleClick, 0, false, false},
  };
  for (const auto& step : steps) {
    post(step.event, bar((std::string("select_roleshow.button.") + step.button).c_str()),
         step.buttons);
    EXPECT_EQ(select_->rotatingLeft(), step.left) << step.button << " " << step.event;
    EXPECT_EQ(select_->rotatingRight(), step.right) << step.button << " " << step.event;
  }
}

// The role list's fatigue state arms the confirmation (not at 3) and shows
// the notice (not at 2 or 3); an armed confirmation with its box cleared
// refuses entering with one box.
TEST_F(SelectDialogsTest, TheFatigueConfirmationFollowsTheRoleList) {
  CDlgSelect_RoleShow* roleShow = CDlgSelect_RoleShow::Instance();
  Widget* sure = bar("select_roleshow.checkbox.fatigue.pksure");
  EXPECT_FALSE(roleShow->fatigueArmed());
  EXPECT_FALSE(sure->isVisible());
  EXPECT_FALSE(bar("select_roleshow.widget.fatigue.info")->isVisible());
  EXPECT_TRUE(dynamic_cast<orvix::engine::GUI_checkbox*>(sure)->isChecked());
  const struct {
    uint8_t state;
    bool armed, info;
  } cases[] = {{0, true, true}, {1, true, true}, {2, true, false}, {3, false, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(deliver(MakeList({0}, c.state)), 0);
    closeBoxes();
    EXPECT_EQ(roleShow->fatigueArmed(), c.armed) << int{c.state};
    EXPECT_EQ(sure->isVisible(), c.armed) << int{c.state};
    EXPECT_EQ(bar("select_roleshow.widget.fatigue.pkinfo")->isVisible(), c.armed);
    EXPECT_EQ(bar("select_roleshow.widget.fatigue.info")->isVisible(), c.info) << int{c.state};
  }
  ASSERT_EQ(deliver(MakeList({0}, 2)), 0);
  dynamic_cast<orvix::engine::GUI_checkbox*>(sure)->setChecked(false);
  EXPECT_FALSE(roleShow->checkFatiguePk(false));
  EXPECT_TRUE(openTexts().empty());
  select_->enterGame();
  select_->enterGame();
  EXPECT_EQ(select_->waitBox(), nullptr);
  EXPECT_EQ(openTexts(),
            (std::vector<std::string>{"STRING_FATIGUE_PK_SURE", "STRING_FATIGUE_PK_SURE"}));
  closeBoxes();
  roleShow->armFatigue(false);
  EXPECT_TRUE(roleShow->checkFatiguePk(true));
}

// The typed text must equal the layout's text, letter case included; a
// wrong text opens one mismatch box however often OK is pressed, and a new
// one only after it closed; Escape and cancel close the confirmation.
TEST_F(SelectDialogsTest, TheDeleteConfirmationIsCaseSensitiveWithOneMismatchBox) {
  ASSERT_EQ(deliver(MakeList({0, 1})), 0);
  click(bar("select_roleshow.button.deleterole"));
  DlgDelCharConfirm* dialog = confirmation();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->confirmationText(), kConfirmText);
  auto* edit =
      dynamic_cast<orvix::engine::GUI_edit*>(dialog->findCtrl("select_delchar_confirm.edit"));
  ASSERT_NE(edit, nullptr);
  edit->prepareCaption();
  EXPECT_EQ(edit->getCaption(), "");
  EXPECT_EQ(orvix::engine::DialogGuiRoot().getFocus(), edit);

  for (const char* wrong : {"delete", "Delete", "DELETE ", "DELET", ""}) {
    type(dialog, wrong);
    // Enter reaches the confirmation (not the role list); then the top-most
    // box takes the keys.
    EXPECT_EQ(CDlgMgr::instance().onKeyDown(client::shell::kLoginKeyEnter), 1);
    click(dialog->findCtrl("select_delchar_confirm.ok"));
    click(dialog->findCtrl("select_delchar_confirm.ok"));
    EXPECT_EQ(CDlgMgr::instance().onKeyDown(client::shell::kLoginKeyEnter), 2);
    EXPECT_EQ(openTexts(), std::vector<std::string>{"DEL_CHAR_INPUT_UNMATCH"}) << wrong;
    EXPECT_EQ(confirmation(), dialog) << wrong;
    closeBoxes();
    EXPECT_FALSE(dialog->mismatchOpen());
  }
  // The role list's Enter went to the confirmation: no enter request.
  EXPECT_EQ(select_->waitBox(), nullptr);

  // Cancel, and Escape, close it; so does a right text after a mismatch
  // box that is still open, whose close then reaches nothing.
  click(dialog->findCtrl("select_delchar_confirm.cancel"));
  EXPECT_EQ(confirmation(), nullptr);
  EXPECT_EQ(DlgDelCharConfirm::openCount(), 0);
  EXPECT_EQ(CDlgMgr::instance().onKeyUp(client::shell::kSelectKeyDelete), 1);
  ASSERT_NE(confirmation(), nullptr);
  EXPECT_EQ(CDlgMgr::instance().onKeyDown(client::shell::kLoginKeyEscape), 1);
  EXPECT_EQ(confirmation(), nullptr);
  dialog = DlgDelCharConfirm::open();
  ASSERT_NE(dialog, nullptr);
  type(dialog, "nope");
  dialog->confirm();
  type(dialog, kConfirmText);
  dialog->confirm();
  EXPECT_EQ(confirmation(), nullptr);
  closeBoxes();
  // Without a connection nothing was sent, and the role stays.
  EXPECT_EQ(select_->roleCount(), 2);
}

// The whole road of a deletion on the stand-in: the request with the
// chosen role's slot and the MAC text, delete and create disabled until the
// result, which removes the role; a result for slot 7 changes nothing.
TEST_F(SelectDialogsTest, ADeletionRemovesTheRoleAndASlotOfFiveOrMoreIsIgnored) {
  orvix::testpeer::LoginRoadConfig config;
  config.password = "sample";
  config.roleSlots = {0, 2};
  orvix::testpeer::LoginRoadPeer peer(config);
  ASSERT_NO_FATAL_FAILURE(selection_fixtures::ConnectToStandIn(*net_, peer, "sample",
                                                               [this] { return select_.get(); }));
  ASSERT_EQ(select_->roleCount(), 2);
  ASSERT_EQ(CDlgMgr::instance().onKeyDown(client::shell::kSelectKeyDown), 1);
  EXPECT_EQ(select_->selected(), 2);

  EXPECT_EQ(CDlgMgr::instance().onKeyUp(client::shell::kSelectKeyDelete), 1);
  DlgDelCharConfirm* dialog = confirmation();
  ASSERT_NE(dialog, nullptr);
  type(dialog, kConfirmText);
  EXPECT_EQ(CDlgMgr::instance().onKeyDown(client::shell::kLoginKeyEnter), 1);
  EXPECT_EQ(confirmation(), nullptr);
  EXPECT_FALSE(bar("select_roleshow.button.deleterole")->isEnabled());
  EXPECT_FALSE(bar("select_roleshow.button.createrole")->isEnabled());

  ASSERT_TRUE(peer.step());
  const orvix::testpeer::ReceivedMessage& request = peer.received().back();
  EXPECT_EQ(request.id, cvgame::msg::kDeleteRole);  // the plain sender, no envelope
  ASSERT_EQ(request.message.size(), 21u);
  EXPECT_EQ(request.message[2], 2);
  char mac[18] = {};
  zephrin::GetFirstEthernetPhysicalAddress(mac, sizeof mac);
  EXPECT_EQ(Bytes(request.message.begin() + 3, request.message.end()), Bytes(mac, mac + 18));

  ASSERT_TRUE(cvgame::test::pumpUntil(*net_, [&] { return select_->roleCount() == 1; }));
  EXPECT_EQ(select_->role(2).roleId, 0u);
  EXPECT_EQ(select_->selected(), 0);
  EXPECT_EQ(CDlgSelect_Operate::Instance()->rowName(0), "Sample");
  EXPECT_FALSE(rows("select_operate.window1")->isVisible());
  EXPECT_TRUE(box(0)->isChecked());
  for (const char* button : {"deleterole", "createrole", "entergame"})
    EXPECT_TRUE(bar((std::string("select_roleshow.button.") + button).c_str())->isEnabled())
        << button;

  ASSERT_TRUE(peer.sendMessage(Encoded(cvgame::msg::DeleteRoleResult{.slot = 7})));
  ASSERT_TRUE(cvgame::test::pumpUntil(
      *net_, [&] { return logged("[CSelect::OnS2CPlayerDeleteRole] a deletion of slot 7"); }));
  EXPECT_EQ(select_->roleCount(), 1);
  EXPECT_EQ(select_->role(0).roleId, 42u);

  // The last role goes: enter and delete are disabled.
  ASSERT_TRUE(peer.sendMessage(Encoded(cvgame::msg::DeleteRoleResult{.slot = 0})));
  ASSERT_TRUE(cvgame::test::pumpUntil(*net_, [&] { return select_->roleCount() == 0; }));
  EXPECT_FALSE(bar("select_roleshow.button.entergame")->isEnabled());
  EXPECT_FALSE(bar("select_roleshow.button.deleterole")->isEnabled());
  EXPECT_TRUE(bar("select_roleshow.button.createrole")->isEnabled());
  net_->Disconnect();
}

// The role count is the occupied slots: a list that names a slot twice,
// or gives a free slot's record, counts each role once; so the create
// button still opens the creation screen.
TEST_F(SelectDialogsTest, ARoleListCountsEachOccupiedSlotOnce) {
  RoleList twice = MakeList({3, 3, 3, 3, 3});
  ASSERT_EQ(deliver(twice), 0);
  EXPECT_EQ(select_->roleCount(), 1);
  RoleList freeSlot = MakeList({1, 2});
  freeSlot.roles[1].record.roleId = 0;
  ASSERT_EQ(deliver(freeSlot), 0);
  EXPECT_EQ(select_->roleCount(), 1);
  ASSERT_EQ(deliver(twice), 0);
  click(bar("select_roleshow.button.createrole"));
  EXPECT_EQ(creates_, 1);
  EXPECT_TRUE(openTexts().empty());
}

// Without a chosen role the deletion is refused with its line.
TEST_F(SelectDialogsTest, DeletingWithoutAChosenRoleSendsNothing) {
  select_->OnConfirmDeleteChar_Yes();
  EXPECT_TRUE(logged("[CSelect::OnConfirmDeleteChar_Yes]: index"));
  EXPECT_TRUE(bar("select_roleshow.button.deleterole")->isEnabled());
}

// 82: the gateway's seed goes to the connection and its tick to the
// network-delay statistics; 768 hides the rows; short messages are refused.
TEST_F(SelectDialogsTest, GatewaySeedAndBackToLogin) {
  const Bytes gateway = Encoded(cvgame::msg::GatewayConnect{.seed = 0xABCD, .tick = 77});
  EXPECT_EQ(
      select_->OnGW2CPlayerConnect(nullptr, gateway.data(), static_cast<uint32_t>(gateway.size())),
      0);
  EXPECT_EQ(net_->seed(), 0xABCDu);
  EXPECT_EQ(pings_, std::vector<uint32_t>{77});
  EXPECT_EQ(select_->OnGW2CPlayerConnect(nullptr, gateway.data(), 9), -1);
  EXPECT_EQ(pings_.size(), 1u);

  ASSERT_EQ(deliver(MakeList({0, 1})), 0);
  EXPECT_TRUE(rows("select_operate.window1")->isVisible());
  const Bytes back = Encoded(cvgame::msg::BackToLogin{});
  EXPECT_EQ(select_->OnBackToLogin(back.data(), static_cast<uint32_t>(back.size())), 0);
  EXPECT_FALSE(rows("select_operate.window0")->isVisible());
  EXPECT_FALSE(rows("select_operate.window1")->isVisible());
  EXPECT_EQ(select_->roleCount(), 2) << "no role record changes";

  const Bytes deleted = Encoded(cvgame::msg::DeleteRoleResult{.slot = 1});
  EXPECT_EQ(select_->OnS2CPlayerDeleteRole(deleted.data(), 2), -1);
  EXPECT_EQ(select_->roleCount(), 2);
}

// The refusing fatigue level's countdown box: its end quits, once, when
// the frame updates have run its seconds down.
TEST_F(SelectDialogsTest, TheFatigueCountdownQuitsWhenItRunsOut) {
  zephrin::fatigueRules().kickRule = 2;
  RoleList list = MakeList({0}, 0);
  list.onlineSeconds = 18000;
  ASSERT_EQ(deliver(list), 0);
  using client::hud::Msgbox_Cancel;
  ASSERT_TRUE(Msgbox_Cancel::isShow());
  Msgbox_Cancel* countdown = Msgbox_Cancel::existing();
  EXPECT_EQ(countdown->findCtrl("msgbox_cancel.label.message")->getCaption(),
            "STRING_FATIGUE_LOGIN_CANT");
  EXPECT_EQ(countdown->findCtrl("msgbox_cancel.button.cancel")->getCaption(),
            std::string(cvdata::StringRes::instance().getString("STRING_OK")));
  EXPECT_TRUE(openTexts().empty());
  for (int frame = 0; frame < 29; ++frame) select_->update(1.0f);
  EXPECT_EQ(quits_, 0);
  select_->update(1.5f);
  EXPECT_EQ(quits_, 1);
  EXPECT_FALSE(Msgbox_Cancel::isShow());
  select_->update(5.0f);
  EXPECT_EQ(quits_, 1);

  // A new box replaces an open one without running its end; its button
  // ends it.
  int ended = 0;
  client::shell::ShowCountdownBox("first", 5, [&ended] { ended += 1; });
  client::shell::ShowCountdownBox("second", 5, [&ended] { ended += 10; });
  EXPECT_EQ(countdown->findCtrl("msgbox_cancel.label.message")->getCaption(), "second");
  click(countdown->findCtrl("msgbox_cancel.button.cancel"));
  EXPECT_FALSE(Msgbox_Cancel::isShow());
  select_->update(10.0f);
  EXPECT_EQ(ended, 10);
}

}  // namespace select_dialogs_tests
