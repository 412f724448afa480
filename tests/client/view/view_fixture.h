/*
 * Lets a test drive a MyView by hand and then compare the exact order in which it called its
 * surroundings. Control goes from the test into the view, and from there into the
 * RecordingServices lambdas or a recording class, which append text to the shared Recorder. What
 * the view gets back is read from ServiceAnswers or from public fields, which a test may change
 * between calls. MainViewTest joins the parts, and inGame moves the view to the game stage with an
 * empty record. The recorder and the answers are held by reference, so both must outlive the view.
 */
#pragma once
// The main view's tests' world: one step recorder that every recording
// service, the game object, the selection object, the login screen and the
// connection write into, a recording window and device, and a view built on
// them with a set clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/game/net/client_net_io.h"
#include "client/view/my_view.h"
#include "support/capture_appender.h"
#include "support/recording_device.h"
#include "support/recording_window.h"
#include "support/scene_test_nodes.h"

namespace client::view::test {

// Steps are plain text compared whole by the tests, so changing the wording or spacing of a
// recorded line breaks the expectations that quote it.
struct Recorder {
  std::vector<std::string> steps;
  void operator()(const std::string& step) { steps.push_back(step); }
  // The steps whose text starts with one of the prefixes, in order.
  std::vector<std::string> only(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> kept;
    for (const std::string& step : steps)
      for (const std::string& prefix : prefixes)
        if (step.rfind(prefix, 0) == 0) {
          kept.push_back(step);
          // One matching prefix is enough. Without the break a step that fits two prefixes would
          // be kept twice.
          break;
        }
    return kept;
  }
  // Counts steps equal to the whole text, unlike only(), which matches beginnings: "game names"
  // does not count "game names 1".
  size_t count(const std::string& step) const {
    return static_cast<size_t>(std::count(steps.begin(), steps.end(), step));
  }
  void clear() { steps.clear(); }
};

// Joins two numbers with a space; besides positions it also formats mouse deltas, sizes and the
// two data values of custom events.
inline std::string xy(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }

// The game object the view drives. Methods with a result answer from the public fields, so a test
// sets a field first and then sends the input.
class RecordingGame : public GameObject {
 public:
  RecordingGame(Recorder& r, MyView& view) : r_(r), view_(view) {}
  int32_t operation = 0;
  bool suspended = false;
  bool localPlayer = false;
  bool privileged = false;
  bool takesTeamClick = false;
  bool takesStallClick = false;
  bool takesStallPrompt = false;
  bool playerPosition = false;
  int32_t mouseShift = 0;  // added to x by the first-person adjustment
  float ground = 0.0f;

  void setInGame(bool in) override { r_(std::string("game setInGame ") + (in ? "1" : "0")); }
  void update(uint32_t tick, float) override { r_("game update " + std::to_string(tick)); }
  bool localPlayerPosition(orvix::math::Vector3f& out) override {
    // The position is written even when the answer is false, so a caller that ignores the result
    // would still see 1, 2, 3.
    out = {1.0f, 2.0f, 3.0f};
    return playerPosition;
  }
  void updateLabels() override { r_("game labels"); }
  void OnKeyDown(uint32_t key) override { r_("game keydown " + std::to_string(key)); }
  void OnKeyUp(uint32_t key) override { r_("game keyup " + std::to_string(key)); }
  void updateNamesShow(int show) override { r_("game names " + std::to_string(show)); }
  void OnMouseLBDown(int32_t x, int32_t y) override { r_("game lbdown " + xy(x, y)); }
  void OnMouseLBUp(int32_t x, int32_t y) override { r_("game lbup " + xy(x, y)); }
  void OnMouseRBDown(int32_t x, int32_t y) override { r_("game rbdown " + xy(x, y)); }
  void OnMouseRBUp(int32_t x, int32_t y) override { r_("game rbup " + xy(x, y)); }
  int32_t mouseOperation() override { return operation; }
  // Leaves the operation number as it is, so a cancel that follows an end still records the same
  // number.
  void endMouseOperation() override { r_("game end operation " + std::to_string(operation)); }
  void cancelMouseOperation() override {
    // The step is recorded before the number is reset, otherwise each cancel would read "game
    // cancel operation 0".
    r_("game cancel operation " + std::to_string(operation));
    operation = 0;
  }
  bool mouseTrackingSuspended() override { return suspended; }
  // Shifts x in place and records nothing; y is left alone. With mouseShift at 5 an x of 11
  // becomes 16.
  void adjustMousePosition(int32_t& x, int32_t&) override { x += mouseShift; }
  void forwardMapMouse(int32_t x, int32_t y) override { r_("game map mouse " + xy(x, y)); }
  void onMouseMove(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t buttons,
                   int32_t flag) override {
    r_("game mousemove " + xy(x, y) + " " + xy(dx, dy) + " " + std::to_string(buttons) + " " +
       std::to_string(flag));
  }
  void onMouseWheel(int32_t x, int32_t y, int32_t steps, uint32_t buttons, bool shift,
                    bool control) override {
    // Shift and control are written as two digits without a space between them, so shift held and
    // control not held ends the step in "10".
    r_("game wheel " + xy(x, y) + " " + std::to_string(steps) + " " + std::to_string(buttons) +
       " " + std::to_string(shift) + std::to_string(control));
  }
  void onWindowActivate(bool active) override {
    r_(std::string("game activate ") + (active ? "1" : "0"));
  }
  void quitGame() override {
    r_("game quitGame");
    // Quitting goes back into the view from inside one of the view's own calls to the game, so the
    // steps that quit() causes follow "game quitGame".
    view_.quit();
  }
  bool clickTeamLabel(const GuiEvent& e) override {
    r_("game team label " + std::to_string(e.data1));
    return takesTeamClick;
  }
  bool clickStallLabel(const GuiEvent& e) override {
    r_("game stall label " + std::to_string(e.data1));
    return takesStallClick;
  }
  bool showStallLabelPrompt(const GuiEvent& e) override {
    r_("game stall prompt " + std::to_string(e.data1));
    return takesStallPrompt;
  }
  float effectGroundHeight(float, float, float) override { return ground; }
  void onDisconnect() override { r_("game disconnect"); }
  bool hasLocalPlayer() override { return localPlayer; }
  bool localPlayerPrivileged() override { return privileged; }
  void setShadowSetting(int32_t value) override { r_("game shadow " + std::to_string(value)); }
  void updateMapCameraMarkers() override { r_("game map markers"); }
  void updateRegionSelectEffect() override { r_("game region effect"); }

 private:
  Recorder& r_;
  MyView& view_;
};

class RecordingSelect : public SelectObject {
 public:
  explicit RecordingSelect(Recorder& r) : r_(r) {}
  // Destruction is a step too, which lets a test see when the view drops the object. The recorder
  // must therefore still be alive at that moment.
  ~RecordingSelect() override { r_("select destroyed"); }
  void start() override { r_("select start"); }
  void end() override { r_("select end"); }
  void update(float) override { r_("select update"); }
  void onLButtonDown(int32_t x, int32_t y) override { r_("select lbdown " + xy(x, y)); }
  void onMouseMove(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t buttons) override {
    r_("select mousemove " + xy(x, y) + " " + xy(dx, dy) + " " + std::to_string(buttons));
  }
  void onConnectFailed() override { r_("select connect failed"); }
  void onDisconnect() override { r_("select disconnect"); }
  void closeWaitBox() override { r_("select close wait box"); }
  void hideRoleRows() override { r_("select hide role rows"); }

 private:
  Recorder& r_;
};

class RecordingLogin : public LoginScreen {
 public:
  explicit RecordingLogin(Recorder& r) : r_(r) {}
  // The answer to loginDialogExists. destroyLoginDialog records its call but does not clear this,
  // so a test that needs the dialog gone must set it to false itself.
  bool dialog = false;
  void enterLogin(bool enter) override { r_(std::string("login enter ") + (enter ? "1" : "0")); }
  bool loginDialogExists() override { return dialog; }
  void saveAccountFromEdit() override { r_("login save account"); }
  void destroyLoginDialog() override { r_("login destroy dialog"); }
  void update(float) override { r_("login update"); }
  void OnConnectFailed() override { r_("login connect failed"); }
  void OnDisconnected() override { r_("login disconnected"); }
  void showWait(bool show) override { r_(std::string("login wait ") + (show ? "1" : "0")); }
  void comeBackFromSelect() override { r_("login back from select"); }

 private:
  Recorder& r_;
};

// A connection without a network: the connect and send calls fail with false and leave no step,
// while the lifecycle calls are recorded.
class RecordingConnection : public cvgame::net::CClientNetIO {
 public:
  explicit RecordingConnection(Recorder& r) : r_(r) {}
  bool initResult = true;
  // The handle that counts as the live connection. It is null at first, and a test points it at a
  // NetInfo that it keeps alive itself.
  orvix::netio::NetInfo* current = nullptr;

  bool Init() override {
    r_("net init");
    return initResult;
  }
  void Release() override {}
  void ProcessMessages() override { r_("net process"); }
  bool ConnectToServer(int32_t, uint32_t) override { return false; }
  void Disconnect() override { r_("net disconnect"); }
  bool Send(const void*, uint32_t, bool) override { return false; }
  bool SendWrapped(const void*, uint32_t, bool) override { return false; }
  bool SendVia1019(const void*, uint32_t, bool) override { return false; }
  bool SendVia1316(const void*, uint32_t, bool) override { return false; }
  bool SendVia1053(const void*, uint32_t, bool) override { return false; }
  bool SendVia1212(const void*, uint32_t, bool) override { return false; }
  bool SendVia1219(const void*, uint32_t, bool) override { return false; }
  // Compares addresses only, so a null handle is accepted for as long as current is null.
  bool IsHandle(const orvix::netio::NetInfo* info) const override { return info == current; }
  void OnClose(orvix::netio::NetInfo*) override { r_("net on close"); }
  void OnConnected(orvix::netio::NetInfo*) override { r_("net on connected"); }
  orvix::netio::NetInfo* getConnectionInfo() override { return current; }
  void SetMode(int32_t mode) override { r_("net mode " + std::to_string(mode)); }

 private:
  Recorder& r_;
};

class ViewDevice : public orvix::test::RecordingDevice {
 public:
  // The fixture holds the device as a plain member and not on the heap, so this reference stands
  // for the fixture's own hold and keeps the count up when others release theirs.
  ViewDevice() { addRef(); }  // the test owns it
};

class ViewWindow : public orvix::test::RecordingWindow {
 public:
  ViewWindow(int width, int height) : RecordingWindow(width, height) { addRef(); }
  // Changes the size the window reports without firing an event, so a test must call onResize
  // itself afterwards.
  void setSize(int width, int height) {
    clientRect_[2] = width;
    clientRect_[3] = height;
  }
  // The rectangle is fixed in screen coordinates, left 100, top 50, right 740, bottom 530, and
  // does not follow setSize.
  void GetWindowRect(RenderRect* rect) override { *rect = {100, 50, 100 + 640, 50 + 480}; }
};

// Every service records its call; answers come from the fields.
struct ServiceAnswers {
  // These fields are read at the moment of each call, so a change made after SetUp takes effect
  // from the view's next question.
  bool audio = true;
  bool music = true;
  bool musicEnabled = true;
  bool fitEmbedded = true;
  bool video = true;       // the player starts
  int videoFrames = 1000;  // frames until the video ends
  bool guiFocus = false;
  bool overGui = false;
  bool chatTakesKey = false;
  std::vector<std::string> widgetPath;
  std::vector<GuiEvent> guiEvents;
  std::vector<HintLineBox> hintLines;
  std::vector<std::pair<std::string, std::string>> strings;  // key, text
  // The frame clock moves only when the view asks for an advance. With the step at 100, three
  // advances raise the tick by 300, whatever real time has passed.
  FrameClock clock{1000, 100};
  uint32_t clockStepMs = 100;  // added to the tick at each advance
  uint32_t now = 0;
  uint32_t nowStep = 1;  // added at each read of the statistics clock
  bool configured = false;
  // Filled by messageBoxOk with the view's callback. A test calls it to act as the user closing
  // the box; it is empty until a box has been shown.
  std::function<void()> onBox;  // the OK box's closing
};

// Builds the service table from lambdas that keep references to the recorder and the answers, so
// neither may be a temporary. Some pure questions, such as guiHasFocus and mouseOverGui, leave no
// step, so asking them more or less often does not disturb an exact comparison.
inline ViewServices RecordingServices(Recorder& r, ServiceAnswers& a) {
  ViewServices s;
  s.createFonts = [&r] { r("fonts"); };
  s.loadGuiStyles = [&r](const std::string& file) { r("styles " + file); };
  s.installEffects = [&r](orvix::engine::Node*, const EffectHooks&) { r("effects"); };
  s.initAudio = [&r, &a](const char* driver) {
    r(std::string("audio ") + driver);
    return a.audio;
  };
  s.initMusic = [&r, &a] {
    r("music");
    return a.music;
  };
  // The hooks handed over are dropped and only the installation is recorded; the same holds for
  // the effect hooks and the dialog sound hook.
  s.installMessageBoxHooks = [&r](const MessageBoxHooks&) { r("message box hooks"); };
  s.installDialogSoundHook = [&r](std::function<void(int32_t)>) { r("dialog sound hook"); };
  s.hideForumFrame = [&r] { r("hide forum frame"); };
  s.fitEmbeddedWindow = [&r, &a] {
    r("fit window");
    return a.fitEmbedded;
  };
  s.saveUserConfig = [&r] { r("save config"); };
  s.advanceFrameClock = [&r, &a] {
    r("frame clock");
    a.clock.tickMs += a.clockStepMs;
    // The interval reported is the step just added, so tick and interval agree even when a test
    // changes clockStepMs between frames.
    a.clock.intervalMs = a.clockStepMs;
    return a.clock;
  };
  // Adds before returning, so the first read gives 1 and the second 2 with the default step. A
  // nowStep of 0 freezes this clock.
  s.nowMs = [&a] { return a.now += a.nowStep; };
  s.updateVideo = [&r, &a] {
    r("video update");
    // Counts down before comparing: with videoFrames at 1 the first update already ends the video,
    // and with 3 the third one does.
    return --a.videoFrames > 0;
  };
  s.speedFactor = [] { return 1.0f; };
  s.takeOneFrameFactor = [] { return 1.0f; };
  s.viewUpdate = [&r](uint32_t tick, float) { r("view update " + std::to_string(tick)); };
  s.scriptOnIdle = [&r] { r("script OnIdle"); };
  s.luaEventDrive = [&r](uint32_t tick, uint32_t interval) {
    r("luaEventDrive " + std::to_string(tick) + " " + std::to_string(interval));
  };
  s.checkTime = [&r](uint32_t tick) { r("checkTime " + std::to_string(tick)); };
  s.exeQueueFunc = [&r] { r("exeQueueFunc"); };
  s.scriptMemoryReport = [&r](int32_t pause) {
    r("script memory " + std::to_string(pause));
    return 512;
  };
  s.nextGuiEvent = [&a](GuiEvent& event) {
    if (a.guiEvents.empty()) return false;
    event = a.guiEvents.front();
    // Each event is handed out once, oldest first, so a loop that reads until false comes to an
    // end. On an empty queue the caller's event stays untouched.
    a.guiEvents.erase(a.guiEvents.begin());
    return true;
  };
  s.deliverGuiEvent = [&r](const GuiEvent& e) {
    r("dialogs event " + std::to_string(e.type) + " " + std::to_string(e.data1));
  };
  s.resetGuiCursor = [&r] { r("gui cursor"); };
  s.keyboardUpdate = [&r](float) { r("keyboard update"); };
  s.scriptTimers = [&r](float) { r("script timers"); };
  s.dispatchClientEvents = [&r] { r("client events"); };
  s.cameraUpdate = [&r](uint32_t, float) { r("camera update"); };
  s.ambientSoundsUpdate = [&r](uint32_t, float) { r("ambient sounds"); };
  s.hintUpdate = [&r](float) { r("hint update"); };
  s.resLoadStatusUpdate = [&r](float) { r("load status update"); };
  s.soundUpdate = [&r](uint32_t, float) { r("sound update"); };
  s.tooltipUpdate = [&r](float) { r("tooltip update"); };
  s.musicEnabled = [&a] { return a.musicEnabled; };
  s.playMusic = [&r](const std::vector<std::string>& list, uint32_t gap) {
    std::string names;
    // The space goes before each name, so an empty list records "play music gap 0" with no double
    // space.
    for (const std::string& name : list) names += " " + name;
    r("play music" + names + " gap " + std::to_string(gap));
  };
  s.setMusicVolume = [&r] { r("music volume"); };
  s.renderScene = [&r](const orvix::math::Vector3f* eye) {
    // The step tells only whether an eye position was passed, not its value; a null pointer gives
    // the plain "render".
    r(eye != nullptr ? "render at player" : "render");
  };
  s.soundCommit = [&r] { r("sound commit"); };
  // Records the requested pause without waiting, so tests of frame pacing take no real time.
  s.sleepMs = [&r](uint32_t ms) { r("sleep " + std::to_string(ms)); };
  s.publishStatistics = [&r](uint32_t u, uint32_t c, uint32_t l, uint32_t p) {
    r("statistics " + std::to_string(u) + " " + std::to_string(c) + " " + std::to_string(l) + " " +
      std::to_string(p));
  };
  s.playModeStep = [&r] { r("play modes"); };
  // Only notes the request; the test process goes on running.
  s.endProcess = [&r] { r("end process 3"); };
  s.chatKeyDown = [&r, &a](uint32_t key) {
    r("chat keydown " + std::to_string(key));
    return a.chatTakesKey;
  };
  s.chatChar = [&r](uint16_t code) { r("chat char " + std::to_string(code)); };
  s.chatMouseOver = [&r] { r("chat mouse over"); };
  s.showInChat = [&r](uint32_t channel, const std::string& text) {
    r("chat " + std::to_string(channel) + " " + text);
  };
  s.guiHasFocus = [&a] { return a.guiFocus; };
  s.keyboardKeyDown = [&r](uint32_t key) { r("keyboard down " + std::to_string(key)); };
  s.keyboardKeyUp = [&r](uint32_t key, bool focused) {
    r("keyboard up " + std::to_string(key) + " " + std::to_string(focused));
  };
  s.keyboardReleaseAll = [&r] { r("keyboard release all"); };
  s.mouseOverGui = [&a](uint32_t, int32_t, int32_t) { return a.overGui; };
  s.widgetPathUnderMouse = [&a] { return a.widgetPath; };
  s.videoResize = [&r](int32_t w, int32_t h) { r("video resize " + xy(w, h)); };
  s.videoRepaint = [&r] { r("video repaint"); };
  s.setGuiDesktop = [&r](int32_t w, int32_t h) { r("gui desktop " + xy(w, h)); };
  s.closePopupDialog = [&r] { r("close popup"); };
  s.dialogsScreenResized = [&r] { r("dialogs resized"); };
  s.getHintLines = [&a] { return a.hintLines; };
  s.setHintLines = [&r, &a](const std::vector<HintLineBox>& lines) {
    // The lines are stored back, so the test can read the new positions from answers.hintLines and
    // the next getHintLines returns them.
    a.hintLines = lines;
    r("hint lines");
  };
  s.setCursorAgain = [&r] { r("cursor again"); };
  s.postCustomEvent = [&r](uint32_t type, int32_t d1, int32_t d2) {
    r("custom event " + std::to_string(type) + " " + xy(d1, d2));
  };
  s.postRepaint = [&r] { r("repaint"); };
  s.actionBarsCreated = [] { return true; };
  s.storeAndHideActionBars = [&r] { r("action bars stored"); };
  s.hideShownDialogs = [&r] { r("hide dialogs"); };
  s.closeSelectionDialogs = [&r] { r("close selection dialogs"); };
  s.reapplyDisplaySettings = [&r] { r("display settings"); };
  s.callScript = [&r](const char* table, const char* field, const char* label) {
    r(std::string("script ") + table + "." + field + " [" + label + "]");
  };
  s.addManorRecord = [&r] { r("script Manor.addManorRecord"); };
  s.getString = [&r, &a](const char* key) -> const char* {
    // The lookup is recorded whether or not the key is found. An unknown key returns null; when a
    // key is listed twice the first entry wins.
    r(std::string("string ") + key);
    // The pointer returned belongs to the string in answers.strings, so it is good only until that
    // vector or entry changes.
    for (const auto& entry : a.strings)
      if (entry.first == key) return entry.second.c_str();
    return nullptr;
  };
  s.showHint = [&r](const char* key) { r(std::string("hint ") + key); };
  s.showHintWith = [&r](const char* key, const std::string& value) {
    r(std::string("hint ") + key + " " + value);
  };
  s.messageBox = [&r](const std::string& text) { r("box " + text); };
  s.messageBoxOk = [&r, &a](const std::string& text, std::function<void()> onClose) {
    r("ok box " + text);
    // The callback is kept and not run here, so the view is left waiting until the test calls
    // onBox. A second box replaces the callback of the first.
    a.onBox = std::move(onClose);
    return 77u;
  };
  s.postClientEvent = [&r](int32_t type) { r("client event " + std::to_string(type)); };
  s.playSoundByName = [&r](const char* name, const orvix::math::Vector3f&, int32_t mode) {
    r(std::string("sound ") + name + " " + std::to_string(mode));
  };
  s.playSoundById = [&r](int32_t id) { r("sound id " + std::to_string(id)); };
  s.startVideo = [&r, &a](const std::string& file) {
    r("video start " + file);
    return a.video;
  };
  s.stopVideoPlayer = [&r] { r("video stop"); };
  s.toggleVideoPause = [&r] { r("video pause"); };
  s.clearFocusedEdit = [&r] { r("clear focused edit"); };
  s.placeListener = [&r](const orvix::math::Vector3f&, const orvix::math::Vector3f&,
                         const orvix::math::Vector3f&) { r("listener"); };
  return s;
}

// Gives each test a fresh view at the login stage. The game and selection objects come from
// factories, so they exist only once the view has asked for them.
class MainViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvix::test::registerSceneTestClasses();
    // The stage is global and not part of the view, so it is set before the view is made and put
    // back in TearDown.
    SetGameStage(GAMESTAGE_LOGIN);
    view = std::make_unique<MyView>();
    view->setServices(RecordingServices(recorder, answers));
    view->setGameFactory([this] {
      auto made = std::make_unique<RecordingGame>(recorder, *view);
      // The view owns the game; the fixture keeps a bare pointer to reach its fields. It is valid
      // only while the view holds that object.
      game = made.get();
      recorder("game created");
      return made;
    });
    view->setSelectFactory([this] {
      recorder("select created");
      return std::make_unique<RecordingSelect>(recorder);
    });
    view->setLogin(&login);
    view->setConnection(&connection);
    // Attaching comes last, when the services, factories, login and connection are in place. SetUp
    // must leave the record empty, since some tests compare all the steps without clearing first.
    view->attach(&device, &window);
  }
  void TearDown() override {
    // The view goes first, while the recorder, the device and the window it uses still exist; a
    // selection object it owns records a step as it is destroyed.
    view.reset();
    SetGameStage(GAMESTAGE_LOGIN);
    // The held buttons are global as well, and a test that presses without releasing would
    // otherwise pass its state on to the next one.
    orvix::engine::g_HeldMouseButtons = 0;
  }
  // Enters the game stage with its object made.
  RecordingGame& inGame() {
    SetGameStage(GAMESTAGE_GAME);
    // Asking for the game makes the view run the factory, which sets the game pointer returned
    // below. Clearing afterwards removes "game created" and whatever else the entry recorded.
    view->getGame();
    recorder.clear();
    return *game;
  }

  // Declared before the members that take a reference to it, since members are built in this order
  // and destroyed in reverse.
  Recorder recorder;
  ServiceAnswers answers;
  RecordingLogin login{recorder};
  RecordingConnection connection{recorder};
  ViewDevice device;
  ViewWindow window{640, 480};
  // Null until the view first asks for its game, so tests reach it through inGame().
  RecordingGame* game = nullptr;
  std::unique_ptr<MyView> view;
  orvix::test::CaptureAppender log;
};

}  // namespace client::view::test
