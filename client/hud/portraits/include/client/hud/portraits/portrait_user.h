#pragma once
// The local player's portrait ("portraituser.xml"): the picture, live 3D
// or a flat cut of "portrait.xml", the class emblem, level and name, the
// HP, MP or EP and rage bars, and the battle pet's area with its HP, MP
// and experience bars and its emblem. The values are pushed in by the
// player's setters, the world entry, the pet dialog and the game options;
// only the picture and the class are read from the local player, through
// the portrait's world. A click on the picture or the pet emblem acts by
// the game's mouse operation; a right click on the picture opens the
// scripts' menu. Always shown. A control missing from the layout, or of
// another kind, leaves what would use it undone. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "client/hud/portraits/portrait_user_world.h"
#include "orvix/engine/gui/gui_basic_controls.h"

namespace client::hud {

// The live picture (true) or the flat one (false) for the user's and the
// team's portraits; the console's "portrait3d" toggles it.
extern bool g_portrait3D;

class CDlgPortraitUser : public FamilyDialog<CDlgPortraitUser> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgPortraitUser";
  // The pet experience bar runs in ten-thousandths.
  static constexpr int32_t kPetExpMaximum = 10000;
  static constexpr int32_t kPetStyles = 9;

  ~CDlgPortraitUser() override;

  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // With true the MP and EP bars shown as their flags say.
  void Show(bool show, bool withSound) override;
  void onInitDlg() override;

  // The bars: current limited to the maximum; an unchanged pair changes
  // nothing. HP takes its style by the fill; MP and EP only while shown;
  // MP, EP and rage refresh the action bar.
  void setHP(int32_t current, int32_t maximum);
  void setMP(int32_t current, int32_t maximum);
  void setEP(int32_t current, int32_t maximum);
  void setRage(int32_t current, int32_t maximum);
  void setShowMP(bool shown);
  void setShowEP(bool shown);
  void setLevel(int32_t level);
  void setName(const std::string& name);
  // The pet bars' captions always show the numbers.
  void setPetHP(int32_t current, int32_t maximum);
  void setPetMP(int32_t current, int32_t maximum);
  // Current out of maximum in ten-thousandths (a maximum of 0 shows 0).
  void setPetExp(int32_t current, int32_t maximum);
  // The style of "PET_FRIFIX<index>_STYLE"; 9 and above change nothing.
  void setPetStyle(uint16_t index);
  void showPetPortrait(bool shown);
  void hidePetPortrait();
  // The scripts' "Portraituser_Rightmenu.showRightMenu" at x, y.
  void luaShowUserRightMenu(int32_t x, int32_t y);
  // The picture (3D or flat) and the class emblem from the local player.
  void refreshPortrait();
  // The flat picture of a portrait id; nothing when its file is missing.
  void setPortraitImage(int32_t portraitId);
  void updateFrame();

  // The numbers as captions of the HP, MP, EP and rage bars; clear: empty
  // captions (the game options write it).
  bool bloodDisplay = true;
  bool mpShown() const { return mpShown_; }
  bool epShown() const { return epShown_; }

  // ---- controls (null when the layout lacks them) ----
  orvix::engine::GUI_progressbar* hpBar() const { return hp_.get(); }
  orvix::engine::GUI_progressbar* mpBar() const { return mp_.get(); }
  orvix::engine::GUI_progressbar* epBar() const { return ep_.get(); }
  orvix::engine::GUI_progressbar* rageBar() const { return rage_.get(); }
  orvix::engine::GUI_progressbar* petHpBar() const { return petHp_.get(); }
  orvix::engine::GUI_progressbar* petMpBar() const { return petMp_.get(); }
  orvix::engine::GUI_progressbar* petExpBar() const { return petExp_.get(); }
  orvix::engine::GUI_label* classLabel() const { return classes_.get(); }
  orvix::engine::GUI_label* levelLabel() const { return level_.get(); }
  orvix::engine::GUI_label* nameLabel() const { return name_.get(); }
  orvix::engine::Widget* picture3d() const { return picture3d_.get(); }
  orvix::engine::Widget* flatPicture() const { return flat_.get(); }
  orvix::engine::Widget* pictureButton() const { return pictureButton_.get(); }
  orvix::engine::Widget* petEmblem() const { return petEmblem_.get(); }
  orvix::engine::Widget* petFrame(int32_t which) const { return petFrames_[which].get(); }
  PortraitModelView* modelView() const { return modelView_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgPortraitUser();

  void bindControls();
  // A bar's caption of current and maximum: through the scripts' caption
  // texts, or empty without blood display.
  std::string scriptCaption(int32_t current, int32_t maximum) const;
  std::string plainCaption(int32_t current, int32_t maximum) const;
  void setPetBar(orvix::engine::GUI_progressbar* bar, int32_t current, int32_t maximum);
  int32_t clickOnPicture();
  int32_t clickOnPet();

  std::unique_ptr<PortraitModelView> modelView_;
  bool mpShown_ = false;
  bool epShown_ = false;

  orvix::utils::AutoRef<orvix::engine::Widget> picture3d_;
  orvix::utils::AutoRef<orvix::engine::Widget> flat_;
  orvix::utils::AutoRef<orvix::engine::Widget> pictureButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> hp_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> mp_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> ep_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> rage_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> classes_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> level_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> name_;
  orvix::utils::AutoRef<orvix::engine::GUI_window> petWindow_;
  orvix::utils::AutoRef<orvix::engine::Widget> petEmblem_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> petHp_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> petMp_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> petExp_;
  orvix::utils::AutoRef<orvix::engine::Widget> petFrames_[3];
};

// The style of a class value's emblem; null for any value but 1, 2, 4, 8.
const char* ClassEmblemStyle(int32_t classes);
// The HP bar's style for the limited current value and the maximum.
const char* HpBarStyle(int32_t current, int32_t maximum);

}  // namespace client::hud
