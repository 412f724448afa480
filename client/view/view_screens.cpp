// The screens of the main view (login, character selection, game), the
// two client events, the network events and the gateway's error notices,
// and the view's rows in the server message table.
#include <string>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/view/my_view.h"
#include "orvix/kernel/logger.h"
#include "zephrin/server_events.h"

namespace client::view {

namespace {

// Moves the view between login, selection and game, each switch closing the screen it leaves
// before it opens its own. The switches read the stage once at their start, because closing and
// opening screens may change it. Network events go to the object of the current stage and to the
// connection. An error that sends the player back shows a box whose button disconnects and posts
// the start-login event, which comes back through onStartLoginEvent to StartLogin.
// RegisterViewHandlers ties messages and events to one view.
constexpr int32_t kLoginMode = 1;
constexpr uint32_t kErrorNoServerManager = 37;
constexpr uint32_t kErrorNoServerArea = 39;
constexpr uint32_t kErrorNoServerLog = 268;

}  // namespace

// The selection is ended before it is destroyed, and its dialogs close last. A second call finds
// select_ null and does nothing.
void MyView::endSelection() {
  if (select_ == nullptr) return;
  select_->end();
  select_.reset();
  if (services_.closeSelectionDialogs) services_.closeSelectionDialogs();
}

// The login object itself stays, so StartLogin can enter it again; just its dialog is destroyed.
void MyView::leaveLoginScreen() {
  if (login_ == nullptr) return;
  login_->enterLogin(false);
  login_->destroyLoginDialog();
}

void MyView::StartLogin() {
  const int32_t stage = GetGameStage();
  if (stage == GAMESTAGE_GAME && game_ != nullptr) game_->setInGame(false);
  if (stage == GAMESTAGE_SELECT) endSelection();
  if (services_.hideShownDialogs) services_.hideShownDialogs();
  if (services_.callScript)
    services_.callScript("CallBack", "onStartLoginHideDlg", "MyView::StartLogin");
  removeSoulEffect();
  if (login_ != nullptr) login_->enterLogin(true);
  if (connection_ != nullptr) connection_->SetMode(kLoginMode);
}

void MyView::enterSelect() {
  const int32_t stage = GetGameStage();
  if (stage == GAMESTAGE_GAME && game_ != nullptr) game_->setInGame(false);
  if (stage == GAMESTAGE_LOGIN) leaveLoginScreen();
  if (services_.hideShownDialogs) services_.hideShownDialogs();
  // Uses getSelect() and not select_, which endSelection leaves null.
  if (SelectObject* select = getSelect()) select->start();
}

void MyView::enterGame() {
  const int32_t stage = GetGameStage();
  if (stage == GAMESTAGE_SELECT) endSelection();
  if (stage == GAMESTAGE_LOGIN) leaveLoginScreen();
  if (GameObject* game = getGame()) game->setInGame(true);
  if (services_.reapplyDisplaySettings) services_.reapplyDisplaySettings();
}

void MyView::onStartLoginEvent() {
  // With bAutoLogin set there is no login screen to return to, and the view goes to quitSteps
  // instead.
  if (connection_ == nullptr || connection_->bAutoLogin == 0) {
    StartLogin();
    return;
  }
  quitSteps();
}

void MyView::onBackToLoginEvent() {
  if (connection_ != nullptr && connection_->bAutoLogin != 0) return;
  if (connection_ != nullptr) connection_->Disconnect();
  if (login_ != nullptr) login_->comeBackFromSelect();
  // Must come before StartLogin, which destroys the selection object when the stage is still the
  // selection.
  if (SelectObject* select = getSelect()) select->hideRoleRows();
  StartLogin();
}

// Kind 1 is a connection made, kind 2 a failed attempt, and other kinds count as a close. Returns
// -1 for a message that cannot be decoded and 0 otherwise, also for a close that is ignored.
int MyView::onNetEvent(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length) {
  cvgame::msg::NetEvent event;
  if (cvgame::msg::decode(message, length, event) < 0) return -1;
  const int32_t stage = GetGameStage();
  if (event.kind == 1) {
    if (connection_ != nullptr) connection_->OnConnected(info);
    return 0;
  }
  if (event.kind == 2) {
    if (stage == GAMESTAGE_LOGIN) {
      if (login_ != nullptr) login_->OnConnectFailed();
    } else if (stage == GAMESTAGE_SELECT) {
      if (select_ != nullptr) select_->onConnectFailed();
    } else if (stage == GAMESTAGE_GAME) {
      if (game_ != nullptr) game_->onDisconnect();
    }
    if (connection_ != nullptr) connection_->OnClose(info);
    return 0;
  }
  // A close: only for the connection's current socket.
  if (connection_ == nullptr || !connection_->IsHandle(info)) return 0;
  if (stage == GAMESTAGE_SELECT) {
    if (select_ != nullptr) select_->onDisconnect();
  } else if (stage == GAMESTAGE_GAME) {
    // Stages other than selection and game report to the login object.
    if (game_ != nullptr) game_->onDisconnect();
  } else if (login_ != nullptr) {
    login_->OnDisconnected();
  }
  connection_->OnClose(info);
  return 0;
}

// The code is read through the bounded decoder: a message too short for
// it is ignored (the decoder logs it), and a code without an error name
// shows its number.
int MyView::OnGW2CPlayerError(orvix::netio::NetInfo* /*info*/, const uint8_t* message,
                              uint32_t length) {
  cvgame::msg::GatewayError error;
  if (cvgame::msg::decode(message, length, error) < 0) {
    orvix::kernel::LogInfo("[MyView::OnGW2CPlayerError] message of %u bytes ignored.\r\n", length);
    return -1;
  }
  const uint32_t code = error.code;
  const int32_t stage = GetGameStage();
  // Codes 37 and 39 lead back to the login screen, so the wait box of the current stage is closed
  // before the error is shown.
  const bool backToLogin = code == kErrorNoServerManager || code == kErrorNoServerArea;
  if (backToLogin) {
    if (stage == GAMESTAGE_LOGIN && login_ != nullptr) login_->showWait(false);
    if (stage == GAMESTAGE_SELECT && select_ != nullptr) select_->closeWaitBox();
  }
  // Code 268 also tells the guild storage script and adds a manor record, then goes on to the
  // normal message.
  if (code == kErrorNoServerLog) {
    if (services_.callScript)
      services_.callScript("GuildStorage", "onServerLogError",
                           "[MyView::OnGW2CPlayerError] GuildStorage.onServerLogError");
    if (services_.addManorRecord) services_.addManorRecord();
  }

  // The text is found in two steps, code to name and name to string. If either fails, a tagged
  // fallback is shown: code 5 without a name gives "[MyView::OnGW2CPlayerError] 5".
  const char* name = ResultKeyName(code);
  const char* text = name != nullptr && services_.getString ? services_.getString(name) : nullptr;
  if (text == nullptr || *text == '\0') {
    const std::string shown = std::string("[MyView::OnGW2CPlayerError] ") +
                              (name != nullptr ? std::string(name) : std::to_string(code));
    if (services_.messageBox) services_.messageBox(shown);
    return 0;
  }
  if (backToLogin && services_.messageBoxOk) {
    // gatewayErrorBox_ is non-zero while the box waits, provided messageBoxOk returns a non-zero
    // handle, and the button clears it. The callback holds this, so the view must outlive the box.
    gatewayErrorBox_ = services_.messageBoxOk(text, [this] {
      gatewayErrorBox_ = 0;
      if (connection_ != nullptr) connection_->Disconnect();
      if (services_.postClientEvent) services_.postClientEvent(zephrin::CLIENTEVENT_STARTLOGIN);
    });
    return 0;
  }
  if (services_.messageBox) services_.messageBox(text);
  return 0;
}

// The handlers keep a reference to the view, which must therefore live as long as they can be
// called. Message ids other than the two here return -1.
void RegisterViewHandlers(MyView& view) {
  using cvgame::handlers::Target;
  cvgame::handlers::setTargetHandler(
      Target::MyView,
      [&view](uint16_t id, orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length) {
        if (id == cvgame::msg::kNetEvent) return view.onNetEvent(info, message, length);
        if (id == cvgame::msg::kGatewayError) return view.OnGW2CPlayerError(info, message, length);
        return -1;
      });
  cvgame::handlers::setClientEventHandler(zephrin::CLIENTEVENT_STARTLOGIN,
                                          [&view](zephrin::ServerEvent&) {
                                            view.onStartLoginEvent();
                                            return true;
                                          });
  cvgame::handlers::setClientEventHandler(zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN,
                                          [&view](zephrin::ServerEvent&) {
                                            view.onBackToLoginEvent();
                                            return true;
                                          });
}

}  // namespace client::view
