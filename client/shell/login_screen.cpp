// The login screen: binding of "login.xml", the login request with its
// digest, the wait state, the connect attempts, the answers of the login
// server and their boxes, the guard-password challenge, keys and links.
#include "client/shell/login_screen.h"

#include <string.h>  // explicit_bzero
#include <cstring>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/md5.h"
#include "platform/web_address.h"
#include "zephrin/server_events.h"

namespace client::shell {

using orvix::engine::CDlgMgr;
using orvix::engine::CMsgBox;
using orvix::engine::GUI_checkbox;
using orvix::engine::GUI_edit;
using orvix::engine::GUI_window;
using orvix::engine::GUIEvent;
using orvix::engine::Widget;
using orvix::kernel::LogInfo;

namespace {

constexpr uint32_t kBoxStyle = 0;
constexpr uint32_t kWaitStyle = 0x101;
constexpr uint32_t kResultKeyCount = 302;

// Kept apart from the dialog, because destroy() and a later Instance() replace the dialog while
// the services, the intro flag and the account copy have to carry over.
struct LoginGlobals {
  CLogin* instance = nullptr;
  // True until the first enterLogin(true), which clears it; resetIntroVideo() sets it again.
  bool introPending = true;
  LoginServices services;
  // The account name as typed, kept for saving once the role list arrives.
  std::string savedAccountCopy;
};

LoginGlobals& globals() {
  static LoginGlobals g;
  return g;
}

// The edit's text (its caption is brought up to date first).
std::string editText(GUI_edit* edit) {
  // A control missing from the layout reads as empty text, so callers pass their binding without
  // testing it.
  if (edit == nullptr) return std::string();
  edit->prepareCaption();
  return edit->getCaption();
}

// Null when no string service is set. The callers then show the key itself, so a box never goes up
// without words.
const char* stringOf(const LoginServices& services, const char* key) {
  return services.getString ? services.getString(key) : nullptr;
}

void errorBoxClosed(void* data) {
  // The box hands back the dialog it was opened for. The comparison with the current instance
  // turns away a callback that comes after destroy(), which clears the instance before it closes
  // the boxes.
  if (data != nullptr && globals().instance == data) static_cast<CLogin*>(data)->onErrorBoxClosed();
}

}  // namespace

void WipeText(std::string& text) {
  // explicit_bzero is used because a plain memset right before clear() may be dropped by the
  // optimizer. The bytes have to be zeroed while size() still counts them, so the clear comes
  // second.
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}

// Gives a readable text for any code. A key with a string gives that string, a key without one
// gives "Can't find string: " and the key, and a code without a key gives the undecided text with
// its number. Code 302 fails the comparison and, with no string for it, ends as "ERROR_UNDECIDED
// (302)".
std::string ResultText(const LoginServices& services, uint32_t code) {
  // Codes from the count of the result keys (302) on have no key of their own.
  const char* key = code < kResultKeyCount ? client::view::ResultKeyName(code) : nullptr;
  if (key != nullptr) {
    const char* text = stringOf(services, key);
    return text != nullptr ? text : std::string("Can't find string: ") + key;
  }
  const char* undecided = stringOf(services, "ERROR_UNDECIDED");
  std::string text = undecided != nullptr ? undecided : "ERROR_UNDECIDED";
  return text + " (" + std::to_string(code) + ")";
}

bool IsOpenableAddress(const std::string& address) {
  return platform::IsOpenableWebAddress(address);
}

// ---- instance ----

void CLogin::SetServices(LoginServices services) { globals().services = std::move(services); }
LoginServices& CLogin::services() { return globals().services; }

// Creates the dialog hidden on first use. SetServices() has to run before that, because creation
// reads the layout folder, the client version and the remembered account from the services.
CLogin* CLogin::Instance() {
  LoginGlobals& g = globals();
  if (g.instance == nullptr) {
    // Stored before OnCreate(), so that anything asking for the instance during creation gets this
    // dialog and does not start a second one.
    g.instance = new CLogin();
    g.instance->OnCreate(false, false);
  }
  return g.instance;
}

bool CLogin::isCreated() { return globals().instance != nullptr; }

void CLogin::destroy() {
  LoginGlobals& g = globals();
  if (g.instance == nullptr) return;
  CLogin* dialog = g.instance;
  // Cleared before the boxes go: a close callback then finds no matching instance and cannot set
  // the focus or post an event for a dialog on its way out.
  g.instance = nullptr;
  dialog->waitBox_.destroy();
  dialog->errorBox_.destroy();
  CDlgMgr::instance().destroyDialog(dialog);
}

void CLogin::resetIntroVideo() { globals().introPending = true; }

CLogin::~CLogin() {
  // Covers a dialog deleted by another route than destroy(), which would otherwise leave the
  // global pointer dangling. After destroy() the test fails and nothing happens.
  if (globals().instance == this) globals().instance = nullptr;
}

CMsgBox* CLogin::waitBox() const { return static_cast<CMsgBox*>(waitBox_.get()); }
CMsgBox* CLogin::errorBox() const { return static_cast<CMsgBox*>(errorBox_.get()); }

bool CLogin::OnCreate(bool show, bool topMost) {
  if (services().prepareView) services().prepareView();
  // The folder is joined as it stands, with no separator added, so it has to bring its own. The
  // joined string lives until Create() returns.
  return Create((services().layoutFolder + "login.xml").c_str(), show, topMost);
}

// ---- binding ----

void CLogin::onInitDlg() {
  // These bindings may be null, for a control that is absent or, with dynamic_cast, of another
  // type. Code that uses them tests first or goes through focus() and editText(), which accept
  // null.
  loginButton_ = findCtrl("login.button.login");
  registerButton_ = findCtrl("login.button.register");
  backpassButton_ = findCtrl("login.button.backpass");
  exitButton_ = findCtrl("login.button.exit");
  officialWebsiteButton_ = findCtrl("login.button.official_website");
  saveIdBox_ = dynamic_cast<GUI_checkbox*>(findCtrl("login.checkbox.saveid"));
  softKeyboardButton_ = findCtrl("login.button.softkeyboard");
  accountEdit_ = dynamic_cast<GUI_edit*>(findCtrl("login.edit.account"));
  passwordEdit_ = dynamic_cast<GUI_edit*>(findCtrl("login.edit.password"));
  creditsButton_ = findCtrl("login.button.login4");
  frameWindow_ = dynamic_cast<GUI_window*>(findCtrl("login.window.frame"));

  focus(accountEdit_.get());
  if (accountEdit_.get() != nullptr) accountEdit_->setMaxLength(kAccountMaxLength);
  if (passwordEdit_.get() != nullptr) passwordEdit_->setEditMode(kPasswordMode);

  const uint32_t v = services().clientVersion;
  // The version packs four bytes, highest first: 0x01020304 is shown as 1.2.3.4.
  const int a = static_cast<int>(v >> 24 & 0xFF), b = static_cast<int>(v >> 16 & 0xFF),
            c = static_cast<int>(v >> 8 & 0xFF), d = static_cast<int>(v & 0xFF);
  if (Widget* label = findCtrl("login.label.version")) {
    const char* format = stringOf(services(), "CLIENT_VERSION");
    if (format == nullptr || *format == '\0') format = "Ver %d.%d.%d.%d";
    // The format is a string-table text: only its first four %d are filled.
    std::string shown;
    int filled = 0;
    for (const char* p = format; *p != '\0'; ++p) {
      if (p[0] == '%' && p[1] == 'd' && filled < 4) {
        shown += std::to_string(filled == 0 ? a : filled == 1 ? b : filled == 2 ? c : d);
        ++filled;
        // Steps over the second character of the pair; the loop's own step takes the first.
        ++p;
      } else if (p[0] == '%' && p[1] == '%') {
        shown += '%';
        ++p;
      } else {
        shown += *p;
      }
    }
    label->setCaptionString(shown);
  }
  LogInfo("Current version = %d.%d.%d.%d\r\n", a, b, c, d);

  const std::string saved = services().savedAccount ? services().savedAccount() : std::string();
  if (accountEdit_.get() != nullptr) accountEdit_->clearText();
  if (!saved.empty()) {
    if (accountEdit_.get() != nullptr) accountEdit_->insertTextMB(saved.c_str());
    // The tick is not stored by itself: it is derived here from whether an account is remembered.
    if (saveIdBox_.get() != nullptr) saveIdBox_->setChecked(true);
    focus(passwordEdit_.get());
  } else {
    if (saveIdBox_.get() != nullptr) saveIdBox_->setChecked(false);
    focus(accountEdit_.get());
  }
}

// ---- focus ----

Widget* CLogin::focused() const { return orvix::engine::DialogGuiRoot().getFocus(); }

void CLogin::focus(Widget* widget) {
  // Null leaves the focus where it is, so a missing control cannot take it away. Clearing the
  // focus goes through dropFocus().
  if (widget != nullptr) orvix::engine::DialogGuiRoot().setFocus(widget);
}

void CLogin::dropFocus() { orvix::engine::DialogGuiRoot().setFocus(nullptr); }

void CLogin::setAccountFocus(bool on) {
  if (on) {
    focus(accountEdit_.get());
  } else if (accountEdit_.get() != nullptr && focused() == accountEdit_.get()) {
    dropFocus();
  }
}

// ---- stage ----

void CLogin::enterLogin(bool enter) {
  LoginServices& s = services();
  if (!enter) {
    if (s.setCursorType) s.setCursorType(0);
    if (s.renderOneFrame) s.renderOneFrame();
    Show(false, true);
    showWait(false);
    dropFocus();
    return;
  }
  // A flag left at 1 from an earlier visit would keep Update() from ever starting the next
  // connect.
  connecting_ = 0;
  client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
  if (s.destroyShownDialogs) s.destroyShownDialogs();
  Show(true, true);
  // The edits take the focus only while shown: the binding's choice again.
  focus(editText(accountEdit_.get()).empty() ? accountEdit_.get() : passwordEdit_.get());
  showWait(false);
  const bool automatic = s.connection != nullptr && s.connection->bAutoLogin != 0;
  // Under automatic login nobody types, so the frame with the controls stays hidden.
  if (frameWindow_.get() != nullptr) frameWindow_->setVisible(!automatic);
  if (globals().introPending) {
    // Cleared whether or not the video plays, so a later visit to this stage goes straight to the
    // music.
    globals().introPending = false;
    // The music waits for the end of the video through the callback. If no video starts, the
    // callback cannot be counted on and the music is started right below.
    const bool playing = s.playVideo && s.playVideo("../video/begin.mpg", [] {
      if (CLogin::services().startLoginMusic) CLogin::services().startLoginMusic();
    });
    if (!playing && s.startLoginMusic) s.startLoginMusic();
  } else if (s.startLoginMusic) {
    s.startLoginMusic();
  }
  if (s.prepareView) s.prepareView();
  if (s.setCursorType) s.setCursorType(1);
  // Last on purpose: doLogin() puts up the wait box, which the showWait(false) above would take
  // down again if the login were started earlier.
  if (automatic) {
    if (loginButton_.get() != nullptr) loginButton_->setEnable(false);
    doLogin();
  }
}

// ---- the login request ----

void CLogin::doLogin() {
  LoginServices& s = services();
  dropFocus();
  closeError();
  cvgame::net::CClientNetIO* net = s.connection;
  // Tested before the edits are read, so without a connection the typed password stays in its
  // edit.
  if (net == nullptr) {
    LogInfo("[CLogin::doLogin] no connection.\r\n");
    return;
  }
  std::string password;
  if (net->bAutoLogin == 0) {
    net->sAccount = editText(accountEdit_.get());
    password = editText(passwordEdit_.get());
    globals().savedAccountCopy = net->sAccount;
  } else {
    // Under automatic login sPassword comes in as the password text; further down the same field
    // is given its digest.
    password = net->sPassword;
  }
  // The text now lives only in the local string. The early returns below therefore leave no
  // password on the connection.
  WipeText(net->sPassword);
  // The edit's caption keeps its text past clearText: it is set empty too.
  if (passwordEdit_.get() != nullptr) {
    passwordEdit_->clearText();
    passwordEdit_->setCaption("");
  }
  if (net->sAccount.empty()) {
    WipeText(password);
    const char* text = stringOf(s, "ERROR_IDPWD_EMPTY");
    showError(text != nullptr ? text : "ERROR_IDPWD_EMPTY");
    return;
  }
  if (password.empty()) {
    // An empty password is an error only when this configuration variable is unset or empty too;
    // otherwise its text is digested in place of a typed one.
    const char* placeholder =
        orvix::kernel::CoreConfig::instance().getStringVar("login_placeholder_pwd");
    if (placeholder == nullptr || *placeholder == '\0') {
      const char* text = stringOf(s, "ERROR_IDPWD_EMPTY");
      showError(text != nullptr ? text : "ERROR_IDPWD_EMPTY");
      return;
    }
    password = placeholder;
  }
  uint8_t digest[16];
  orvix::kernel::MD5Context context;
  orvix::kernel::MD5Init(&context);
  orvix::kernel::MD5Update(&context, password.data(), password.size());
  orvix::kernel::MD5Final(digest, &context);
  WipeText(password);
  // The length is given because a digest is raw bytes: read as a C string it would end at the
  // first zero byte. sPassword therefore holds exactly 16 bytes from here on.
  net->sPassword.assign(reinterpret_cast<const char*>(digest), sizeof digest);
  explicit_bzero(digest, sizeof digest);

  // The wait box has to exist for the login to go on, since Update() returns at once without it
  // and would never reach startConnect().
  showWait(true);
  reconnectsLeft_ = kConnectAttempts;
  if (s.startLevelLoad) s.startLevelLoad();
  waitingForLevelTable_ = 1;
}

// Shows or removes the loading control and the wait box together. The box is more than decoration:
// its presence is what lets Update() drive the login, so hiding it also stops further connects
// from there.
void CLogin::showWait(bool show) {
  if (Widget* loading = findCtrl("login.loading")) loading->setVisible(show);
  if (!show) {
    waitBox_.destroy();
    return;
  }
  // A repeated show keeps the box that is already up, so a second one is never stacked on it.
  if (waitBox() != nullptr) return;
  const char* text = stringOf(services(), "LOGIN_WAIT");
  waitBox_ = orvix::engine::DialogHandle(CMsgBox::Show(text != nullptr ? text : "LOGIN_WAIT",
                                                       nullptr, kWaitStyle, nullptr, nullptr,
                                                       nullptr, nullptr, false, 0));
}

// Drives the login frame by frame while the wait box is up. The connect starts when the level
// table is loaded, the login resource group is done and no connect is under way.
void CLogin::Update(float seconds) {
  LoginServices& s = services();
  CMsgBox* wait = waitBox();
  if (wait == nullptr) return;
  wait->update(seconds);
  // Without a levelLoaded service the table counts as loaded, so the login cannot hang on a
  // missing service.
  if (waitingForLevelTable_ != 0 && (!s.levelLoaded || s.levelLoaded())) waitingForLevelTable_ = 0;
  const bool groupLoading = s.loginGroupLoading && s.loginGroupLoading();
  // Static, so the group is requested once per run, even if the dialog is destroyed and created
  // again.
  static bool selcharStarted = false;
  if (!groupLoading && !selcharStarted) {
    selcharStarted = true;
    if (s.startSelcharGroup) s.startSelcharGroup();
  }
  // Without the connecting_ test, each frame of the wait would start another connect.
  if (waitingForLevelTable_ == 0 && connecting_ == 0 && !groupLoading) startConnect();
}

void CLogin::startConnect() {
  cvgame::net::CClientNetIO* net = services().connection;
  if (net == nullptr) return;
  // The first connect uses up one attempt too. With a count of 3 it leaves 2, OnConnectFailed()
  // retries at 2 and at 1, and the third failure finds 0 and shows the error: three connects in
  // all.
  --reconnectsLeft_;
  // Set before the call, because a connect that fails at once may run through OnConnectFailed(),
  // which puts the flag back to 0. Set afterwards, it would stay at 1 with nothing under way.
  connecting_ = 1;
  // A connect that cannot even start counts as a failed attempt.
  if (!net->ConnectToServer(1, 1)) OnConnectFailed();
}

void CLogin::OnConnectFailed() {
  cvgame::net::CClientNetIO* net = services().connection;
  if (reconnectsLeft_ > 0 && net != nullptr) {
    LogInfo("[CLogin::OnConnectFailed]Attempt to reconnect. %d\r\n", reconnectsLeft_);
    // Lowered before the connect, since a connect that cannot start calls this method again. The
    // falling count is what ends that recursion.
    --reconnectsLeft_;
    if (!net->ConnectToServer(1, 1)) OnConnectFailed();
    return;
  }
  // Out of attempts, or no connection: the wait ends and the digest is wiped, so the next login
  // has to go through doLogin() again.
  showWait(false);
  connecting_ = 0;
  if (net != nullptr) WipeText(net->sPassword);
  const char* text = stringOf(services(), "ERROR_CONNECT");
  showError(text != nullptr ? text : "ERROR_CONNECT");
}

void CLogin::OnDisconnected() {
  connecting_ = 0;
  showWait(false);
  // After a rejected guard answer or a return from the selection, a dropped connection is expected
  // and gets no error box. The wait state is cleared in either case.
  if (guardRejected_ != 0 || returnedFromSelection_ != 0) return;
  const char* text = stringOf(services(), "ERROR_CONNECT");
  showError(text != nullptr ? text : "ERROR_CONNECT");
}

// ---- boxes ----

void CLogin::closeError() { errorBox_.destroy(); }

void CLogin::showError(const std::string& text) {
  closeError();
  // The same callback and data are given twice, so both ways the box can report its end lead to
  // onErrorBoxClosed().
  errorBox_ = orvix::engine::DialogHandle(CMsgBox::Show(
      text.c_str(), nullptr, kBoxStyle, errorBoxClosed, this, errorBoxClosed, this, false, 0));
}

void CLogin::onErrorBoxClosed() {
  // The box is already closing by itself, so the handle is only reset and the box is not destroyed
  // from inside its own callback.
  errorBox_.reset();
  focus(accountEdit_.get());
  if (services().postClientEvent) services().postClientEvent(zephrin::CLIENTEVENT_STARTLOGIN);
}

// ---- server answers ----

int CLogin::OnLoginError(const uint8_t* message, uint32_t length) {
  cvgame::msg::LoginError error;
  // A message that does not decode changes nothing: the wait goes on and -1 is returned. The other
  // two answers do the same.
  if (cvgame::msg::decode(message, length, error) < 0) return -1;
  showWait(false);
  showError(ResultText(services(), error.code));
  if (cvgame::net::CClientNetIO* net = services().connection) {
    net->Disconnect();
    WipeText(net->sPassword);
  }
  connecting_ = 0;
  return 0;
}

int CLogin::OnGuardPwdWrong(const uint8_t* message, uint32_t length) {
  cvgame::msg::GuardWrong wrong;
  if (cvgame::msg::decode(message, length, wrong) < 0) return -1;
  // Remembered for OnDisconnected(), which then puts up no connect error. The next guard challenge
  // clears it.
  guardRejected_ = 1;
  connecting_ = 0;
  showWait(false);
  return 0;
}

int CLogin::OnL2CLoginGuardPwd(orvix::netio::NetInfo* info, const uint8_t* message,
                               uint32_t length) {
  cvgame::msg::GuardPassword guard;
  if (cvgame::msg::decode(message, length, guard) < 0) return -1;
  // The challenge is at most 3 characters and its terminating zero.
  if (guard.challenge[sizeof guard.challenge - 1] != '\0') {
    LogInfo("[CLogin::OnL2CLoginGuardPwd] a challenge without its end is refused.\r\n");
    return -1;
  }
  auto* net = dynamic_cast<cvgame::net::CClientNetIO_M*>(services().connection);
  // Only a connection of this type takes the seed; with another type, or without info, the step is
  // skipped and the script is still called.
  if (net != nullptr && info != nullptr) net->TakeLoginSeed(info, guard.seed, guard.token);
  showWait(false);
  guardRejected_ = 0;
  connecting_ = 0;
  if (services().callScript) services().callScript("mibaoX", "begin", guard.challengeText());
  return 0;
}

// Returns false for a null or too long answer, for a missing connection and for a failed send. An
// empty answer is not refused here.
bool CLogin::SendGuardPwdResult(const char* answer) {
  if (answer == nullptr) return false;
  const size_t size = std::strlen(answer);
  // Bounds the memcpy below, so kMaxGuardAnswer must never be larger than message.answer.
  if (size > kMaxGuardAnswer) {
    LogInfo("[SendGuardPwdResult] an answer of %zu bytes is refused.\r\n", size);
    return false;
  }
  cvgame::net::CClientNetIO* net = services().connection;
  if (net == nullptr) return false;
  // The answer goes on the connection that asked: the wait that follows
  // is for the server's answer, not a new connect.
  if (CLogin* login = globals().instance) {
    login->connecting_ = 1;
    login->showWait(true);
  }
  cvgame::msg::GuardAnswer message;
  std::memcpy(message.answer, answer, size);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  const bool sent = net->SendVia1019(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
  // Both copies of the answer, the encoded bytes and the message, are zeroed whether or not the
  // send worked.
  explicit_bzero(bytes.data(), bytes.size());
  explicit_bzero(message.answer, sizeof message.answer);
  return sent;
}

// ---- input ----

void CLogin::openLink(const char* key) {
  LoginServices& s = services();
  const std::string address = s.gameUrl ? s.gameUrl(key) : std::string();
  if (address.empty()) return;
  if (!IsOpenableAddress(address)) {
    // Logs the key and not the refused address.
    LogInfo("[CLogin::openLink] the address of %s is not opened.\r\n", key);
    return;
  }
  // The address is an argument of its own, not a piece of a command line, so its characters need
  // no quoting.
  if (s.startProcess) s.startProcess({"xdg-open", address});
}

int32_t CLogin::ProcessMsg(GUIEvent* event) {
  // The widget test matters beyond the dereference: with w never null, a click cannot match a
  // button whose binding is null.
  if (event == nullptr || event->type != orvix::engine::kEventClick ||
      event->widget.get() == nullptr)
    return 0;
  LoginServices& s = services();
  Widget* w = event->widget.get();
  const std::string name = w->GetObjectName();
  if (w == loginButton_.get()) {
    doLogin();
  } else if (w == exitButton_.get()) {
    if (s.quit) s.quit();
  } else if (w == registerButton_.get()) {
    openLink("LOGIN_REGISTER_URL");
  } else if (w == backpassButton_.get()) {
    openLink("LOGIN_BACKPASS_URL");
  } else if (w == officialWebsiteButton_.get()) {
    openLink("LOGIN_OFFICIAL_WEBSITE");
  } else if (w == saveIdBox_.get()) {
    // Takes effect at the click, without a login: ticked stores the present text of the account
    // edit, unticked stores an empty one.
    saveAccountFromEdit();
    if (s.saveUserConfig) s.saveUserConfig();
  } else if (name == "login.button.login_social") {
    // No social-login browser on this client: the login fails at once.
    closeError();
    const char* text = stringOf(s, "ERROR_CONNECT");
    showError(text != nullptr ? text : "ERROR_CONNECT");
  }
  return 0;
}

// Returns 1 for a key it has dealt with and 0 for one it leaves to others. Enter closes an open
// error box before it can start a new login.
int32_t CLogin::ProcessKeyDown(uint32_t key) {
  switch (key) {
    case kLoginKeyEnter:
      if (CMsgBox* box = errorBox()) {
        // As its button closes it: under automatic login its close ends
        // the client, where a silent close would leave an empty screen.
        box->onOk();
        focus(accountEdit_.get());
      } else {
        doLogin();
      }
      return 1;
    case kLoginKeyEscape:
      if (services().quit) services().quit();
      return 1;
    case kLoginKeyTab: {
      Widget* now = focused();
      // The null test is for a layout without an account edit, where "nothing focused" would
      // otherwise compare equal to the missing control.
      if (now == accountEdit_.get() && now != nullptr) {
        focus(passwordEdit_.get());
      } else if (now == nullptr || now == passwordEdit_.get()) {
        focus(accountEdit_.get());
      }
      return 1;
    }
    default: return 0;
  }
}

// ---- the saved account ----

void CLogin::saveAccountFromEdit() {
  LoginServices& s = services();
  if (!s.setSavedAccount) return;
  const bool keep = saveIdBox_.get() != nullptr && saveIdBox_->isChecked();
  // An unticked or missing box stores an empty account, which forgets the old one. Writing the
  // configuration is left to the caller.
  s.setSavedAccount(keep ? editText(accountEdit_.get()) : std::string());
}

void CLogin::saveAccountFromConnection() {
  LoginServices& s = services();
  if (s.setSavedAccount) {
    const bool keep = saveIdBox_.get() != nullptr && saveIdBox_->isChecked();
    // Takes the copy made by doLogin() and not the edit, whose text may have changed since the
    // login was sent.
    s.setSavedAccount(keep ? globals().savedAccountCopy : std::string());
  }
  if (s.saveUserConfig) s.saveUserConfig();
}

// ---- the view's side ----

void LoginStage::enterLogin(bool enter) {
  // Only entering may create the dialog. Leaving, like the other calls of this class, does nothing
  // when there is none, as Instance() would build a screen merely to hide it.
  if (enter) {
    CLogin::Instance()->enterLogin(true);
  } else if (CLogin::isCreated()) {
    CLogin::Instance()->enterLogin(false);
  }
}

void LoginStage::saveAccountFromEdit() {
  if (CLogin::isCreated()) CLogin::Instance()->saveAccountFromEdit();
}

void LoginStage::update(float interval) {
  if (CLogin::isCreated()) CLogin::Instance()->Update(interval);
}

void LoginStage::OnConnectFailed() {
  if (CLogin::isCreated()) CLogin::Instance()->OnConnectFailed();
}

void LoginStage::OnDisconnected() {
  if (CLogin::isCreated()) CLogin::Instance()->OnDisconnected();
}

void LoginStage::showWait(bool show) {
  if (CLogin::isCreated()) CLogin::Instance()->showWait(show);
}

void RegisterLoginHandlers(bool install) {
  using cvgame::handlers::Target;
  if (!install) {
    cvgame::handlers::setTargetHandler(Target::CLogin, nullptr);
    return;
  }
  cvgame::handlers::setTargetHandler(Target::CLogin, [](uint16_t id, orvix::netio::NetInfo* info,
                                                        const uint8_t* message, uint32_t length) {
    // With no dialog the message is dropped with 0, while -1 is kept for unknown ids and messages
    // that do not decode.
    if (!CLogin::isCreated()) return 0;
    CLogin* login = CLogin::Instance();
    switch (id) {
      case cvgame::msg::kLoginError: return login->OnLoginError(message, length);
      case cvgame::msg::kGuardWrong: return login->OnGuardPwdWrong(message, length);
      case cvgame::msg::kGuardPassword: return login->OnL2CLoginGuardPwd(info, message, length);
      default: return -1;
    }
  });
}

}  // namespace client::shell
