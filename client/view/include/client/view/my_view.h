#pragma once
// The client's main view: the engine view with the client's scene roots
// and interface layers, the frame pass that runs everything that touches
// game state, the routing of window input to the interface, the screens and
// the game, the switches between the login, selection and game screens,
// videos, camera paths, background music and screenshots, and the bodies of
// the two server messages it handles (network events and gateway errors).
//
// The game object, the selection object and the login screen come through
// factories and pointers that their owners set; everything else beyond the
// engine through ViewServices. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/view/view_services.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace cvgame::net {
class CClientNetIO;
}

namespace orvix::netio {
struct NetInfo;
}

namespace client::view {

struct Ray {
  orvix::math::Vector3f origin;
  orvix::math::Vector3f direction;
  float length = 0.0f;
};

// The frame statistics (process-wide in the view).
struct FrameStatistics {
  float seconds = 0.0f;
  uint32_t frames = 0;
  uint32_t updateMs = 0;
  uint32_t renderMs = 0;
  uint32_t logicMs = 0;
  uint32_t sleepMs = 0;
};

class MyView : public orvix::engine::View {
 public:
  using VideoFinished = std::function<void()>;

  MyView();
  ~MyView() override;

  void setServices(ViewServices services) { services_ = std::move(services); }
  ViewServices& services() { return services_; }
  // The owners of the game object, the selection object and the login
  // screen set these; a missing factory gives no object.
  void setGameFactory(std::function<std::unique_ptr<GameObject>()> factory) {
    gameFactory_ = std::move(factory);
  }
  void setSelectFactory(std::function<std::unique_ptr<SelectObject>()> factory) {
    selectFactory_ = std::move(factory);
  }
  void setLogin(LoginScreen* login) { login_ = login; }
  void setConnection(cvgame::net::CClientNetIO* connection) { connection_ = connection; }
  cvgame::net::CClientNetIO* connection() const { return connection_; }

  // ---- start-up and teardown ----
  // False only when the connection cannot be initialised.
  bool initialize();
  void clear() override;
  void quit();
  void onClose() override;
  // Set once by start-up after "Ready!".
  void setStarted() { started_ = true; }
  bool started() const { return started_; }
  bool quitting() const { return quit_; }
  bool viewCleared() const { return viewCleared_; }

  // The game and selection objects, created on first use (null while no
  // factory is set).
  GameObject* getGame();
  SelectObject* getSelect();
  GameObject* game() const { return game_.get(); }
  SelectObject* selection() const { return select_.get(); }

  // ---- the frame pass ----
  void onIdle() override { OnIdle(); }
  void OnIdle();
  void dispatchGUIEvents();
  void dispatchMouseMove();

  // ---- input ----
  bool onKeyDown(uint32_t key) override;
  bool onKeyUp(uint32_t key) override;
  bool onChar(uint16_t code, uint16_t unit) override;
  bool onButtonDown(uint32_t button, int32_t x, int32_t y) override;
  bool onButtonUp(uint32_t button, int32_t x, int32_t y) override;
  bool onButtonDblClk(uint32_t button, int32_t x, int32_t y) override;
  bool onMouseMove(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t buttons) override;
  bool onMouseWheel(int32_t x, int32_t y, int32_t steps, uint32_t buttons, bool shift,
                    bool control) override;
  void onExpose() override;
  void onResize(int32_t width, int32_t height) override;
  void onActive(bool active) override;
  bool onPreTransMsg(uint32_t, uint32_t, int32_t) override { return false; }
  // The engine calls it on the render thread while that runs: the result
  // is then shown by the next frame pass, on the view's thread.
  void onScreenshotSaved(int failed, const char* path) override;

  // Bits: 1 above the window, 4 below, 2 left of it, 8 right of it.
  uint32_t getScreenOutcode(int32_t x, int32_t y, int32_t width, int32_t height) const;
  bool updateWindowRect();
  void setMousePos(int32_t x, int32_t y);

  // ---- screens ----
  void StartLogin();
  void enterSelect();
  void enterGame();
  void onStartLoginEvent();
  void onBackToLoginEvent();
  // The bodies of GM_NETEVENT and GMGW2C_PLAYER_ERROR.
  int onNetEvent(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnGW2CPlayerError(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  uint32_t gatewayErrorBox() const { return gatewayErrorBox_; }

  // ---- media ----
  void switchBgmMusic(const std::vector<std::string>* playlist, bool keep);
  void setBattleMusic(bool on);
  void addBattleMusicFile(const std::string& file);
  void setBattleMusicDelay(float seconds) { battleMusicDelay_ = seconds; }
  void setBattleMusicGap(uint32_t milliseconds) { battleMusicGap_ = milliseconds; }
  // The name the next screenshot takes; empty when none could be chosen.
  std::string takeScreenshot();
  bool playVideo(const std::string& file, VideoFinished finished, bool skippable, bool pausable);
  void stopVideo();
  bool videoPlaying() const { return videoPlaying_; }
  bool playCameraPath(const char* file, orvix::kernel::q5Object* node,
                      const orvix::math::Vector3f& offset, bool restoreOnEnd,
                      int32_t returnDuration, bool blendIn, int32_t blendTime);
  void setCameraLookAt(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
                       const orvix::math::Vector3f& up);
  // The fog, ambient, texture layers and lighting of a level change: at once
  // where this thread draws, else before the render thread's next frame.
  void resetRenderStates();
  // Also decides whether the main camera clears the colour buffer: only
  // while no level with a configuration is shown. The current level's
  // configuration is the one it was shown with: a level whose scene loads
  // in the background, handed over again once its configuration has come,
  // takes it then.
  void setLevel(orvix::engine::Node* level);
  void addSoulEffect();
  void removeSoulEffect();
  void setShadowSetting(int32_t value);
  void setServerIndex(int32_t index) { serverIndex_ = index; }
  int32_t getServerIndex() const { return serverIndex_; }

  // ---- values read by the game ----
  orvix::engine::Node* getHudGUI() const { return hudGui_.get(); }
  orvix::engine::Node* getHudGame() const { return hudGame_.get(); }
  orvix::engine::Node* getRootEffect() const { return rootEffect_.get(); }
  orvix::engine::Node* getRootLevel() const { return rootLevel_.get(); }
  orvix::engine::Node* getRootChar() const { return rootChar_.get(); }
  orvix::engine::Node* getRootName() const { return rootName_.get(); }
  const orvix::math::Matrix44f& getViewProjection() const { return viewProjection_; }
  const Ray& pickRay() const { return pickRay_; }
  // Builds the pick ray for the current mouse position and camera (the
  // frame builds it after the update; the game's hover, which runs before,
  // builds it for the position it handles).
  void buildPickRay();
  const Ray& cameraRay() const { return cameraRay_; }
  int32_t mouseX() const { return mouseX_; }
  int32_t mouseY() const { return mouseY_; }
  uint32_t mouseButtons() const { return mouseButtons_; }
  bool mouseOverGui() const { return mouseOverGui_; }
  bool shiftHeld() const { return shift_; }
  bool ctrlHeld() const { return ctrl_; }
  bool altHeld() const { return alt_; }
  float frameTick() const { return frameTick_; }
  float frameInterval() const { return frameInterval_; }
  float rawFrameInterval() const { return rawFrameInterval_; }
  float framesPerSecond() const { return framesPerSecond_; }
  const FrameStatistics& statistics() const { return statistics_; }
  bool battleMusicOn() const { return battleMusicOn_; }
  float battleMusicHold() const { return battleMusicHold_; }
  const std::vector<std::string>& defaultPlaylist() const { return defaultPlaylist_; }
  const std::vector<std::string>& battlePlaylist() const { return battlePlaylist_; }
  const float* windowRect() const { return windowRect_; }
  void setFrameSleep(uint32_t milliseconds) { frameSleep_ = milliseconds; }
  void setCameraPathsOn(bool on) { cameraPathsOn_ = on; }
  bool cameraPathsOn() const { return cameraPathsOn_; }

 private:
  static void resetDeviceStates(orvix::glrender::IRenderDevice* device);
  void battleMusicHoldStep();
  void playCurrentMusic();
  void quitSteps();
  void endSelection();
  void leaveLoginScreen();
  float elapsedMs(uint32_t from) const;
  void showScreenshotResult(bool failed, const std::string& path);
  void showSavedScreenshots();

  ViewServices services_;
  std::function<std::unique_ptr<GameObject>()> gameFactory_;
  std::function<std::unique_ptr<SelectObject>()> selectFactory_;
  LoginScreen* login_ = nullptr;
  bool loginFrameLogged_ = false;
  cvgame::net::CClientNetIO* connection_ = nullptr;

  int32_t mouseX_ = 0;
  int32_t mouseY_ = 0;
  uint32_t mouseButtons_ = 0;
  int32_t previousMouseX_ = 0;
  int32_t previousMouseY_ = 0;
  Ray pickRay_;
  Ray cameraRay_;
  orvix::math::Vector3f eye_{1.0f, 0.0f, 0.0f};
  orvix::math::Vector3f target_{1.0f, 0.0f, 0.0f};
  orvix::math::Vector3f up_{1.0f, 0.0f, 0.0f};
  orvix::math::Matrix44f viewProjection_;
  bool started_ = false;
  bool active_ = true;
  bool quit_ = false;
  bool viewCleared_ = false;
  bool mouseOverGui_ = false;
  std::unique_ptr<SelectObject> select_;
  std::unique_ptr<GameObject> game_;
  orvix::utils::AutoRef<orvix::engine::Node> hudGame_;
  orvix::utils::AutoRef<orvix::engine::Node> hudGui_;
  orvix::utils::AutoRef<orvix::engine::Node> rootName_;
  orvix::utils::AutoRef<orvix::engine::Node> rootChar_;
  orvix::utils::AutoRef<orvix::engine::Node> rootLevel_;
  orvix::utils::AutoRef<orvix::engine::Node> rootEffect_;
  std::vector<std::string> defaultPlaylist_;
  // The configuration the current level was shown with (its identity).
  bool levelConfigShown_ = false;
  const void* shownLevelConfig_ = nullptr;
  std::vector<std::string> battlePlaylist_;
  float battleMusicHold_ = 0.0f;
  bool battleMusicOn_ = false;
  float battleMusicDelay_ = 10.0f;
  uint32_t battleMusicGap_ = 20000;
  bool videoPlaying_ = false;
  bool videoSkippable_ = false;
  bool videoPausable_ = false;
  VideoFinished videoFinished_;
  float frameTick_ = 0.0f;
  float frameInterval_ = 0.0f;
  float rawFrameInterval_ = 0.0f;
  float framesPerSecond_ = 0.0f;
  bool shift_ = false;
  bool ctrl_ = false;
  bool alt_ = false;
  bool cameraPathsOn_ = false;
  uint32_t frameSleep_ = 5;
  int32_t shadowSetting_ = 1;
  float windowRect_[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  int32_t serverIndex_ = -1;

  FrameStatistics statistics_;
  uint32_t nextMemoryReportMs_ = 0;
  bool memoryReportArmed_ = false;
  int32_t lastWidth_ = 0;
  int32_t lastHeight_ = 0;
  uint32_t gatewayErrorBox_ = 0;

  std::thread::id viewThread_ = std::this_thread::get_id();
  std::mutex savedLock_;
  std::vector<std::pair<bool, std::string>> savedScreenshots_;  // under savedLock_
};

// The one main view of the client, created on first call; null before
// BuildMainView. Start-up and the message handlers reach it here.
MyView* GetMainView();
MyView& BuildMainView();
void DestroyMainView();

// Installs the view's bodies of GM_NETEVENT (0) and GMGW2C_PLAYER_ERROR
// (1046) and its two client-event handlers in the handler table.
void RegisterViewHandlers(MyView& view);

// The string-table key of a server result or error code (0 to 302), or
// null for a code without one.
const char* ResultKeyName(uint32_t code);

// The central hint's lines centred on a window of that width: x =
// (width - line width) / 2 + 20, y from 60 down by height + 3.
void CentreHintLines(std::vector<HintLineBox>& lines, int32_t windowWidth);

}  // namespace client::view
