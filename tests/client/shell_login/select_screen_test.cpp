// Character selection: role lists of 0, 1, 3 and 5 roles with one shown
// figure, the role chosen last kept across lists, refused lists that
// change nothing, the fatigue notices, the player errors that lead back
// to the login, and Enter twice sending one enter request to the stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/net_pump.h"
#include "client/shell/login_screen.h"
#include "client/shell/select_screen.h"
#include "login_road.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/netio/net_tcp.h"
#include "selection_fixtures.h"
#include "support/capture_appender.h"
#include "support/gui_test_fixture.h"
#include "zephrin/fatigue_rules.h"

namespace select_screen_tests {

using client::shell::CSelect;
using client::shell::RoleFigure;
using client::shell::SelectServices;
using cvgame::msg::Bytes;
using cvgame::msg::RoleEntry;
using cvgame::msg::RoleList;
using orvix::engine::CMsgBox;

// One log takes the calls of figures in different slots, so their order across slots is kept as
// well.
struct FigureLog {
  std::vector<std::string> calls;
};

// Stands in for a drawn figure. It holds plain pointers into the fixture, so a figure must not
// outlive the fixture's log and flags. The shown flag lies outside the figure, which lets a test
// read it without access to the figure itself.
class RecordingFigure : public RoleFigure {
 public:
  RecordingFigure(FigureLog* log, int slot, bool* shown) : log_(log), slot_(slot), shown_(shown) {}
  void setShown(bool shown) override { *shown_ = shown; }
  void setDirection(float, float, float) override { note("direction"); }
  // Only the sign is kept: a negative angle is noted as left, zero and positive ones as right.
  void turn(float radians) override { note(radians < 0 ? "turn-left" : "turn-right"); }
  void update(float) override {}
  void playIdle() override { note("idle"); }

 private:
  // An entry is the slot, a colon and the call, so the figure of slot 2 going idle adds "2:idle".
  void note(const char* what) { log_->calls.push_back(std::to_string(slot_) + ":" + what); }
  FigureLog* log_;
  int slot_;
  bool* shown_;
};

using selection_fixtures::MakeList;

Bytes Encoded(const RoleList& list) { return selection_fixtures::Encoded(list); }

// Runs a CSelect against recorded services: what the stage asks of its surroundings ends up in the
// members below, where the tests compare it. The services, the last choice and the fatigue rules
// are shared beyond one fixture, so SetUp and TearDown put them into a known state.
class SelectScreenTest : public ::testing::Test {
 public:
  void SetUp() override {
    orvix::test::StartGuiKernel();
    orvix::netio::NetIO_Init();
    const int32_t screen[4] = {0, 0, 320, 240};
    orvix::engine::GUIManager::instance().setRect(screen);
    net_ = std::make_unique<cvgame::net::CClientNetIO_M>();
    ASSERT_TRUE(net_->Init());
    net_->sServerIP = "127.0.0.1";
    client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
    // The last choice is kept by the class, not the object, so without this the slot chosen in one
    // test could steer the selection in the next.
    CSelect::resetLastChoice();
    zephrin::fatigueRules() = zephrin::FatigueRules{};

    SelectServices s;
    s.connection = net_.get();
    // Each text is its own key, so the tests can compare box texts with names such as
    // "FATIGUE_SELECT_LOG".
    s.getString = [](const char* key) { return key; };
    s.makeFigure = [this](const RoleEntry& role) -> std::unique_ptr<RoleFigure> {
      // The slot is used directly as an index into the five flags, so a figure may be asked for
      // only with a slot from 0 to 4.
      return std::make_unique<RecordingFigure>(&figures_, role.record.slot,
                                               &shown_[role.record.slot]);
    };
    s.setServerIndex = [this](int32_t index) { serverIndex_ = index; };
    // Clearing here makes rows_ hold just the latest filling. The exact comparison of rows after
    // several lists depends on the stage hiding the rows before it sets them.
    s.hideRows = [this] { rows_.clear(); };
    s.setRow = [this](int32_t row, const cvgame::msg::RoleRecord& role) {
      rows_.push_back(std::to_string(row) + "=" + cvgame::msg::fieldText(role.name, 31));
    };
    s.selectRow = [this](int32_t row) { selectedRow_ = row; };
    // No time passes here: the text and the seconds are noted as "text/seconds", and the end
    // callback is kept so that a test can run it by hand.
    s.countdownBox = [this](const std::string& text, uint32_t seconds, std::function<void()> end) {
      countdowns_.push_back(text + "/" + std::to_string(seconds));
      countdownEnd_ = std::move(end);
    };
    s.quitGame = [this] { ++quits_; };
    s.startCreateRole = [this] { ++creates_; };
    s.postClientEvent = [this](int32_t type) { events_.push_back(type); };
    // The services are set before the stage object is made, so they are in place from its
    // construction on.
    CSelect::SetServices(s);
    select_ = std::make_unique<CSelect>();
  }

  void TearDown() override {
    // The stage goes first, while the services, the connection and the flags its figures point to
    // still exist. Left to the member order, figures_ and shown_ would be destroyed before
    // select_.
    select_.reset();
    // The lambdas hold this fixture's address, so they must not stay behind for the next test.
    CSelect::SetServices({});
    client::shell::RegisterSelectHandlers(nullptr);
    cvgame::handlers::setTargetHandler(cvgame::handlers::Target::MyView, nullptr);
    cvgame::handlers::setScriptListeners(nullptr);
    net_.reset();
    orvix::engine::CDlgMgr::instance().destroyAll();
    orvix::engine::GUIManager::destroyInstance();
    zephrin::fatigueRules() = zephrin::FatigueRules{};
    client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
  }

  // Hands the encoded list straight to the handler, without a connection. The result is the
  // handler's own: 0 for an accepted list, -1 for a refused one.
  int deliver(const RoleList& list) {
    const Bytes bytes = Encoded(list);
    return select_->OnS2CPlayerLogin(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  int shownCount() const {
    int count = 0;
    for (bool shown : shown_) count += shown ? 1 : 0;
    return count;
  }

  // The box texts are wide strings and are converted back, so that they compare with plain keys.
  std::vector<std::string> openTexts() const {
    std::vector<std::string> texts;
    for (CMsgBox* box : CMsgBox::openBoxes())
      texts.push_back(orvix::engine::WideToInternal(box->text().c_str()));
    return texts;
  }

  // The password has to equal the one connectToStandIn logs in with.
  static orvix::testpeer::LoginRoadConfig standInConfig() {
    orvix::testpeer::LoginRoadConfig config;
    config.password = "s3cret-pw";
    return config;
  }

  // Logs in at the stand-in of standInConfig; its role list is delivered.
  void connectToStandIn(orvix::testpeer::LoginRoadPeer& peer) {
    selection_fixtures::ConnectToStandIn(*net_, peer, "s3cret-pw",
                                         [this] { return select_.get(); });
  }

  // Takes the front box anew each round, because onOk removes the box from the list; the loop ends
  // only through that removal. OK also runs a box's callback, so closing can add to events_.
  void closeBoxes() {
    while (!CMsgBox::openBoxes().empty()) CMsgBox::openBoxes().front()->onOk();
  }

  orvix::test::CaptureAppender log_;
  std::unique_ptr<cvgame::net::CClientNetIO_M> net_;
  std::unique_ptr<CSelect> select_;
  FigureLog figures_;
  bool shown_[5] = {false, false, false, false, false};
  // Starts at a value no list here carries, so a 7 shows that the service was called.
  int32_t serverIndex_ = -1;
  std::vector<std::string> rows_;
  int32_t selectedRow_ = -1;
  std::vector<std::string> countdowns_;
  std::function<void()> countdownEnd_;
  int quits_ = 0, creates_ = 0;
  std::vector<int32_t> events_;
};

TEST_F(SelectScreenTest, RoleListsFillTheSlotsAndShowOneFigure) {
  struct Case {
    std::vector<int> slots;
    std::vector<std::string> rows;
    int selected;
  };
  // The selected value is a slot, not a row. Rows are numbered without gaps: slots 0, 3 and 4 fill
  // rows 0, 1 and 2, and a single role in slot 2 sits in row 0 but is selected as 2. With no
  // earlier choice the first occupied slot is taken, and -1 stands for none.
  const std::vector<Case> cases = {
      {{}, {}, -1},
      {{2}, {"0=role2"}, 2},
      {{0, 3, 4}, {"0=role0", "1=role3", "2=role4"}, 0},
      {{0, 1, 2, 3, 4}, {"0=role0", "1=role1", "2=role2", "3=role3", "4=role4"}, 0},
  };
  for (const Case& c : cases) {
    CSelect::resetLastChoice();
    // The new object is made before the old one is destroyed by the assignment, so the flags are
    // cleared only afterwards, when the old figures can no longer change them.
    select_ = std::make_unique<CSelect>();
    std::fill(std::begin(shown_), std::end(shown_), false);
    ASSERT_EQ(deliver(MakeList(c.slots)), 0);
    EXPECT_EQ(client::view::GetGameStage(), client::view::GAMESTAGE_SELECT);
    EXPECT_EQ(select_->roleCount(), static_cast<int32_t>(c.slots.size()));
    EXPECT_EQ(select_->selected(), c.selected);
    EXPECT_EQ(rows_, c.rows);
    EXPECT_EQ(shownCount(), c.slots.empty() ? 0 : 1);
    if (c.selected >= 0) EXPECT_TRUE(shown_[c.selected]);
    EXPECT_EQ(select_->loginWord(0), 0x11111111u);
    EXPECT_EQ(select_->loginWord(1), 0x22222222u);
    // The empty list runs first, with the index still at -1, so this also proves that a list
    // without roles passes its server index on.
    EXPECT_EQ(serverIndex_, 7);
    EXPECT_EQ(net_->nSessionValue, 0x70C0u);
    // Back to the login stage, so that the stage check of the next case proves a real change.
    client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
  }
  // No roles: "SELECT_NOROLE" and straight to the creation.
  EXPECT_EQ(creates_, 1);
  closeBoxes();
}

TEST_F(SelectScreenTest, TheRoleChosenLastStaysChosen) {
  ASSERT_EQ(deliver(MakeList({0, 1, 3})), 0);
  // The argument is a row: in a list of slots 0, 1 and 3, row 2 is slot 3.
  select_->selectRole(2);
  EXPECT_EQ(select_->selected(), 3);
  EXPECT_TRUE(shown_[3]);
  EXPECT_FALSE(shown_[0]);
  EXPECT_EQ(shownCount(), 1);
  ASSERT_EQ(deliver(MakeList({1, 3})), 0);
  EXPECT_EQ(select_->selected(), 3);
  // The kept choice is the slot, and its row is worked out again for each list: slot 3 was row 2
  // before and is row 1 among slots 1 and 3.
  EXPECT_EQ(selectedRow_, 1);
  // Slot 3 is empty now: the first occupied slot is taken.
  ASSERT_EQ(deliver(MakeList({1, 2})), 0);
  EXPECT_EQ(select_->selected(), 1);
  // The fallback replaces the kept choice, so a later list with slot 3 would not bring that role
  // back.
  EXPECT_EQ(CSelect::lastSlot(), 1);
}

// A refused list changes no role: a count above 5, blocks that run past
// the message, a message cut short.
TEST_F(SelectScreenTest, RefusedRoleListsChangeNothing) {
  // An accepted list as the state to be kept. Role ids are 100 plus the slot, so slots 1 and 2
  // hold 101 and 102, and an empty slot reads 0.
  ASSERT_EQ(deliver(MakeList({1, 2})), 0);
  Bytes six = Encoded(MakeList({0, 1, 2, 3, 4}));
  // Byte 31 holds the role count; here it claims one more role than the five that follow.
  six[31] = 6;
  Bytes negative = Encoded(MakeList({0}));
  // Read as a signed byte this is -1, so a check against the upper limit alone would let it
  // through.
  negative[31] = 0xFF;
  Bytes overrun = Encoded(MakeList({0, 1}));
  // The count still says 2, but the last block lacks its final byte.
  overrun.resize(overrun.size() - 1);
  Bytes cut = Encoded(MakeList({}));
  // Twenty bytes end before the count at byte 31 is reached.
  cut.resize(20);
  for (const Bytes& bytes : {six, negative, overrun, cut}) {
    EXPECT_EQ(select_->OnS2CPlayerLogin(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())),
              -1);
    EXPECT_EQ(select_->roleCount(), 2);
    EXPECT_EQ(select_->role(1).roleId, 101u);
    EXPECT_EQ(select_->role(2).roleId, 102u);
    // Three of the refused lists carry a role for slot 0. That it stays empty shows the sizes are
    // checked before any role is stored.
    EXPECT_EQ(select_->role(0).roleId, 0u);
  }
  // A slot of 5 or more ends the list with the error line.
  RoleList wrong = MakeList({0, 1});
  // Unlike the refusals above, a bad slot is met while the roles are being stored: the call
  // returns -1, yet the role before it, id 100 in slot 0, has already been taken over.
  wrong.roles[1].record.slot = 5;
  EXPECT_EQ(deliver(wrong), -1);
  EXPECT_EQ(select_->role(0).roleId, 100u);
  bool logged = false;
  for (const std::string& line : log_.lines())
    logged |= line.find("[CSelect::OnS2CPlayerLogin]: index") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(SelectScreenTest, FatigueNotices) {
  struct Case {
    uint8_t state;
    uint16_t online;
    int32_t kickRule;
    std::vector<std::string> boxes;
    std::vector<std::string> countdowns;
  };
  // With state 0 or 1 the online value picks the notice: up to 10799 the first text, from 10800 to
  // 17999 the second, from 18000 no box. The countdown needs 18000, kick rule 2 and state 0
  // together; state 3 with the same values gets nothing, and at 10800 rule 2 changes nothing.
  const std::vector<Case> cases = {
      {0, 10799, 0, {"FATIGUE_SELECT_LOG"}, {}},
      {0, 10800, 0, {"FATIGUE_SELECT_LOG1"}, {}},
      {1, 17999, 0, {"FATIGUE_SELECT_LOG1"}, {}},
      {0, 18000, 0, {}, {}},
      {2, 0, 0, {}, {}},
      {3, 18000, 2, {}, {}},
      {0, 18000, 2, {}, {"STRING_FATIGUE_LOGIN_CANT/30"}},
      {0, 10800, 2, {"FATIGUE_SELECT_LOG1"}, {}},
  };
  for (const Case& c : cases) {
    zephrin::fatigueRules().kickRule = c.kickRule;
    // The list of countdowns only grows, so it is emptied for each case; the boxes are closed at
    // the end of the round for the same reason.
    countdowns_.clear();
    ASSERT_EQ(deliver(MakeList({0}, c.state, c.online)), 0);
    EXPECT_EQ(openTexts(), c.boxes) << c.online;
    EXPECT_EQ(countdowns_, c.countdowns) << c.online;
    closeBoxes();
  }
  // The callback comes from the one case that opened a countdown. Running it must quit the game
  // exactly once, which also shows that no notice quit by itself.
  ASSERT_TRUE(countdownEnd_);
  countdownEnd_();
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(CSelect::fatigueLevel(17999), 1);
  EXPECT_EQ(CSelect::fatigueLevel(18000), 2);
}

// Every code opens one box and returns 0; what differs is whether the stage keeps that box as its
// way back. Codes 6 and 400 stand for the errors that leave the player on the selection.
TEST_F(SelectScreenTest, PlayerErrorsLeadBackToTheLoginForFiveCodes) {
  for (const uint32_t code : {13u, 36u, 148u, 150u, 151u, 6u, 400u}) {
    cvgame::msg::PlayerError error;
    error.code = code;
    Bytes bytes;
    cvgame::msg::encode(error, bytes);
    events_.clear();
    ASSERT_EQ(select_->OnS2CPlayerError(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
    const bool back = code != 6 && code != 400;
    EXPECT_EQ(select_->backToLoginBox() == CMsgBox::openBoxes().front(), back) << code;
    CMsgBox::openBoxes().front()->onOk();
    // OK on the way-back box posts event 0. The braces make a list with the single element 0, not
    // an empty vector.
    EXPECT_EQ(events_, back ? std::vector<int32_t>{0} : std::vector<int32_t>{}) << code;
    // A closed box is forgotten: the next box, which may well be made at
    // its address, is not taken for it.
    EXPECT_EQ(select_->backToLoginBox(), nullptr) << code;
  }
}

// The connection box is forgotten however it closes, and the stage's end
// leaves a later box of someone else open.
TEST_F(SelectScreenTest, AClosedConnectionBoxIsForgottenAndOthersOutliveTheStage) {
  for (const bool ok : {true, false}) {
    select_->onDisconnect();
    ASSERT_NE(select_->backToLoginBox(), nullptr);
    ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
    if (ok)
      CMsgBox::openBoxes().front()->onOk();
    else
      CMsgBox::openBoxes().front()->onCancel();
    EXPECT_EQ(select_->backToLoginBox(), nullptr) << ok;
  }
  // Made after the stage's own box was closed, so it belongs to no one the stage knows of.
  CMsgBox* other = CMsgBox::Show("other", nullptr, 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  ASSERT_NE(other, nullptr);
  select_.reset();
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  EXPECT_EQ(CMsgBox::openBoxes().front(), other);
}

TEST_F(SelectScreenTest, RowsWrapWithUpAndDown) {
  struct Case {
    int32_t current, count;
    bool down;
    int32_t next;
  };
  // Stepping past either end wraps round: from row 2 of 3 down to 0, from row 0 up to 2. A current
  // row outside the list, -1 or 7 of 3, leads to row 0, and an empty list gives -1.
  const std::vector<Case> cases = {{2, 3, true, 0},  {0, 3, false, 2}, {1, 3, true, 2},
                                   {1, 3, false, 0}, {-1, 3, true, 0}, {-1, 3, false, 0},
                                   {0, 0, true, -1}, {4, 5, true, 0},  {7, 3, false, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(client::shell::StepRow(c.current, c.count, c.down), c.next)
        << c.current << "/" << c.count << "/" << c.down;

  ASSERT_EQ(deliver(MakeList({0, 2, 4})), 0);
  select_->selectRole(2);
  EXPECT_EQ(select_->selected(), 4);
  // The key steps by rows, not slots: slot 4 is the last row, so Down wraps to row 0, which is
  // slot 0. A result of 1 means the key was taken, and 0, as for key 44 below, that it was not.
  EXPECT_EQ(select_->onRoleListKey(client::shell::kSelectKeyDown), 1);
  EXPECT_EQ(select_->selected(), 0);
  EXPECT_EQ(selectedRow_, 0);
  EXPECT_TRUE(shown_[0]);
  EXPECT_FALSE(shown_[4]);
  EXPECT_EQ(select_->onRoleListKey(client::shell::kSelectKeyUp), 1);
  EXPECT_EQ(select_->selected(), 4);
  EXPECT_EQ(shownCount(), 1);
  EXPECT_EQ(select_->onRoleListKey(client::shell::kLoginKeyEscape), 1);
  // Escape posts event 1, where the error box posts 0. The arrow keys before it posted nothing.
  EXPECT_EQ(events_, (std::vector<int32_t>{1}));
  EXPECT_EQ(select_->onRoleListKey(44), 0);
}

// Enter with a message box open does nothing.
TEST_F(SelectScreenTest, EnterIsRefusedWhileABoxIsOpen) {
  ASSERT_EQ(deliver(MakeList({1})), 0);
  CMsgBox::Show("busy", nullptr, 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  // The key still counts as handled, although no request is started and no wait box appears.
  EXPECT_EQ(select_->onRoleListKey(client::shell::kLoginKeyEnter), 1);
  EXPECT_EQ(select_->waitBox(), nullptr);
  EXPECT_EQ(CMsgBox::openCount(), 1);
  closeBoxes();
}

// Enter twice: one request 19 in envelope 1019 with the login words and
// the chosen slot, under one wait box.
TEST_F(SelectScreenTest, EnterTwiceSendsOneRequest) {
  orvix::testpeer::LoginRoadPeer peer(standInConfig());
  // A fatal failure inside the helper would only leave the helper; this wrapper ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(connectToStandIn(peer));
  ASSERT_EQ(select_->roleCount(), 1);
  EXPECT_TRUE(net_->sPassword.empty()) << "the digest is wiped once the role list arrived";
  select_->enterGame();
  // The wait box opened by the first call holds this one back.
  select_->enterGame();
  EXPECT_EQ(CMsgBox::openCount(), 1);
  ASSERT_TRUE(peer.step());
  EXPECT_FALSE(peer.step(300)) << "a second request arrived";
  int requests = 0;
  for (const auto& got : peer.received())
    if (got.inner == cvgame::msg::kEnterWorld) {
      ++requests;
      EXPECT_EQ(got.id, 1019);
      // Fatal on purpose of the next check, which reads index 18, the last of the 19 bytes, where
      // the chosen slot lies.
      ASSERT_EQ(got.message.size(), 19u);
      EXPECT_EQ(got.message[18], select_->selected());
    }
  EXPECT_EQ(requests, 1);
  select_->closeWaitBox();
  net_->Disconnect();
}

// The login stage destroys every shown dialog through the manager, the
// stage's boxes among them, without their callbacks: the stage forgets
// both, a later Enter asks again under a new wait box, and neither the
// stage nor its end destroys a box of someone else made afterwards.
TEST_F(SelectScreenTest, BoxesTheManagerDestroysAreForgotten) {
  orvix::testpeer::LoginRoadPeer peer(standInConfig());
  ASSERT_NO_FATAL_FAILURE(connectToStandIn(peer));
  select_->enterGame();
  // Takes the first request off the connection, so that the later step can succeed only through a
  // second one.
  ASSERT_TRUE(peer.step());
  select_->onDisconnect();
  ASSERT_NE(select_->waitBox(), nullptr);
  ASSERT_NE(select_->backToLoginBox(), nullptr);
  ASSERT_EQ(CMsgBox::openCount(), 2);

  orvix::engine::CDlgMgr::instance().destroyShownTopMost();
  EXPECT_EQ(CMsgBox::openCount(), 0);
  EXPECT_EQ(select_->waitBox(), nullptr);
  EXPECT_EQ(select_->backToLoginBox(), nullptr);
  EXPECT_TRUE(events_.empty()) << "no callback of the boxes ran";

  CMsgBox* other =
      CMsgBox::Show("other", nullptr, 0x100, nullptr, nullptr, nullptr, nullptr, false, 0);
  ASSERT_NE(other, nullptr);
  // Called directly, not through the Enter key, whose handler refuses while a box is open; here
  // the foreign box does not stop the request.
  select_->enterGame();
  ASSERT_TRUE(peer.step()) << "the forgotten wait box no longer holds the request back";
  CMsgBox* wait = select_->waitBox();
  ASSERT_NE(wait, nullptr);
  EXPECT_NE(wait, other);
  orvix::engine::CDlgMgr::instance().destroyDialog(wait);
  EXPECT_EQ(select_->waitBox(), nullptr);
  // With no wait box known this must do nothing, and above all not touch the foreign box.
  select_->closeWaitBox();
  select_->onDisconnect();
  orvix::engine::CDlgMgr::instance().destroyDialog(select_->backToLoginBox());
  select_.reset();
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  EXPECT_EQ(CMsgBox::openBoxes().front(), other);
  net_->Disconnect();
}

}  // namespace select_screen_tests

namespace select_screen_tests {

// The stage shows its scene once when it begins (a second start of the
// running stage shows nothing again), hides it when it ends, before the
// figures go, and releases its nodes with the stage's object.
TEST_F(SelectScreenTest, TheSceneShowsWithTheStageAndGoesWithItsObject) {
  std::vector<std::string> calls;
  // Replaced on the services already in use, after the stage object was made, so the stage has to
  // look the callback up when it needs it. Noting the number of shown figures at the moment of
  // hiding proves the order: 1 means the figure was still there.
  CSelect::services().showScene = [&calls, this](bool shown) {
    calls.push_back(shown ? "show" : std::string("hide, figures ") + std::to_string(shownCount()));
  };
  CSelect::services().releaseScene = [&calls] { calls.push_back("release"); };
  select_->enterSelect(true);
  select_->enterSelect(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"show"}));
  ASSERT_EQ(deliver(MakeList({0, 1, 2})), 0);
  EXPECT_EQ(calls.size(), 1u) << "the role list's own start of the stage shows nothing again";
  select_->enterSelect(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide, figures 1"}));
  // Must happen inside the body: the release callback writes to the local list, which is gone by
  // the time TearDown runs.
  select_.reset();
  EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide, figures 1", "release"}));
}

}  // namespace select_screen_tests
