#pragma once
// The login screen: the dialog of the login stage ("login.xml") with the
// account and password edits, the save-account box, the links, the wait
// state while the client connects, the connect retries, the message boxes
// of every login failure and the guard-password challenge. Automatic login
// runs the same path without input.
//
// What the screen needs beyond the toolkit and the connection comes
// through LoginServices; a hook nobody filled is skipped. At most one
// dialog lives at a time (Instance / destroy). Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/view/view_services.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_handle.h"
#include "orvix/kernel/autoref.h"

namespace cvgame::net {
class CClientNetIO;
}

namespace orvix::netio {
struct NetInfo;
}

namespace orvix::engine {
class CMsgBox;
class GUI_checkbox;
class GUI_edit;
class GUI_window;
class Widget;
}  // namespace orvix::engine

namespace client::shell {

struct LoginServices {
  // The connection the login runs on (required for a login).
  cvgame::net::CClientNetIO* connection = nullptr;
  // The string table's text of a key, or null.
  std::function<const char*(const char* key)> getString;
  // Posts a client event (0: start the login again, 1: back to the login).
  std::function<void(int32_t type)> postClientEvent;
  // Quits the client (the view's quit).
  std::function<void()> quit;
  // Saves the user settings ("config.xml").
  std::function<void()> saveUserConfig;
  // The saved account name of the user settings, and its setter.
  std::function<std::string()> savedAccount;
  std::function<void(const std::string& account)> setSavedAccount;
  // The level table: start its loader thread, and whether it has loaded.
  std::function<void()> startLevelLoad;
  std::function<bool()> levelLoaded;
  // The "login" resource group still loading, and the "selchar" check.
  std::function<bool()> loginGroupLoading;
  std::function<void()> startSelcharGroup;
  // The stage's scene settings: the view's camera, level, render states,
  // mouse cursor and one rendered frame; the shown dialogs destroyed.
  std::function<void()> prepareView;
  std::function<void(int32_t type)> setCursorType;
  std::function<void()> renderOneFrame;
  std::function<void()> destroyShownDialogs;
  // Plays a video with its end callback; false when none can start.
  std::function<bool(const std::string& file, std::function<void()> finished)> playVideo;
  // Starts the login music (the first background-music list).
  std::function<void()> startLoginMusic;
  // Calls the script function table.field with one text argument under the
  // protected call; nothing happens when either is missing.
  std::function<void(const char* table, const char* field, const std::string& text)> callScript;
  // "Global_Config_GameUrl.getGameUrl"(key): the address, or empty.
  std::function<std::string(const char* key)> gameUrl;
  // Starts a program with this argument vector (no shell) and reaps it.
  std::function<void(const std::vector<std::string>& argv)> startProcess;
  // The folder of the interface layouts.
  std::string layoutFolder = "/gui/";
  // The packed client version (most significant byte first).
  uint32_t clientVersion = 0;
};

// The engine key codes the screen reacts to.
inline constexpr uint32_t kLoginKeyTab = 2;
inline constexpr uint32_t kLoginKeyEnter = 4;
inline constexpr uint32_t kLoginKeyEscape = 6;

// The text a login failure shows: the result key's text, or for a code
// without a key the text of "ERROR_UNDECIDED" followed by " (code)".
std::string ResultText(const LoginServices& services, uint32_t code);

// Overwrites the text's bytes, then empties it.
void WipeText(std::string& text);

// True for an address the links may open: "http://" or "https://", at most
// 2,048 bytes, no spaces or control characters.
bool IsOpenableAddress(const std::string& address);

class CLogin : public orvix::engine::CDlgBase {
 public:
  static constexpr int32_t kAccountMaxLength = 40;
  static constexpr int32_t kPasswordMode = 2;
  static constexpr int32_t kConnectAttempts = 3;
  static constexpr size_t kMaxGuardAnswer = 3;

  // The services of every dialog made from now on (and of the live one).
  static void SetServices(LoginServices services);
  static LoginServices& services();

  static CLogin* Instance();
  static bool isCreated();
  static void destroy();
  // The intro video plays on the first entry of a run only.
  static void resetIntroVideo();

  ~CLogin() override;

  bool OnCreate(bool show, bool topMost) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  int32_t ProcessKeyDown(uint32_t key) override;
  int32_t ProcessKeyUp(uint32_t /*key*/) override { return 0; }
  void onInitDlg() override;

  void enterLogin(bool enter);
  void Update(float seconds);
  void doLogin();
  void showWait(bool show);
  void OnConnectFailed();
  void OnDisconnected();
  void saveAccountFromEdit();
  void saveAccountFromConnection();
  void setAccountFocus(bool focus);
  void comeBackFromSelect() { returnedFromSelection_ = 1; }

  // The bodies of 7, 953 and 1014 (whole message, length with the id).
  int OnLoginError(const uint8_t* message, uint32_t length);
  int OnL2CLoginGuardPwd(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnGuardPwdWrong(const uint8_t* message, uint32_t length);
  // "SendGuardPwdResult": false for a null or too long answer.
  static bool SendGuardPwdResult(const char* answer);

  // ---- state, for the view and tests ----
  bool connecting() const { return connecting_ != 0; }
  bool waitingForLevelTable() const { return waitingForLevelTable_ != 0; }
  bool guardRejected() const { return guardRejected_ != 0; }
  int32_t reconnectsLeft() const { return reconnectsLeft_; }
  // The boxes while they live: null once closed, whoever destroyed them.
  orvix::engine::CMsgBox* waitBox() const;
  orvix::engine::CMsgBox* errorBox() const;
  orvix::engine::GUI_edit* accountEdit() const { return accountEdit_.get(); }
  orvix::engine::GUI_edit* passwordEdit() const { return passwordEdit_.get(); }
  orvix::engine::GUI_checkbox* saveIdBox() const { return saveIdBox_.get(); }
  orvix::engine::Widget* loginButton() const { return loginButton_.get(); }
  orvix::engine::GUI_window* frameWindow() const { return frameWindow_.get(); }

  void showError(const std::string& text);
  // The error box closed: the account edit takes the focus and the login
  // starts again (CLIENTEVENT_STARTLOGIN).
  void onErrorBoxClosed();

 private:
  CLogin() = default;
  void closeError();
  void openLink(const char* key);
  void startConnect();
  orvix::engine::Widget* focused() const;
  void focus(orvix::engine::Widget* widget);
  void dropFocus();

  uint8_t guardRejected_ = 0;
  uint8_t connecting_ = 0;
  uint8_t waitingForLevelTable_ = 0;
  uint8_t returnedFromSelection_ = 0;
  orvix::utils::AutoRef<orvix::engine::Widget> loginButton_, registerButton_, backpassButton_,
      exitButton_, officialWebsiteButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> saveIdBox_;
  orvix::utils::AutoRef<orvix::engine::Widget> softKeyboardButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> accountEdit_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> passwordEdit_;
  orvix::utils::AutoRef<orvix::engine::Widget> creditsButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_window> frameWindow_;
  // Weak: the manager may destroy the boxes behind the screen's back.
  orvix::engine::DialogHandle waitBox_;
  int32_t reconnectsLeft_ = 0;
  orvix::engine::DialogHandle errorBox_;
};

// The login screen as the main view drives it: forwards to the dialog,
// creating it where the view's call needs one.
class LoginStage : public client::view::LoginScreen {
 public:
  void enterLogin(bool enter) override;
  bool loginDialogExists() override { return CLogin::isCreated(); }
  void saveAccountFromEdit() override;
  void destroyLoginDialog() override { CLogin::destroy(); }
  void update(float interval) override;
  void OnConnectFailed() override;
  void OnDisconnected() override;
  void showWait(bool show) override;
  void comeBackFromSelect() override { CLogin::Instance()->comeBackFromSelect(); }
};

// Installs the dialog's bodies of 7, 953 and 1014 in the handler table
// (removes them with false).
void RegisterLoginHandlers(bool install = true);

}  // namespace client::shell
