#pragma once
// The resurrection dialogs, both always shown:
//
// DlgResurrentSelect ("resurrentselect.xml"): opened by the death message
//   with the time until the soul is released by itself; its buttons release
//   the soul now (request 1154), use an item of function 103 that replaces
//   death (refused in a battlefield or without such an item, with a box
//   that says why), or, when the script opened it for that, a skill
//   resurrection by script. Its count-down runs on every game update and
//   hides it at the end.
// DlgReturnResurrentPoint ("returnresurrentpoint.xml"): opened by the
//   soul-release message; its one button, captioned with the count-down,
//   asks to return to the resurrection point (request 1156). Its count-down
//   runs while it is shown.
//
// The labels are the string table's "AUTO_SOUL_TIME" and
// "RETURN_RESURRENT_POINT_TIME" read as checked formats with the minutes
// and the seconds as their two integers. Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

struct lua_State;

namespace client::hud {

// What the dialogs reach outside the toolkit. An empty hook answers none.
struct ResurrectionServices {
  // Sends a request to the game server.
  std::function<void(const std::vector<uint8_t>& bytes)> send;
  // The local player exists.
  std::function<bool()> hasPlayer;
  // "Actor.base.isInBattlefield" of the local player's script object: true
  // only for a boolean true answer.
  std::function<bool()> inBattlefield;
  // The inventory slot of the first item of the function (locked slots
  // skipped); 255 for none.
  std::function<int32_t(int32_t function)> findItemByFunc;
  std::function<void(int32_t slot)> useItem;
};

void SetResurrectionServices(ResurrectionServices services);

class DlgResurrentSelect : public FamilyDialog<DlgResurrentSelect> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgResurrentSelect";
  static constexpr uint16_t kReleaseSoulRequest = 1154;
  static constexpr int32_t kReplaceItemFunction = 103;
  static constexpr int32_t kNoSlot = 255;

  ~DlgResurrentSelect() override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Showing enables the replace button and shows the skill button only
  // after luaSetBufferResurrect; every show or hide clears that.
  void Show(bool show, bool withSound) override;

  void setTime(float seconds);
  // The frame step (seconds), on every game update.
  void update(float seconds);
  // The script's way in: the dialog with its skill button.
  void luaSetBufferResurrect();
  // "lua_buffer.onBtnBufferResurrectClick".
  static void sendBufferRelive();

  float timeLeft() const { return timeLeft_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgResurrentSelect();

  orvix::utils::AutoRef<orvix::engine::Widget> time_;
  orvix::utils::AutoRef<orvix::engine::Widget> soul_;
  orvix::utils::AutoRef<orvix::engine::Widget> replace_;
  orvix::utils::AutoRef<orvix::engine::Widget> skill_;
  float timeLeft_ = 0.0f;
  int32_t shownSeconds_ = -1;
  bool skillResurrection_ = false;
};

class DlgReturnResurrentPoint : public FamilyDialog<DlgReturnResurrentPoint> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgReturnResurrentPoint";
  static constexpr uint16_t kReturnRequest = 1156;

  ~DlgReturnResurrentPoint() override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  void setTime(float seconds);
  // The frame step (seconds), while shown.
  void update(float seconds);

  float timeLeft() const { return timeLeft_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgReturnResurrentPoint();

  orvix::utils::AutoRef<orvix::engine::Widget> return_;
  float timeLeft_ = 0.0f;
  int32_t shownSeconds_ = -1;
};

// The milliseconds of a count-down message (the u16 id, then a u32); false
// with "[name] bad length N" at level Info, and ms unchanged, when the
// message is shorter than 6 bytes.
bool ReadCountDownMessage(const char* name, const uint8_t* message, uint32_t length, uint32_t& ms);

// The bodies of the death message (1153) and the soul-release message
// (1155): the u16 id and a u32 of milliseconds. Shorter messages are
// refused with "[name] bad length N" and change nothing; -1 then, else 0.
int32_t OnUserDead(const uint8_t* message, uint32_t length);
int32_t OnReleaseSoul(const uint8_t* message, uint32_t length);

}  // namespace client::hud
