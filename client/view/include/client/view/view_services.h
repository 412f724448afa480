#pragma once
// What the main view reaches beyond the engine's own view: the game stage,
// the game object, the selection and login screens, and the services of
// the interface, sound, music, video, keyboard, scripts and configuration.
// Each is a small interface or a function that its owner fills when it
// lands; a service nobody filled is skipped, or takes its failure path where
// the view says so (audio and music report failure, a video cannot start).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvix/math/vector3f.h"

namespace orvix::engine {
class Node;
}

namespace client::view {

// The process-wide game stage.
inline constexpr int32_t GAMESTAGE_LOGIN = 2;
inline constexpr int32_t GAMESTAGE_SELECT = 3;
inline constexpr int32_t GAMESTAGE_GAME = 4;
inline constexpr int32_t GAMESTAGE_QUIT = 5;
int32_t GetGameStage();
void SetGameStage(int32_t stage);

// Mouse button masks and the engine key codes the view acts on.
inline constexpr uint32_t kButtonLeft = 1;
inline constexpr uint32_t kButtonRight = 4;
inline constexpr uint32_t kKeyEnter = 4;
inline constexpr uint32_t kKeyEscape = 6;
inline constexpr uint32_t kKeySpace = 7;
inline constexpr uint32_t kKeyRightShift = 115;
inline constexpr uint32_t kKeyLeftShift = 116;
inline constexpr uint32_t kKeyRightCtrl = 117;
inline constexpr uint32_t kKeyLeftCtrl = 118;
inline constexpr uint32_t kKeyRightAlt = 119;
inline constexpr uint32_t kKeyLeftAlt = 120;
inline constexpr uint32_t kKeyPrintScreen = 128;

// One queued interface event: 1 the mouse over a control, 3 a click.
struct GuiEvent {
  int32_t type = 0;
  void* widget = nullptr;
  int32_t data1 = 0;
  int32_t data2 = 0;
};

// The game object as the view uses it. Every answer defaults to "nothing".
class GameObject {
 public:
  virtual ~GameObject() = default;
  virtual void setInGame(bool /*in*/) {}
  virtual void update(uint32_t /*tickMs*/, float /*interval*/) {}
  // The local player's position, for the render call; false without one.
  virtual bool localPlayerPosition(orvix::math::Vector3f& /*out*/) { return false; }
  virtual void updateLabels() {}
  virtual void OnKeyDown(uint32_t /*key*/) {}
  virtual void OnKeyUp(uint32_t /*key*/) {}
  // The head-name labels of NPCs, players, the user and the remaining map.
  virtual void updateNamesShow(int /*show*/) {}
  virtual void OnMouseLBDown(int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnMouseLBUp(int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnMouseRBDown(int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnMouseRBUp(int32_t /*x*/, int32_t /*y*/) {}
  // The active mouse operation (0: none), its end step and its cancel.
  virtual int32_t mouseOperation() { return 0; }
  virtual void endMouseOperation() {}
  virtual void cancelMouseOperation() {}
  virtual bool mouseTrackingSuspended() { return false; }
  // The first-person camera may move the mouse position.
  virtual void adjustMousePosition(int32_t& /*x*/, int32_t& /*y*/) {}
  // The world map, the mini-map and the further map dialog, while shown.
  virtual void forwardMapMouse(int32_t /*x*/, int32_t /*y*/) {}
  virtual void onMouseMove(int32_t /*x*/, int32_t /*y*/, int32_t /*dx*/, int32_t /*dy*/,
                           uint32_t /*buttons*/, int32_t /*flag*/) {}
  virtual void onMouseWheel(int32_t /*x*/, int32_t /*y*/, int32_t /*steps*/, uint32_t /*buttons*/,
                            bool /*shift*/, bool /*control*/) {}
  virtual void onWindowActivate(bool /*active*/) {}
  // The game's quit: it ends by calling MyView::quit.
  virtual void quitGame() {}
  virtual bool clickTeamLabel(const GuiEvent& /*event*/) { return false; }
  virtual bool clickStallLabel(const GuiEvent& /*event*/) { return false; }
  virtual bool showStallLabelPrompt(const GuiEvent& /*event*/) { return false; }
  // The ground height under a point for the effects (the game's ray into
  // its level).
  virtual float effectGroundHeight(float /*x*/, float /*y*/, float /*z*/) { return 0.0f; }
  virtual void onDisconnect() {}
  virtual bool hasLocalPlayer() { return false; }
  // The local player's privilege flag (its property record).
  virtual bool localPlayerPrivileged() { return false; }
  virtual void setShadowSetting(int32_t /*value*/) {}
  // The camera markers of the world map and the small map, while shown.
  virtual void updateMapCameraMarkers() {}
  virtual void updateRegionSelectEffect() {}
};

// The character-selection object as the view uses it.
class SelectObject {
 public:
  virtual ~SelectObject() = default;
  virtual void start() {}
  virtual void end() {}
  virtual void update(float /*interval*/) {}
  virtual void onLButtonDown(int32_t /*x*/, int32_t /*y*/) {}
  virtual void onMouseMove(int32_t /*x*/, int32_t /*y*/, int32_t /*dx*/, int32_t /*dy*/,
                           uint32_t /*buttons*/) {}
  virtual void onConnectFailed() {}
  virtual void onDisconnect() {}
  virtual void closeWaitBox() {}
  virtual void hideRoleRows() {}
};

// The login screen as the view uses it.
class LoginScreen {
 public:
  virtual ~LoginScreen() = default;
  virtual void enterLogin(bool /*enter*/) {}
  virtual bool loginDialogExists() { return false; }
  virtual void saveAccountFromEdit() {}
  virtual void destroyLoginDialog() {}
  virtual void update(float /*interval*/) {}
  virtual void OnConnectFailed() {}
  virtual void OnDisconnected() {}
  virtual void showWait(bool /*show*/) {}
  virtual void comeBackFromSelect() {}
};

// The kernel's frame clock after one advance, in milliseconds.
struct FrameClock {
  uint32_t tickMs = 0;
  uint32_t intervalMs = 0;
};

// One line widget of the central hint: its place and size in pixels.
struct HintLineBox {
  void* widget = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// What the view reads of a level's configuration.
struct LevelConfig {
  const void* identity = nullptr;  // the same configuration gives the same value
  std::vector<std::string> music;
  float nearPlane = 1.0f;
  float farPlane = 500.0f;
};

// The hooks the view installs for effects, message boxes and dialogs.
struct EffectHooks {
  std::function<void(const char* file, const orvix::math::Vector3f& at)> sound;
  std::function<float(float x, float y, float z)> groundHeight;
};
struct MessageBoxHooks {
  std::function<void()> beforeShow;
};

struct ViewServices {
  // ---- start-up ----
  std::function<void()> createFonts;
  std::function<void(const std::string& styleFile)> loadGuiStyles;
  std::function<void(orvix::engine::Node* effectRoot, const EffectHooks& hooks)> installEffects;
  // False: no audio (or music); the view logs it and goes on.
  std::function<bool(const char* driver)> initAudio;
  std::function<bool()> initMusic;
  // Gives the message boxes their button captions (the string table's)
  // and the view's hook before one shows.
  std::function<void(const MessageBoxHooks& hooks)> installMessageBoxHooks;
  std::function<void(std::function<void(int32_t soundId)> hook)> installDialogSoundHook;
  // Hides the forum frame dialog when it is open (before a message box).
  std::function<void()> hideForumFrame;
  // The engine configuration folder ("/data/config/" when empty).
  std::string configFolder;

  // ---- the frame pass ----
  // False when the launcher window is gone.
  std::function<bool()> fitEmbeddedWindow;
  std::function<void()> saveUserConfig;
  // Advances the kernel's frame clock and reads it.
  std::function<FrameClock()> advanceFrameClock;
  // The statistics' millisecond clock.
  std::function<uint32_t()> nowMs;
  // Updates the video player; false when the video has ended.
  std::function<bool()> updateVideo;
  // The global speed factor; the one-frame factor is read and reset.
  std::function<float()> speedFactor;
  std::function<float()> takeOneFrameFactor;
  std::function<void(uint32_t tickMs, float interval)> viewUpdate;
  // Calls the script global "OnIdle" when it is a function.
  std::function<void()> scriptOnIdle;
  std::function<void(uint32_t tickMs, uint32_t intervalMs)> luaEventDrive;
  std::function<void(uint32_t tickMs)> checkTime;
  std::function<void()> exeQueueFunc;
  // The script memory in kilobytes, after the collector's pause is set.
  std::function<int32_t(int32_t pause)> scriptMemoryReport;
  // The GUI manager's event queue: false when empty.
  std::function<bool(GuiEvent& event)> nextGuiEvent;
  std::function<void(const GuiEvent& event)> deliverGuiEvent;
  std::function<void()> resetGuiCursor;
  std::function<void(float interval)> keyboardUpdate;
  std::function<void()> processMessages;
  // The script event dispatcher's timers, alarms and custom events.
  std::function<void(float interval)> scriptTimers;
  std::function<void()> dispatchClientEvents;
  std::function<void(uint32_t tickMs, float interval)> cameraUpdate;
  std::function<void(uint32_t tickMs, float interval)> ambientSoundsUpdate;
  std::function<void(float interval)> hintUpdate;
  std::function<void(float interval)> resLoadStatusUpdate;
  std::function<void(uint32_t tickMs, float interval)> soundUpdate;
  std::function<void(float interval)> tooltipUpdate;
  std::function<bool()> musicEnabled;
  std::function<void(const std::vector<std::string>& playlist, uint32_t gapMs)> playMusic;
  std::function<void()> setMusicVolume;
  std::function<void(const orvix::math::Vector3f* eye)> renderScene;
  std::function<void()> soundCommit;
  std::function<void(uint32_t milliseconds)> sleepMs;
  // Milliseconds per second of view update, render, logic and sleep.
  std::function<void(uint32_t update, uint32_t cull, uint32_t logic, uint32_t sleep)>
      publishStatistics;
  std::function<void()> playModeStep;
  // Ends the process with exit code 3 (status text released first).
  std::function<void()> endProcess;

  // ---- input ----
  std::function<bool(uint32_t key)> chatKeyDown;
  std::function<void(uint16_t code)> chatChar;
  std::function<void()> chatMouseOver;
  std::function<void(uint32_t channel, const std::string& text)> showInChat;
  std::function<bool()> guiHasFocus;
  std::function<void(uint32_t key)> keyboardKeyDown;
  std::function<void(uint32_t key, bool focused)> keyboardKeyUp;
  std::function<void()> keyboardReleaseAll;
  std::function<bool(uint32_t buttons, int32_t x, int32_t y)> mouseOverGui;
  // The control under the mouse, then its parents (names).
  std::function<std::vector<std::string>()> widgetPathUnderMouse;
  std::function<void(int32_t width, int32_t height)> videoResize;
  std::function<void()> videoRepaint;
  std::function<void(int32_t width, int32_t height)> setGuiDesktop;
  std::function<void()> closePopupDialog;
  std::function<void()> dialogsScreenResized;
  std::function<std::vector<HintLineBox>()> getHintLines;
  std::function<void(const std::vector<HintLineBox>& lines)> setHintLines;
  std::function<void()> setCursorAgain;
  std::function<void(uint32_t type, int32_t data1, int32_t data2)> postCustomEvent;
  std::function<void()> postRepaint;
  // The main action bar dialog exists; its bars store their layout and hide.
  std::function<bool()> actionBarsCreated;
  std::function<void()> storeAndHideActionBars;

  // ---- screens and server messages ----
  std::function<void()> hideShownDialogs;
  std::function<void()> closeSelectionDialogs;
  std::function<void()> reapplyDisplaySettings;
  // Calls table.field without arguments when the table is a table and the
  // field a function; an error is logged with the label.
  std::function<void(const char* table, const char* field, const char* label)> callScript;
  // The cached script function "Manor.addManorRecord".
  std::function<void()> addManorRecord;
  // The string table's text of a key, or null.
  std::function<const char*(const char* key)> getString;
  std::function<void(const char* key)> showHint;
  std::function<void(const char* key, const std::string& value)> showHintWith;
  std::function<void(const std::string& text)> messageBox;
  // A box with an OK button whose closing runs the callback; gives its id.
  std::function<uint32_t(const std::string& text, std::function<void()> onClose)> messageBoxOk;
  std::function<void(int32_t type)> postClientEvent;
  std::function<void(const char* name, const orvix::math::Vector3f& at, int32_t mode)>
      playSoundByName;
  std::function<void(int32_t soundId)> playSoundById;

  // ---- media ----
  std::function<bool(const std::string& file)> startVideo;
  std::function<void()> stopVideoPlayer;
  std::function<void()> toggleVideoPause;
  // Clears the focused edit field's text when its text-clearing flag is set.
  std::function<void()> clearFocusedEdit;
  // The level configuration of a level node: false when it has none.
  std::function<bool(orvix::engine::Node* level, LevelConfig& out)> levelConfig;
  // Builds the ambient sounds from a configuration's sound list (stopped at
  // once when ambient sounds are switched off), or empties them.
  std::function<void(const LevelConfig& config)> buildAmbientSounds;
  std::function<void()> clearAmbientSounds;
  std::function<void(float distance)> setViewDistance;
  std::function<void(const orvix::math::Vector3f& at, const orvix::math::Vector3f& direction,
                     const orvix::math::Vector3f& up)>
      placeListener;
};

}  // namespace client::view
