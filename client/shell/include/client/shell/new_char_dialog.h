#pragma once
// The character creation dialog ("select_newchar.xml") over the creation
// scene: race, class and sex boxes, five look choices with previous and
// next buttons and a random look, the helmet box, the name edit with the
// scripts' random names, the turning buttons, and the create request 360.
// What it needs beyond the toolkit comes through NewCharDialogServices; a
// hook nobody filled is skipped. One dialog at a time (Instance /
// destroy). Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "client/game/messages/login_messages.h"
#include "client/shell/new_char_scene.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/kernel/autoref.h"

namespace cvgame::net {
class CClientNetIO;
}

namespace orvix::engine {
class GUI_checkbox;
class GUI_edit;
class Widget;
}  // namespace orvix::engine

namespace client::shell {

struct NewCharDialogServices {
  // The connection the create request goes out on.
  cvgame::net::CClientNetIO* connection = nullptr;
  // The creation scene the dialog drives (null: none).
  std::function<NewChar_Scene*()> scene;
  std::function<const char*(const char* key)> getString;
  // "PlayerRace.checkRaceClasses"(race bit, class bit).
  std::function<bool(uint32_t raceBit, uint32_t classBit)> checkRaceClasses;
  // Calls "Random_Name." + field with no arguments.
  std::function<void(const char* field)> callRandomName;
  // "Random_Name.randomName"(male, false), which fills the name edit.
  std::function<void(bool male)> randomName;
  // The string table's name check; false refuses the name.
  std::function<bool(const std::string& name)> nameAllowed;
  // The keyword filters; true when they found something (they show their
  // own box).
  std::function<bool(const std::string& name)> nameFiltered;
  // The free slot that character selection chose for the new role.
  std::function<uint8_t()> freeSlot;
  // The MAC text of the request (18 bytes).
  std::function<void(char* mac, int size)> macAddress;
  // Back to the selection: leave the scene, show the selection scene,
  // choose the remembered role again.
  std::function<void()> backToSelection;
  // The kernel's Random(n): a number below n.
  std::function<uint32_t(uint32_t n)> random;
  std::string layoutFolder = "/gui/";
};

// The engine key codes of the dialog.
inline constexpr uint32_t kNewCharKeyEnter = 4;
inline constexpr uint32_t kNewCharKeyEscape = 6;
// The longest role name, in bytes of the internal code page.
inline constexpr size_t kMaxRoleNameBytes = 30;

// The dialog's order of the five look indexes.
enum DialogLook : int32_t {
  kLookFace = 0,
  kLookHairStyle = 1,
  kLookHairColor = 2,
  kLookSkinColor = 3,
  kLookEyeColor = 4,
  kLookCount = 5,
};

// The request 360 for a role, in its wire form.
cvgame::msg::Bytes EncodeCreateRole(const cvgame::msg::CreateRole& request);

class CDlgSelect_NewChar : public orvix::engine::CDlgBase {
 public:
  static void SetServices(NewCharDialogServices services);
  static NewCharDialogServices& services();

  // The dialog, created hidden on first use.
  static CDlgSelect_NewChar* Instance();
  static bool isCreated();
  static void destroy();

  ~CDlgSelect_NewChar() override;

  bool OnCreate(bool show, bool topMost) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  int32_t ProcessKeyDown(uint32_t key) override;
  int32_t ProcessKeyUp(uint32_t /*key*/) override { return 0; }
  void Show(bool show, bool withSound) override;
  void onInitDlg() override;

  void setRace(int32_t race);
  void setClass(int32_t classIndex);
  void setSex(int32_t sex);
  // Moves a look index by one, wrapping within its count.
  void stepLook(DialogLook look, bool next);
  void randomLook();
  void randomName();
  void updateSexBoxes(bool enabled);
  // Checks the name, sends 360 and disables OK and return; false when
  // nothing was sent.
  bool sendCreateRole();
  // The answer came: OK and return work again.
  void enableButtons();
  // Return: back to the selection without a class, else the race again.
  void goBack();

  // ---- state ----
  int32_t race() const { return race_; }
  int32_t classIndex() const { return class_; }
  int32_t sex() const { return sex_; }
  int32_t selectedModel() const { return model_; }
  int32_t lookIndex(DialogLook look) const { return looks_[look]; }
  orvix::engine::GUI_edit* nameEdit() const { return nameEdit_.get(); }
  orvix::engine::Widget* okButton() const { return okButton_.get(); }
  orvix::engine::Widget* returnButton() const { return returnButton_.get(); }
  orvix::engine::GUI_checkbox* raceBox(int32_t i) const;
  orvix::engine::GUI_checkbox* classBox(int32_t i) const;
  orvix::engine::GUI_checkbox* sexBox(bool male) const;
  orvix::engine::Widget* lookLabel(DialogLook look) const { return lookLabels_[look].get(); }

 private:
  CDlgSelect_NewChar() = default;
  NewChar_Scene* scene() const;
  void showText(orvix::engine::Widget* widget, const char* key);
  void enableLookButtons(bool enable);
  void refreshLabels();
  void applyLook(DialogLook look);
  int32_t lookCount(DialogLook look) const;
  void showBox(const std::string& text);

  int32_t race_ = -1;
  int32_t class_ = -1;
  int32_t sex_ = 0;
  int32_t model_ = -1;
  int32_t looks_[kLookCount] = {};
  orvix::utils::AutoRef<orvix::engine::GUI_edit> nameEdit_;
  orvix::utils::AutoRef<orvix::engine::Widget> okButton_, returnButton_, leftButton_, rightButton_,
      randomButton_, raceDesc_, classDesc_, classDescWindow_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> raceBoxes_[3], classBoxes_[4], maleBox_,
      femaleBox_, helmBox_;
  orvix::utils::AutoRef<orvix::engine::Widget> prevButtons_[kLookCount], nextButtons_[kLookCount],
      lookLabels_[kLookCount];
};

}  // namespace client::shell
