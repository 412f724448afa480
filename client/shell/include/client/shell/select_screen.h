#pragma once
// Character selection: the account's role list after a good login, one
// figure per role of which only the chosen one stands in the scene, the
// choice of a role, the keep-alive while the player chooses, and the
// request to enter the world with the chosen role (sent once, under a wait
// box). The figures, the role rows and the boxes the stage shows come
// through SelectServices; a hook nobody filled is skipped. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/game/messages/login_messages.h"
#include "client/view/view_services.h"
#include "orvix/engine/gui/dialog_handle.h"
#include "orvix/math/vector3f.h"

namespace cvgame::net {
class CClientNetIO;
}

namespace orvix::engine {
class CMsgBox;
}

namespace orvix::netio {
struct NetInfo;
}

namespace client::shell {

// The figure of one role in the selection scene.
class RoleFigure {
 public:
  virtual ~RoleFigure() = default;
  virtual void setShown(bool shown) = 0;
  virtual void setDirection(float x, float y, float z) = 0;
  // Turns the facing direction around the vertical axis.
  virtual void turn(float radians) = 0;
  virtual void update(float seconds) = 0;
  // Plays the idle action once.
  virtual void playIdle() = 0;
};

struct SelectServices {
  cvgame::net::CClientNetIO* connection = nullptr;
  std::function<const char*(const char* key)> getString;
  // Makes the figure of a role (null: the role stands without one).
  std::function<std::unique_ptr<RoleFigure>(const cvgame::msg::RoleEntry& role)> makeFigure;
  // The view's switch to the selection stage (ends the login stage).
  std::function<void()> enterSelectStage;
  std::function<void(int32_t index)> setServerIndex;
  std::function<void(uint32_t serverSeconds)> startServerClock;
  // Saves the account name once the role list arrived.
  std::function<void()> saveAccount;
  // The role rows: hide all, fill one (row, role), select a row.
  std::function<void()> hideRows;
  std::function<void(int32_t row, const cvgame::msg::RoleRecord& role)> setRow;
  std::function<void(int32_t row)> selectRow;
  // A countdown box whose end runs the callback.
  std::function<void(const std::string& text, uint32_t seconds, std::function<void()> onEnd)>
      countdownBox;
  std::function<void()> quitGame;
  std::function<void()> startCreateRole;
  // The role-show dialog's fatigue confirmation: false refuses entering.
  std::function<bool()> fatigueConfirmed;
  std::function<void(int32_t type)> postClientEvent;
  // The kernel's Random(n): a number below n.
  std::function<uint32_t(uint32_t n)> random;
  // The gateway's echoed tick for the network-delay statistics.
  std::function<void(uint32_t tick)> pingSample;
  // The selection scene: shown when the stage begins (loaded on first use,
  // with the selection music), hidden when it ends, its nodes released
  // with the stage's object.
  std::function<void(bool shown)> showScene;
  std::function<void()> releaseScene;
};

class CSelect : public client::view::SelectObject {
 public:
  static constexpr int kSlots = 5;

  CSelect();
  ~CSelect() override;

  static void SetServices(SelectServices services);
  static SelectServices& services();
  // The slot and row chosen last in this run (-1 none).
  static int32_t lastSlot();
  static int32_t lastRow();
  static void resetLastChoice();
  // The selection camera's eye and target, (-0.54, 1.0, 3.2) and (0, 0.7,
  // 0) until "SetSelectCamera" replaces them.
  static void SetSelectCamera(const orvix::math::Vector3f& eye,
                              const orvix::math::Vector3f& target);
  static orvix::math::Vector3f selectCameraEye();
  static orvix::math::Vector3f selectCameraTarget();

  // ---- the view's side ----
  void start() override { enterSelect(true); }
  void end() override { enterSelect(false); }
  void update(float seconds) override;
  void onConnectFailed() override;
  void onDisconnect() override;
  void closeWaitBox() override;
  // Hides the role list's rows when it exists; no role record changes.
  void hideRoleRows() override;

  void enterSelect(bool enter);
  // The creation result 362 (with the creation's entry, new_char_entry.cpp).
  int OnS2CPlayerCreateRole(const uint8_t* message, uint32_t length);
  // The role list's keys: Enter enters the world unless a message box is
  // open, Escape goes back to the login, Down and Up move the row with
  // wrapping (row 0 first when none is chosen). Non-zero when handled.
  int32_t onRoleListKey(uint32_t key);
  void selectRole(int32_t row);
  void enterGame();
  // The delete confirmation's yes: request 364 for the chosen role, with
  // delete and create disabled until the result arrives.
  void OnConfirmDeleteChar_Yes();

  // Bodies of the server messages (whole message, length with the id).
  int OnS2CPlayerLogin(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnS2CPlayerError(const uint8_t* message, uint32_t length);
  int OnBackToLogin(const uint8_t* message, uint32_t length);
  // A result for a slot of 5 or more changes no role (Info line, -1).
  int OnS2CPlayerDeleteRole(const uint8_t* message, uint32_t length);
  int OnGW2CPlayerConnect(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);

  // ---- state ----
  int32_t selected() const { return selected_; }
  int32_t roleCount() const { return roleCount_; }
  const cvgame::msg::RoleRecord& role(int slot) const { return roles_[slot]; }
  RoleFigure* figure(int slot) const { return figures_[slot].get(); }
  uint32_t loginWord(int index) const { return loginWords_[index]; }
  // The boxes are held weakly: null once a box closed or was destroyed
  // by anyone, the dialog manager included.
  orvix::engine::CMsgBox* waitBox() const;
  // The open box whose close leads back to the login; null once it closed.
  orvix::engine::CMsgBox* backToLoginBox() const;
  // Its close callback's first step.
  void forgetBackToLoginBox() { backToLoginBox_.reset(); }
  // The fatigue level of the online seconds: 2 from the NO time, 1 from
  // the DE time, else 0.
  static int32_t fatigueLevel(uint32_t onlineSeconds);
  void setRotate(bool left, bool right) {
    rotateLeft_ = left;
    rotateRight_ = right;
  }
  bool rotatingLeft() const { return rotateLeft_; }
  bool rotatingRight() const { return rotateRight_; }

 private:
  void clearRoles();
  void countRoles();
  void refillRows();
  void showBox(const char* key, uint32_t style);

  int32_t selected_ = -1;
  int32_t roleCount_ = 0;
  cvgame::msg::RoleRecord roles_[kSlots];
  std::unique_ptr<RoleFigure> figures_[kSlots];
  uint32_t loginWords_[2] = {0, 0};
  orvix::engine::DialogHandle waitBox_;
  orvix::engine::DialogHandle backToLoginBox_;
  bool rotateLeft_ = false;
  bool rotateRight_ = false;
  float idleSeconds_ = 0.0f;
  float idleThreshold_ = -1.0f;
};

// The row after (down) or before the current one among count rows,
// wrapping; -1 without rows; row 0 when none is current.
int32_t StepRow(int32_t current, int32_t count, bool down);

inline constexpr uint32_t kSelectKeyUp = 88;
inline constexpr uint32_t kSelectKeyDown = 89;

// Installs the bodies of 1034, 13, 82, 367 and 768 for the selection object that
// the getter gives (removes them with a null getter).
void RegisterSelectHandlers(std::function<CSelect*()> select);

}  // namespace client::shell
