// The login screen: the binding of its layout, the login request with the
// digest in the login message, the empty account and password, the three
// connect attempts against a closed port, the server's answers with their
// boxes, the guard-password challenge and its answer in envelope 1019,
// automatic login, the intro video, the keys and the links; against the
// game-server stand-in on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/net_pump.h"
#include "client/shell/login_screen.h"
#include "client/view/view_services.h"
#include "login_road.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/netio/net_tcp.h"
#include "support/capture_appender.h"
#include "support/gui_test_fixture.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace login_screen_tests {

using client::shell::CLogin;
using client::shell::LoginServices;
using cvgame::msg::Bytes;
using orvix::engine::CMsgBox;
using orvix::engine::GUIEvent;
using orvix::test::CaptureAppender;
using orvix::test::LayoutControl;
using orvix::test::TempDir;
using orvix::testpeer::LoginRoadConfig;
using orvix::testpeer::LoginRoadPeer;
using orvix::testpeer::LoginScript;

// Drives the login dialog inside one process, with its layout written to disk, its services
// replaced by recorders and a scripted peer on a local port in the server's place. A test fills
// the edits and starts a login, then runs Update frames until the dialog reports that it is
// connecting, and from there pumps the network until a box, a flag or a script call shows the
// outcome. Net events come back through the MyView handler, which passes them on to the dialog and
// the connection. The peer has to exist before its port is handed to the connection, and it
// accepts the client before it steps through its script.
std::vector<LayoutControl> LoginControls() {
  LayoutControl window{"window", "login.window", {0, 0, 320, 240}, {}, "", "default"};
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    window.children.push_back(LayoutControl{type, id, rect, {}, "", "default"});
  };
  add("window", "login.window.frame", {10, 10, 300, 200});
  add("edit", "login.edit.account", {20, 20, 150, 20});
  add("edit", "login.edit.password", {20, 50, 150, 20});
  add("edit", "login.edit.note", {180, 50, 100, 20});
  add("checkbox", "login.checkbox.saveid", {20, 80, 16, 16});
  add("button", "login.button.login", {20, 110, 60, 24});
  add("button", "login.button.exit", {90, 110, 60, 24});
  add("button", "login.button.register", {160, 110, 60, 24});
  add("button", "login.button.backpass", {230, 110, 60, 24});
  add("button", "login.button.official_website", {20, 140, 60, 24});
  add("button", "login.button.login_social", {90, 140, 60, 24});
  add("label", "login.label.version", {20, 200, 200, 16});
  add("label", "login.loading", {20, 220, 200, 16});
  return {window};
}

// The stand-in's string table.
const char* TableText(const char* key) {
  // Static, because callers get a bare pointer into these strings: with a local table the pointer
  // would dangle as soon as the function returned.
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"ERROR_IDPWD_EMPTY", "Enter account and password"},
      {"ERROR_CONNECT", "Cannot connect"},
      {"ERROR_ID_PWD", "Wrong account or password"},
      {"ERROR_LOGIN2ND", "Logged in elsewhere"},
      {"ERROR_UNDECIDED", "Unknown error"},
      {"LOGIN_WAIT", "Please wait"},
  };
  for (const auto& [k, v] : table)
    if (k == key) return v.c_str();
  // An unknown key gives null, not an empty text. The login error 2 depends on it: ERROR_VERSION
  // is not in the table, so the box shows "Can't find string: ERROR_VERSION".
  return nullptr;
}

// Holds one connection and a recorder for each service the screen calls. The dialog itself is a
// singleton that login() reaches, so a test that loops over cases destroys it between them to
// start from a fresh one.
class LoginScreenTest : public ::testing::Test {
 public:
  // Prepares everything the dialog reads before it is first asked for: the kernel, the screen
  // rectangle, the mounted layout file, the connection and the services. A fatal assertion in here
  // ends the set-up, and GoogleTest then skips the test body but still runs TearDown.
  void SetUp() override {
    orvix::test::StartGuiKernel();
    orvix::netio::NetIO_Init();
    const int32_t screen[4] = {0, 0, 320, 240};
    orvix::engine::GUIManager::instance().setRect(screen);
    q5Kernel_CreateDirectory("/gui");
    ASSERT_TRUE(q5Kernel_MountVFS("/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    std::ofstream(folder_.root() + "/login.xml", std::ios::binary)
        << orvix::test::WriteAttributeLayout(LoginControls());
    net_ = std::make_unique<cvgame::net::CClientNetIO_M>();
    ASSERT_TRUE(net_->Init());
    net_->sServerIP = "127.0.0.1";
    // The configuration is shared by the whole process, so a placeholder set by another test would
    // let an empty password through. It is emptied here and again in TearDown.
    orvix::kernel::CoreConfig::instance().setStringVar("login_placeholder_pwd", "");

    LoginServices s;
    s.connection = net_.get();
    // The version format comes from a member that a test can change between two dialogs; the other
    // keys go to the fixed table.
    s.getString = [this](const char* key) -> const char* {
      if (std::string(key) == "CLIENT_VERSION") return versionFormat_;
      return TableText(key);
    };
    s.postClientEvent = [this](int32_t type) { events_.push_back(type); };
    s.quit = [this] { ++quits_; };
    s.saveUserConfig = [this] { ++saves_; };
    s.savedAccount = [this] { return saved_; };
    s.setSavedAccount = [this](const std::string& a) { saved_ = a; };
    // The video ends at once: finished() runs before this returns. What the screen does at the
    // video's end has therefore happened by the time enterLogin comes back, and no test has to
    // wait for it.
    s.playVideo = [this](const std::string& file, std::function<void()> finished) {
      videos_.push_back(file);
      finished();
      return true;
    };
    s.startLoginMusic = [this] { ++music_; };
    s.callScript = [this](const char* t, const char* f, const std::string& text) {
      scriptCalls_.push_back(std::string(t) + "." + f + "(" + text + ")");
    };
    // The map's operator[] adds an empty text for a key that no test has set, so an unset link
    // reads as an empty address.
    s.gameUrl = [this](const char* key) { return urls_[key]; };
    s.startProcess = [this](const std::vector<std::string>& argv) { started_.push_back(argv); };
    // One byte for each part of the version, the highest first: 0x01020304 is shown as 1.2.3.4.
    s.clientVersion = 0x01020304;
    CLogin::SetServices(s);
    // Whether the intro has been played is remembered beyond the life of the dialog, so without
    // this reset the result would depend on which test entered the login first.
    CLogin::resetIntroVideo();
    cvgame::handlers::RegisterMessageHandlers();
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    client::shell::RegisterLoginHandlers();
    cvgame::handlers::setTargetHandler(
        cvgame::handlers::Target::MyView,
        [this](uint16_t id, orvix::netio::NetInfo* info, const uint8_t* m, uint32_t size) {
          // The kind of the event is read from byte 2, so anything shorter than 3 bytes is turned
          // away before that read.
          if (id != cvgame::msg::kNetEvent || size < 3) return 0;
          // Kind 1 is a made connection, 2 a failed attempt, and the remaining values are taken as
          // a close.
          if (m[2] == 1) {
            connected_ = true;
            net_->OnConnected(info);
          } else if (m[2] == 2) {
            // Instance() would build a dialog if there were none, so an event that arrives after
            // destroy() must ask isCreated() first.
            if (CLogin::isCreated()) CLogin::Instance()->OnConnectFailed();
            net_->OnClose(info);
          } else {
            // As the view does: only the connection's current socket.
            if (!net_->IsHandle(info)) return 0;
            // Counts closes of the current socket only, since those of an earlier one have
            // returned above. A test can thus wait for closes_ > 0 and know that the dialog has
            // been told.
            ++closes_;
            if (CLogin::isCreated()) CLogin::Instance()->OnDisconnected();
            net_->OnClose(info);
          }
          return 0;
        });
  }

  // The dialog goes first, while its services and the connection still exist. The handler that
  // captured this fixture is taken out before the connection is freed, and the GUI managers
  // follow, so nothing is left that could call into a dead fixture.
  void TearDown() override {
    CLogin::destroy();
    cvgame::handlers::setTargetHandler(cvgame::handlers::Target::MyView, nullptr);
    client::shell::RegisterLoginHandlers(false);
    cvgame::handlers::setScriptListeners(nullptr);
    CLogin::SetServices({});
    net_.reset();
    orvix::engine::CDlgMgr::instance().destroyAll();
    orvix::engine::GUIManager::destroyInstance();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/gui");
    orvix::kernel::CoreConfig::instance().setStringVar("login_placeholder_pwd", "");
    // Checked last, after the dialog and the managers are gone: a count above zero means that a
    // box was left registered and would disturb the next test.
    EXPECT_EQ(CMsgBox::openCount(), 0);
  }

  // Builds the dialog on the first call and again after destroy(). A pointer kept from before a
  // destroy() is dead, so tests ask again instead of holding on to one.
  CLogin* login() { return CLogin::Instance(); }

  // Replaces the edit's text. The old text is cleared first because inserting adds to what is
  // there, and an empty text just leaves the edit empty. A null edit fails the test but returns
  // only from this helper.
  void type(orvix::engine::GUI_edit* edit, const std::string& text) {
    ASSERT_NE(edit, nullptr);
    edit->clearText();
    if (!text.empty()) edit->insertTextMB(text.c_str());
  }

  std::string textOf(orvix::engine::GUI_edit* edit) {
    edit->prepareCaption();
    return edit->getCaption();
  }

  // No box gives an empty text, so comparing the text of a box that never opened fails as an
  // expectation and does not crash.
  std::string boxText(CMsgBox* box) {
    return box != nullptr ? orvix::engine::WideToInternal(box->text().c_str()) : std::string();
  }

  // Builds the event by hand for ProcessMsg, so a press needs no mouse position or hit test. The
  // event only points at the widget, which has to outlive the call.
  GUIEvent click(orvix::engine::Widget* widget) {
    GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = widget;
    return event;
  }

  // Gives the network waits of these tests one common limit. Callers assert the result, so a
  // condition that is never met fails the test and does not hang it.
  bool pumpUntil(const std::function<bool()>& done) {
    return cvgame::test::pumpUntil(*net_, done, 5000);
  }

  // Runs frames until the connection asks for the server (bounded).
  bool frameUntilConnecting() {
    // The state is tested before each frame, so an already connecting dialog gets no further
    // Update. Ten steps of 0.016 make 0.16 in all. Tests that expect no connect use the same
    // helper and look for false.
    for (int i = 0; i < 10 && !login()->connecting(); ++i) login()->Update(0.016f);
    return login()->connecting();
  }

  // Looks for a part of a line in everything captured since the fixture was made. Lines of earlier
  // loop cases are still there, so a match need not stem from the latest case.
  bool logged(const std::string& text) {
    for (const std::string& line : log_.lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Accepts the client and lets the login message go out.
  bool acceptLogin(LoginRoadPeer& peer) {
    // Cleared before the accept: in a test that logs in several times, the flag left from the
    // previous round would end the wait at once. It is the handler for event kind 1 that sets it
    // again.
    connected_ = false;
    return peer.accept() && pumpUntil([&] { return connected_; });
  }

  // Logs in against the guard script of the stand-in, whose challenge
  // reaches the script (bounded); config's password is typed.
  void logInToTheGuard(LoginRoadPeer& peer, const LoginRoadConfig& config) {
    // The assertions below leave only this helper when they fail, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    net_->nServerPort = peer.port();
    type(login()->accountEdit(), "sample");
    type(login()->passwordEdit(), config.password);
    login()->doLogin();
    ASSERT_TRUE(frameUntilConnecting());
    ASSERT_TRUE(acceptLogin(peer));
    ASSERT_TRUE(peer.step());
    // Waits for the first script call of the test. After one has been recorded the condition is
    // already true, so this helper can serve only one challenge per test.
    ASSERT_TRUE(pumpUntil([&] { return !scriptCalls_.empty(); }));
  }

  // Declared first, so it is made before the other members and destroyed after them, and lines
  // logged while they go away still find a live appender.
  CaptureAppender log_;
  TempDir folder_;
  bool connected_ = false;
  int closes_ = 0;
  std::unique_ptr<cvgame::net::CClientNetIO_M> net_;
  // Null stands for a string table without a version format.
  const char* versionFormat_ = nullptr;
  std::vector<int32_t> events_;
  int quits_ = 0, saves_ = 0, music_ = 0;
  std::string saved_;
  std::vector<std::string> videos_;
  std::vector<std::string> scriptCalls_;
  std::map<std::string, std::string> urls_;
  std::vector<std::vector<std::string>> started_;
};

// Null and empty formats must both fall back to the built-in "Ver" text. The saved account decides
// three things together: the text of the account edit, the check of the save box, and whether the
// focus starts on the account or, when that is already filled in, on the password.
TEST_F(LoginScreenTest, BindingSetsLimitsFocusVersionAndSavedAccount) {
  struct Case {
    const char* format;
    std::string saved;
    std::string label;
  };
  const std::vector<Case> cases = {{nullptr, "", "Ver 1.2.3.4"},
                                   {"", "", "Ver 1.2.3.4"},
                                   {"Version %d.%d.%d.%d", "keeper", "Version 1.2.3.4"}};
  for (const Case& c : cases) {
    versionFormat_ = c.format;
    saved_ = c.saved;
    CLogin* dialog = login();
    ASSERT_NE(dialog->accountEdit(), nullptr);
    // The format and the saved account are set before this call because entering the login is what
    // reads them into the controls.
    dialog->enterLogin(true);
    EXPECT_EQ(dialog->accountEdit()->getMaxLength(), 40);
    EXPECT_EQ(dialog->passwordEdit()->getEditMode(), 2);
    EXPECT_EQ(dialog->findCtrl("login.label.version")->getCaption(), c.label);
    EXPECT_EQ(textOf(dialog->accountEdit()), c.saved);
    EXPECT_EQ(dialog->saveIdBox()->isChecked(), !c.saved.empty());
    auto* focused = orvix::engine::DialogGuiRoot().getFocus();
    EXPECT_EQ(focused, c.saved.empty() ? static_cast<orvix::engine::Widget*>(dialog->accountEdit())
                                       : dialog->passwordEdit());
    dialog->enterLogin(false);
    // Without this the next case would meet the controls as the previous one left them.
    CLogin::destroy();
  }
  EXPECT_TRUE(logged("Current version = 1.2.3.4\r\n"));
}

TEST_F(LoginScreenTest, EmptyAccountOrPasswordWithoutPlaceholderSendsNothing) {
  struct Case {
    std::string account, password;
  };
  // Each case leaves out just one of the two, so a check that looked at only one of the edits
  // would fail here.
  for (const Case& c : std::vector<Case>{{"", "secret"}, {"sample", ""}}) {
    type(login()->accountEdit(), c.account);
    type(login()->passwordEdit(), c.password);
    login()->doLogin();
    EXPECT_EQ(boxText(login()->errorBox()), "Enter account and password") << c.account;
    EXPECT_EQ(login()->waitBox(), nullptr);
    // All ten frames run and none of them may start a connect: the wait box is what lets a frame
    // go on to connect, and none is open.
    EXPECT_FALSE(frameUntilConnecting());
    EXPECT_TRUE(net_->sPassword.empty()) << "no digest kept";
    CLogin::destroy();
  }
}

// The whole login message against the stand-in: the account, the digest
// in bytes 23-38, the password edit cleared; and the placeholder password
// of the configuration for an empty password.
TEST_F(LoginScreenTest, LoginSendsTheDigestAndClearsThePassword) {
  // The plain password comes first. The placeholder set in the second round stays in the
  // configuration until TearDown, so the first round still runs without one.
  for (const bool placeholder : {false, true}) {
    LoginRoadConfig config;
    // In both rounds this is the password that should reach the server, whether it was typed or
    // filled in, and the expected digest is made from it.
    config.password = placeholder ? "fill-in" : "s3cret-pw";
    LoginRoadPeer peer(config);
    net_->nServerPort = peer.port();
    if (placeholder)
      orvix::kernel::CoreConfig::instance().setStringVar("login_placeholder_pwd", "fill-in");
    type(login()->accountEdit(), "sample");
    type(login()->passwordEdit(), placeholder ? "" : "s3cret-pw");
    // A null event is accepted and reported as not handled.
    EXPECT_EQ(login()->ProcessMsg(nullptr), 0);
    GUIEvent press = click(login()->loginButton());
    login()->ProcessMsg(&press);
    ASSERT_NE(login()->waitBox(), nullptr);
    EXPECT_EQ(boxText(login()->waitBox()), "Please wait");
    // The edit is emptied by the press itself, before any connection exists, so the typed password
    // does not stay in the control while the attempts run.
    EXPECT_EQ(textOf(login()->passwordEdit()), "");
    ASSERT_TRUE(frameUntilConnecting());
    ASSERT_TRUE(acceptLogin(peer));
    ASSERT_TRUE(peer.step());
    ASSERT_FALSE(peer.received().empty());
    const Bytes& message = peer.received()[0].message;
    ASSERT_EQ(message.size(), cvgame::msg::Login::kSize);
    // The account starts after the two bytes of the message id and is read up to its terminating
    // zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&message[2])), "sample");
    const Bytes digest = orvix::testpeer::passwordDigest(config.password);
    // The end is exclusive: 23 up to 39 is 16 bytes, the whole digest.
    EXPECT_EQ(Bytes(message.begin() + 23, message.begin() + 39), digest);
    // The clear password must not appear in any line logged so far, on the client's side or
    // elsewhere in this process.
    for (const std::string& line : log_.lines())
      EXPECT_EQ(line.find(config.password), std::string::npos) << line;
    // Ends this round's connection before the next peer opens on a port of its own.
    net_->Disconnect();
    CLogin::destroy();
  }
}

TEST_F(LoginScreenTest, ThreeConnectAttemptsAgainstAClosedPort) {
  uint16_t closedPort = 0;
  {
    // The peer is made only to obtain a port that could be opened on this machine. It is destroyed
    // at the end of the block, so nothing listens there and each connect is refused.
    LoginRoadPeer gone{LoginRoadConfig{}};
    closedPort = gone.port();
  }
  net_->nServerPort = closedPort;
  login()->Show(true, false);
  type(login()->accountEdit(), "sample");
  type(login()->passwordEdit(), "sample");
  login()->doLogin();
  ASSERT_TRUE(frameUntilConnecting());
  // The box comes only after the third failure. The first failure logs 2 attempts left and tries
  // again, the second logs 1 and tries again, and the third finds none left and shows the error,
  // so a line with 0 is never written.
  ASSERT_TRUE(pumpUntil([&] { return login()->errorBox() != nullptr; }));
  EXPECT_EQ(boxText(login()->errorBox()), "Cannot connect");
  EXPECT_FALSE(login()->connecting());
  EXPECT_EQ(login()->waitBox(), nullptr);
  EXPECT_EQ(login()->reconnectsLeft(), 0);
  EXPECT_TRUE(logged("[CLogin::OnConnectFailed]Attempt to reconnect. 2\r\n"));
  EXPECT_TRUE(logged("[CLogin::OnConnectFailed]Attempt to reconnect. 1\r\n"));
  EXPECT_FALSE(logged("Attempt to reconnect. 0"));
  EXPECT_TRUE(net_->sPassword.empty()) << "the digest is wiped after the last attempt";
  // Closing the box starts the login again and focuses the account.
  login()->errorBox()->onOk();
  // The single event 0 is the request to start the login again; no other client event may have
  // been posted during the attempts.
  EXPECT_EQ(events_, (std::vector<int32_t>{0}));
  EXPECT_EQ(orvix::engine::DialogGuiRoot().getFocus(), login()->accountEdit());
}

// Codes 6 and 13 have texts of their own. The unknown ones share a single text with the number
// added, so that a player can report it.
TEST_F(LoginScreenTest, LoginErrorsShowTheirKeyTextAndDisconnect) {
  struct Case {
    uint32_t code;
    std::string shown;
  };
  // 70000 does not fit into 16 bits: a code cut down on its way would show as 4464, which is 70000
  // less 65536. Code 2 has a key, but the table holds no text for it, so the key itself is named.
  const std::vector<Case> cases = {{6, "Wrong account or password"},
                                   {13, "Logged in elsewhere"},
                                   {33, "Unknown error (33)"},
                                   {172, "Unknown error (172)"},
                                   {302, "Unknown error (302)"},
                                   {70000, "Unknown error (70000)"},
                                   {2, "Can't find string: ERROR_VERSION"}};
  for (const Case& c : cases) {
    LoginRoadConfig config;
    config.script = LoginScript::LoginError;
    config.errorCode = c.code;
    LoginRoadPeer peer(config);
    net_->nServerPort = peer.port();
    type(login()->accountEdit(), "sample");
    type(login()->passwordEdit(), "sample");
    login()->doLogin();
    ASSERT_TRUE(frameUntilConnecting());
    ASSERT_TRUE(acceptLogin(peer));
    ASSERT_TRUE(peer.step());
    ASSERT_TRUE(pumpUntil([&] { return login()->errorBox() != nullptr; })) << c.code;
    EXPECT_EQ(boxText(login()->errorBox()), c.shown) << c.code;
    EXPECT_EQ(login()->waitBox(), nullptr);
    EXPECT_FALSE(login()->connecting());
    EXPECT_TRUE(net_->sPassword.empty());
    // An empty handle shows that the client dropped the connection itself and did not wait for the
    // server to close it.
    EXPECT_EQ(net_->handle(), orvix::kernel::bxMPID{}) << "disconnected";
    // Destroying the dialog takes its error box along, so the wait in the next case cannot be met
    // by the old box.
    CLogin::destroy();
  }
}

// 953 hands the challenge to "mibaoX.begin"; the answer goes as 1013 (22
// bytes) in envelope 1019; an answer of more than 3 bytes sends nothing; a
// wrong answer's 1014 keeps the following close silent.
TEST_F(LoginScreenTest, GuardChallengeAnswerAndRejection) {
  // An answer that no other line can hold by chance (a port number may
  // hold any three digits).
  constexpr const char* kWrongAnswer = "9#@";
  LoginRoadConfig config;
  config.script = LoginScript::Guard;
  config.guardAnswer = "123";
  config.password = "s3cret-pw";
  LoginRoadPeer peer(config);
  ASSERT_NO_FATAL_FAILURE(logInToTheGuard(peer, config));
  // The recorder writes a call as table.function(text), so this checks the table, the function and
  // the challenge in one go.
  EXPECT_EQ(scriptCalls_, (std::vector<std::string>{"mibaoX.begin(A1)"}));
  EXPECT_EQ(login()->waitBox(), nullptr);
  EXPECT_FALSE(login()->connecting());
  // The token that came with the challenge is kept on the connection.
  EXPECT_EQ(net_->nSessionValue, config.token);

  // Null and four characters are both refused before anything is sent. The log line gives only the
  // length, so the refused answer does not end up in the log.
  EXPECT_FALSE(CLogin::SendGuardPwdResult(nullptr));
  EXPECT_FALSE(CLogin::SendGuardPwdResult("1234"));
  EXPECT_TRUE(logged("[SendGuardPwdResult] an answer of 4 bytes is refused."));
  EXPECT_EQ(login()->waitBox(), nullptr) << "a refused answer shows no wait";
  // Three characters is the longest answer accepted, so this one leaves for the server and the
  // wait box opens.
  ASSERT_TRUE(CLogin::SendGuardPwdResult(kWrongAnswer));
  EXPECT_NE(login()->waitBox(), nullptr);
  ASSERT_TRUE(peer.step());
  const auto& got = peer.received();
  // The login message is the first and the answer the second, which also proves that the refused
  // answers sent nothing.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].id, 1019);
  EXPECT_EQ(got[1].inner, cvgame::msg::kGuardAnswer);
  // The answer field starts at byte 18 and takes the last 4 of the 22 bytes: three characters and
  // the terminating zero.
  ASSERT_EQ(got[1].message.size(), 22u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&got[1].message[18])), kWrongAnswer);
  // The stand-in answers a wrong answer with 1014, then it closes.
  ASSERT_TRUE(pumpUntil([&] { return login()->guardRejected(); }));
  EXPECT_EQ(login()->waitBox(), nullptr);
  peer.closeGraceful();
  // Waiting for the counter makes sure that the close has really been handled. Without it the
  // check for no box would pass simply because nothing had happened yet.
  ASSERT_TRUE(pumpUntil([&] { return closes_ > 0; }));
  EXPECT_EQ(login()->errorBox(), nullptr) << "no error box after a rejected guard answer";
  for (const std::string& line : log_.lines())
    EXPECT_EQ(line.find(kWrongAnswer), std::string::npos);
}

// While the wait state shows after the answer, the frames wait for the
// server on the connection that asked; they open no second one, and the
// role list arrives on it.
TEST_F(LoginScreenTest, ARightGuardAnswerWaitsOnTheConnectionThatAsked) {
  LoginRoadConfig config;
  config.script = LoginScript::Guard;
  config.guardAnswer = "123";
  LoginRoadPeer peer(config);
  ASSERT_NO_FATAL_FAILURE(logInToTheGuard(peer, config));
  // Taken before the answer goes out, so that a later connect would show up as a different handle.
  const auto asked = net_->handle();
  ASSERT_TRUE(CLogin::SendGuardPwdResult("123"));
  // These frames run with the wait box open, the same state in which a login starts its connect,
  // so a dialog that forgot it was already connected would open a second connection here.
  for (int frame = 0; frame < 10; ++frame) login()->Update(0.016f);
  EXPECT_TRUE(login()->connecting());
  EXPECT_NE(login()->waitBox(), nullptr);
  EXPECT_EQ(net_->handle(), asked) << "no second connect";
  size_t connects = 0;
  for (const std::string& line : log_.lines())
    connects +=
        line.find("[CClientNetIO_M::ConnectToServer]Connect loginServer") != std::string::npos ? 1
                                                                                               : 0;
  // The one line is from the login itself.
  EXPECT_EQ(connects, 1u);
  ASSERT_TRUE(peer.step());
  ASSERT_GE(peer.received().size(), 2u);
  EXPECT_EQ(peer.received()[1].inner, cvgame::msg::kGuardAnswer);
}

TEST_F(LoginScreenTest, GuardChallengeWithoutItsEndIsRefused) {
  cvgame::msg::GuardPassword guard;
  // Copies the four letters without the zero that ends the literal, so the challenge has no end
  // within what was copied.
  std::memcpy(guard.challenge, "ABCD", 4);
  Bytes bytes;
  cvgame::msg::encode(guard, bytes);
  // The handler is called directly, without a server. It must answer -1 and not reach the script
  // with a text that has no end.
  EXPECT_EQ(login()->OnL2CLoginGuardPwd(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())),
            -1);
  EXPECT_TRUE(scriptCalls_.empty());
  // The two id bytes come low byte first: 0xB9 + 3 * 256 = 953. A single character follows, so the
  // message is far too short.
  const uint8_t cut[] = {0xB9, 0x03, 'A'};
  EXPECT_EQ(login()->OnL2CLoginGuardPwd(nullptr, cut, sizeof cut), -1);
  EXPECT_TRUE(scriptCalls_.empty());
}

TEST_F(LoginScreenTest, TabEnterAndEscape) {
  CLogin* dialog = login();
  dialog->Show(true, false);
  auto& root = orvix::engine::DialogGuiRoot();
  orvix::engine::Widget* account = dialog->accountEdit();
  orvix::engine::Widget* password = dialog->passwordEdit();
  // The check box takes no focus here: another edit stands for "elsewhere".
  orvix::engine::Widget* box = dialog->findCtrl("login.edit.note");
  struct Case {
    orvix::engine::Widget* from;
    orvix::engine::Widget* to;
  };
  // Tab swaps the account and the password, and starts at the account when nothing has the focus.
  // From any other control the key is still taken, with result 1, but the focus stays where it is.
  for (const Case& c : std::vector<Case>{
           {account, password}, {password, account}, {nullptr, account}, {box, box}}) {
    root.setFocus(c.from);
    EXPECT_EQ(dialog->ProcessKeyDown(client::shell::kLoginKeyTab), 1);
    EXPECT_EQ(root.getFocus(), c.to);
  }
  EXPECT_EQ(dialog->ProcessKeyDown(44), 0);
  // Enter logs in; with an error box open it only closes the box.
  dialog->ProcessKeyDown(client::shell::kLoginKeyEnter);
  ASSERT_NE(dialog->errorBox(), nullptr);
  // The same key now closes the box. If it also started a login, the empty edits would open a new
  // box and the count below would not be 0.
  dialog->ProcessKeyDown(client::shell::kLoginKeyEnter);
  EXPECT_EQ(dialog->errorBox(), nullptr);
  EXPECT_EQ(CMsgBox::openCount(), 0);
  EXPECT_EQ(root.getFocus(), account);
  EXPECT_EQ(quits_, 0);
  dialog->ProcessKeyDown(client::shell::kLoginKeyEscape);
  EXPECT_EQ(quits_, 1);
}

// The second dialog plays no video but still starts the music, which shows that the music does not
// hang on the video alone.
TEST_F(LoginScreenTest, IntroVideoOnlyOnTheFirstEntry) {
  login()->enterLogin(true);
  EXPECT_EQ(videos_, (std::vector<std::string>{"../video/begin.mpg"}));
  EXPECT_EQ(music_, 1) << "the video's end starts the music";
  EXPECT_EQ(client::view::GetGameStage(), client::view::GAMESTAGE_LOGIN);
  EXPECT_TRUE(login()->isShow());
  EXPECT_TRUE(login()->frameWindow()->isVisible());
  login()->enterLogin(false);
  EXPECT_FALSE(login()->isShow());
  CLogin::destroy();
  login()->enterLogin(true);
  EXPECT_EQ(videos_.size(), 1u);
  EXPECT_EQ(music_, 2);
}

TEST_F(LoginScreenTest, AutomaticLoginHidesTheFrameAndStartsAtOnce) {
  net_->bAutoLogin = 1;
  net_->sAccount = "sample";
  // Automatic login puts the clear password on the connection; entering the login replaces it with
  // its 16-byte digest in the same string.
  net_->sPassword = "s3cret-pw";
  login()->enterLogin(true);
  EXPECT_FALSE(login()->frameWindow()->isVisible());
  EXPECT_FALSE(login()->loginButton()->isEnabled());
  EXPECT_NE(login()->waitBox(), nullptr);
  // The login is started but still held back here, as no level table has been loaded.
  EXPECT_TRUE(login()->waitingForLevelTable());
  ASSERT_EQ(net_->sPassword.size(), 16u);
  const Bytes digest = orvix::testpeer::passwordDigest("s3cret-pw");
  EXPECT_EQ(Bytes(net_->sPassword.begin(), net_->sPassword.end()), digest);
  login()->showWait(false);
}

// Automatic login hides the frame. The sample's dialog, whose own window
// holds the frame, stays shown and in the dialogs' key walk: Enter, handed
// on as the view hands keys on (the focus widget, then the dialogs),
// reaches it while the connection's error box is up, and closes the box
// as its button does.
TEST_F(LoginScreenTest, UnderAutomaticLoginEnterOnTheViewsKeyPathClosesTheErrorBox) {
  std::ifstream sample(std::string(ORVIX_CLIENT_SAMPLE_GUI) + "/login.xml", std::ios::binary);
  ASSERT_TRUE(sample);
  // Replaces the generated layout with the sample's. It has to happen before login() is first
  // called, because the dialog reads the file when it is built.
  std::ofstream(folder_.root() + "/login.xml", std::ios::binary) << sample.rdbuf();
  uint16_t closedPort = 0;
  {
    LoginRoadPeer gone{LoginRoadConfig{}};
    closedPort = gone.port();
  }
  net_->nServerPort = closedPort;
  net_->bAutoLogin = 1;
  net_->sAccount = "sample";
  net_->sPassword = "sample";
  login()->enterLogin(true);
  ASSERT_NE(login()->frameWindow(), nullptr);
  EXPECT_FALSE(login()->frameWindow()->isVisible());
  EXPECT_TRUE(login()->isShow());
  ASSERT_TRUE(frameUntilConnecting());
  ASSERT_TRUE(pumpUntil([&] { return login()->errorBox() != nullptr; }));
  // The focus widget is asked first, and because of the short circuit the dialogs see the key only
  // if that widget did not take it.
  const auto viewKeyDown = [](uint32_t key) {
    return orvix::engine::GUIManager::instance().inputKeyDown(key) ||
           orvix::engine::CDlgMgr::instance().onKeyDown(key) != 0;
  };
  EXPECT_TRUE(viewKeyDown(client::shell::kLoginKeyEnter));
  EXPECT_EQ(login()->errorBox(), nullptr);
  EXPECT_EQ(CMsgBox::openCount(), 0);
  // The box's close: the login starts again, which under automatic login
  // ends the client.
  EXPECT_EQ(events_, (std::vector<int32_t>{0}));
}

// Each address is checked twice: by the test function itself and through a press of the register
// button, so the button cannot open something that the check refuses.
TEST_F(LoginScreenTest, LinksOpenOnlyPlainWebAddresses) {
  struct Case {
    std::string address;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"https://example.org/register", true},
      {"http://example.org/a?b=c", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\x01", false},
      {"https://example.org/a\nb", false},
      {"https://example.org/" + std::string(2028, 'a'), true},
      {"https://example.org/" + std::string(2029, 'a'), false},
      {"-https://example.org", false},
  };
  for (const Case& c : cases) {
    std::string address = c.address;
    EXPECT_EQ(client::shell::IsOpenableAddress(address), c.opens) << address.size();
    urls_["LOGIN_REGISTER_URL"] = address;
    started_.clear();
    GUIEvent press = click(login()->findCtrl("login.button.register"));
    login()->ProcessMsg(&press);
    if (c.opens) {
      // The address is a separate word of the argument list, never part of a command line.
      EXPECT_EQ(started_, (std::vector<std::vector<std::string>>{{"xdg-open", address}}));
    } else {
      EXPECT_TRUE(started_.empty()) << address;
    }
  }
}

TEST_F(LoginScreenTest, SaveBoxStoresTheAccount) {
  type(login()->accountEdit(), "keeper");
  login()->saveIdBox()->setChecked(true);
  GUIEvent press = click(login()->saveIdBox());
  login()->ProcessMsg(&press);
  // The box's own click may toggle it; the stored value follows its state.
  EXPECT_EQ(saved_, login()->saveIdBox()->isChecked() ? "keeper" : "");
  // One click saves the user configuration once, whichever state the box ended in.
  EXPECT_EQ(saves_, 1);
  login()->saveIdBox()->setChecked(false);
  // With the box unchecked the stored account is emptied, although the edit still holds "keeper".
  login()->saveAccountFromEdit();
  EXPECT_EQ(saved_, "");
}

// Back from the selection, a closed connection shows no box while that
// dialog lives; a connect failure after the retries still does; a new
// dialog shows the close again.
TEST_F(LoginScreenTest, ReturnFromSelectionSilencesTheCloseOnly) {
  // The stage works on the same singleton dialog that login() returns, so the effects of its calls
  // can be read there.
  client::shell::LoginStage stage;
  stage.comeBackFromSelect();
  ASSERT_TRUE(stage.loginDialogExists());
  stage.OnDisconnected();
  EXPECT_EQ(login()->errorBox(), nullptr);
  stage.OnConnectFailed();  // no attempts left
  EXPECT_EQ(boxText(login()->errorBox()), "Cannot connect");
  stage.destroyLoginDialog();
  EXPECT_FALSE(stage.loginDialogExists());
  // login() builds a new dialog here, and the silence belonged to the destroyed one, so the same
  // event now opens the box.
  login()->OnDisconnected();
  EXPECT_EQ(boxText(login()->errorBox()), "Cannot connect");
}

// The stage change destroys every shown top-most dialog through the
// manager, the wait box among them, and another owner may destroy the
// error box, both without their callbacks: the screen forgets them, a
// frame no longer waits, Enter logs in again instead of closing a box that
// is gone, and neither the screen nor its end touches a box of someone
// else made afterwards.
TEST_F(LoginScreenTest, BoxesTheManagerDestroysAreForgotten) {
  login()->Show(true, false);
  login()->showWait(true);
  login()->showError("Cannot connect");
  ASSERT_NE(login()->waitBox(), nullptr);
  ASSERT_NE(login()->errorBox(), nullptr);
  ASSERT_EQ(CMsgBox::openCount(), 2);

  // Takes the wait box only: it is a shown top-most dialog, while the error box is not and has to
  // be destroyed by name below.
  orvix::engine::CDlgMgr::instance().destroyShownTopMost();
  EXPECT_EQ(CMsgBox::openCount(), 1);
  EXPECT_EQ(login()->waitBox(), nullptr);
  ASSERT_NE(login()->errorBox(), nullptr);
  orvix::engine::CDlgMgr::instance().destroyDialog(login()->errorBox());
  EXPECT_EQ(CMsgBox::openCount(), 0);
  EXPECT_EQ(login()->errorBox(), nullptr);
  EXPECT_TRUE(events_.empty()) << "no callback of the boxes ran";

  // A box that is not the screen's own, opened after its boxes are gone. It could even be given
  // the memory of one of them, so a pointer the screen had kept would now lead to this box.
  CMsgBox* other =
      CMsgBox::Show("other", nullptr, 0x100, nullptr, nullptr, nullptr, nullptr, false, 0);
  ASSERT_NE(other, nullptr);
  login()->Update(0.016f);
  EXPECT_FALSE(login()->connecting()) << "no wait box, no connect";
  type(login()->accountEdit(), "");
  // With the error box forgotten, Enter goes to the login, and the emptied account gives the
  // screen a new error box of its own.
  EXPECT_EQ(login()->ProcessKeyDown(client::shell::kLoginKeyEnter), 1);
  EXPECT_EQ(boxText(login()->errorBox()), "Enter account and password");
  EXPECT_NE(login()->errorBox(), other);
  EXPECT_TRUE(events_.empty());
  CLogin::destroy();
  // The end of the screen closes the box it opened itself and leaves the other one.
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  EXPECT_EQ(CMsgBox::openBoxes().front(), other);
  orvix::engine::CDlgMgr::instance().destroyDialog(other);
}

}  // namespace login_screen_tests
