// The user portrait's controls, bars, pet area and picture.
#include "client/hud/portraits/portrait_user.h"

#include <algorithm>
#include <cstdio>

#include "client/data/string_res.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/common/dialog_controls.h"
#include "client/hud/portraits/portrait_images.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/flat_files.h"
#include "portrait_user_scripts.h"

namespace client::hud {

// Chooses between the 3D view and the flat image. onInitDlg and refreshPortrait read it to show
// one and hide the other, so a change at run time appears with the next refreshPortrait.
bool g_portrait3D = true;

namespace {

using orvix::engine::GUI_progressbar;
using orvix::engine::Widget;

constexpr const char* kPetFrameNames[3] = {"portraituser.petHPFrame", "portraituser.petMPFrame",
                                           "portraituser.petEXPFrame"};

// This helper and the two below accept null, so a layout that lacks a control only loses that
// control.
void keepBehind(Widget* widget) {
  if (widget != nullptr) widget->setCanBeFront(false);
}

void enable(Widget* widget, bool enabled) {
  if (widget != nullptr) widget->setEnable(enabled);
}

void show(Widget* widget, bool shown) {
  if (widget != nullptr) widget->setVisible(shown);
}

// The longest text, two times -2147483648 with the slash, takes 23 characters and the end mark, so
// 32 are enough.
std::string numbers(int32_t current, int32_t maximum) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", current, maximum);
  return text;
}

// The bar's own values as its caption, as the layout first shows it.
void captionOwnValues(GUI_progressbar* bar) {
  if (bar != nullptr) bar->setCaptionString(numbers(bar->getValue(), bar->getMax()));
}

// Limits current to maximum; true when the bar already holds both.
bool unchanged(const GUI_progressbar& bar, int32_t& current, int32_t maximum) {
  // current is the caller's variable, so the limited value is also what the caller goes on to
  // show: 120 of 100 becomes 100, and a bar already at 100 of 100 counts as unchanged.
  current = std::min(current, maximum);
  return bar.getMax() == maximum && bar.getValue() == current;
}

// setRange takes all three numbers at once, so this and setCurrent each pass the bar's present
// values for the two they do not change.
void setMaximum(GUI_progressbar& bar, int32_t maximum) {
  bar.setRange(bar.getMin(), maximum, bar.getValue());
}

void setCurrent(GUI_progressbar& bar, int32_t current) {
  bar.setRange(bar.getMin(), bar.getMax(), current);
}

void refreshSpeedBar() {
  // The test keeps a change of the portrait's bars from creating the speed bar.
  if (CDlgSpeedBar::hasInstance()) CDlgSpeedBar::updateAll();
}

}  // namespace

// Only these four single values have an emblem. Any other, such as 0 or the sum 3, gives null, and
// refreshPortrait then keeps the style shown.
const char* ClassEmblemStyle(int32_t classes) {
  switch (classes) {
    case 1: return "knight_label";
    case 2: return "mage_label";
    case 4: return "priest_label";
    case 8: return "rogue_label";
    default: return nullptr;
  }
}

// With a maximum of 100, 24 is below a quarter, 25 to 49 below half, and 50 has the full style.
// With 0 of 0 neither comparison holds, so the full style is used.
const char* HpBarStyle(int32_t current, int32_t maximum) {
  // Arithmetic shifts: a negative maximum rounds toward minus infinity.
  if (current < (maximum >> 2)) return "HPlessquarter_progressbar";
  if (current < (maximum >> 1)) return "HPlesshalf_progressbar";
  return "HPmorehalf_progressbar";
}

// The view comes from the world that is set at this moment; a world set later does not replace it.
// It may be null, so each use tests it.
CDlgPortraitUser::CDlgPortraitUser() : modelView_(portraitUserWorld().makeModelView()) {}

CDlgPortraitUser::~CDlgPortraitUser() = default;

void CDlgPortraitUser::bindControls() {
  BindControl(*this, picture3d_, "portraituser.portraituser");
  if (picture3d_ && modelView_) {
    // Leaves a margin of 2 on each side: a control of 60 by 60 gets a view of 56 by 56 at 2, 2.
    const int32_t* rect = picture3d_->getRect();
    modelView_->attach(picture3d_.get(), 2, 2, rect[2] - 4, rect[3] - 4);
  }
  BindControl(*this, flat_, "portraituser.show");
  BindControl(*this, pictureButton_, "protraituser.button.show");
  BindControl(*this, hp_, "portraituser.hp");
  BindControl(*this, mp_, "portraituser.mp");
  BindControl(*this, ep_, "portraituser.ep");
  BindControl(*this, rage_, "portraituser.rage");
  BindControl(*this, classes_, "portraituser.label.classes");
  BindControl(*this, level_, "portraituser.label.level");
  BindControl(*this, name_, "portraituser.label.name");
  BindControl(*this, petWindow_, "portraituser.pet.window");
  BindControl(*this, petEmblem_, "protraituser.label.pet");
  BindControl(*this, petHp_, "portraituser.pethp");
  BindControl(*this, petMp_, "portraituser.petmp");
  BindControl(*this, petExp_, "portraituser.petexp");
  for (int32_t which = 0; which < 3; ++which)
    BindControl(*this, petFrames_[which], kPetFrameNames[which]);
}

// The controls are bound before the steps that use them, except for the window, which the dialog
// already has. The picture's button then lies over both pictures, so that it gets the clicks
// whichever of them is shown.
void CDlgPortraitUser::onInitDlg() {
  keepBehind(getWindow());
  bindControls();
  show(picture3d_.get(), g_portrait3D);
  enable(flat_.get(), false);
  keepBehind(flat_.get());
  show(flat_.get(), !g_portrait3D);
  // The button is raised once above the pictures and only then barred from coming to the front.
  if (pictureButton_) {
    pictureButton_->setEnable(true);
    pictureButton_->bringToFront();
    pictureButton_->setCanBeFront(false);
  }
  for (GUI_progressbar* bar : {hp_.get(), mp_.get(), ep_.get(), rage_.get()}) captionOwnValues(bar);
  // Both bars start hidden whatever their flags say. Show puts the flags into effect when the
  // dialog opens.
  show(mp_.get(), false);
  show(ep_.get(), false);
  enable(level_.get(), false);
  if (petEmblem_) {
    petEmblem_->setClickSound(20);
    petEmblem_->setCanBeFront(false);
    petEmblem_->setEnable(false);
  }
  for (Widget* widget : {static_cast<Widget*>(petHp_.get()), static_cast<Widget*>(petMp_.get()),
                         static_cast<Widget*>(petExp_.get()), petFrames_[0].get(),
                         petFrames_[1].get(), petFrames_[2].get()})
    enable(widget, false);
  showPetPortrait(false);
}

// The two bars are set after the base has shown the dialog, so that the flags have the last word
// on their visibility.
void CDlgPortraitUser::Show(bool shown, bool withSound) {
  CDlgBase::Show(shown, withSound);
  if (!shown) return;
  show(mp_.get(), mpShown_);
  show(ep_.get(), epShown_);
}

// Each number goes through the script by itself, so the script may shorten it while the slash
// stays. With bloodDisplay off the caption is empty and the script is not asked.
std::string CDlgPortraitUser::scriptCaption(int32_t current, int32_t maximum) const {
  if (!bloodDisplay) return {};
  return BarCaptionText(current) + "/" + BarCaptionText(maximum);
}

std::string CDlgPortraitUser::plainCaption(int32_t current, int32_t maximum) const {
  return bloodDisplay ? numbers(current, maximum) : std::string();
}

// Equal values return before the style and the caption are worked out, so a repeated message costs
// no script call.
void CDlgPortraitUser::setHP(int32_t current, int32_t maximum) {
  if (!hp_ || unchanged(*hp_, current, maximum)) return;
  hp_->setStyle(HpBarStyle(current, maximum));
  // The maximum goes first because setCurrent passes on whatever maximum the bar holds by then.
  // From 80 of 100 to 150 of 200 the bar goes through 80 of 200.
  setMaximum(*hp_, maximum);
  hp_->setCaptionString(scriptCaption(current, maximum));
  setCurrent(*hp_, current);
}

// While the bar is switched off the values are dropped, not kept: after setShowMP(true) it shows
// its older values until the next call.
void CDlgPortraitUser::setMP(int32_t current, int32_t maximum) {
  if (!mpShown_ || !mp_ || unchanged(*mp_, current, maximum)) return;
  setMaximum(*mp_, maximum);
  refreshSpeedBar();
  mp_->setCaptionString(scriptCaption(current, maximum));
  setCurrent(*mp_, current);
}

// Dropped while the bar is switched off, as with MP. The caption has plain numbers here and does
// not go through the script.
void CDlgPortraitUser::setEP(int32_t current, int32_t maximum) {
  if (!epShown_ || !ep_ || unchanged(*ep_, current, maximum)) return;
  setMaximum(*ep_, maximum);
  setCurrent(*ep_, current);
  ep_->setCaptionString(plainCaption(current, maximum));
  refreshSpeedBar();
}

// Rage has no switch of its own, so it is updated whenever the layout has the bar.
void CDlgPortraitUser::setRage(int32_t current, int32_t maximum) {
  if (!rage_ || unchanged(*rage_, current, maximum)) return;
  setMaximum(*rage_, maximum);
  setCurrent(*rage_, current);
  rage_->setCaptionString(plainCaption(current, maximum));
  refreshSpeedBar();
}

void CDlgPortraitUser::setShowMP(bool shown) {
  if (shown == mpShown_) return;
  mpShown_ = shown;
  show(mp_.get(), shown);
}

void CDlgPortraitUser::setShowEP(bool shown) {
  if (shown == epShown_) return;
  epShown_ = shown;
  show(ep_.get(), shown);
}

void CDlgPortraitUser::setLevel(int32_t level) {
  if (level_) level_->setCaptionString(std::to_string(level));
}

void CDlgPortraitUser::setName(const std::string& name) {
  if (name_) name_->setCaptionString(name);
}

// Unlike the player's bars, a bar that already holds both values still gets its caption when that
// differs, so a layout's first text is replaced even if the numbers match. bloodDisplay has no
// effect here.
void CDlgPortraitUser::setPetBar(GUI_progressbar* bar, int32_t current, int32_t maximum) {
  if (bar == nullptr) return;
  current = std::min(current, maximum);
  const std::string caption = numbers(current, maximum);
  if (bar->getMax() == maximum && bar->getValue() == current) {
    if (bar->getCaption() != caption) bar->setCaptionString(caption);
    return;
  }
  setMaximum(*bar, maximum);
  bar->setCaptionString(caption);
  setCurrent(*bar, current);
}

void CDlgPortraitUser::setPetHP(int32_t current, int32_t maximum) {
  setPetBar(petHp_.get(), current, maximum);
}

void CDlgPortraitUser::setPetMP(int32_t current, int32_t maximum) {
  setPetBar(petMp_.get(), current, maximum);
}

// The bar keeps the fixed range up to kPetExpMaximum and shows the share of it, while the caption
// has the real numbers: 50 of 200 fills a quarter. Dividing as double avoids an overflow from
// multiplying large integers first.
void CDlgPortraitUser::setPetExp(int32_t current, int32_t maximum) {
  if (!petExp_) return;
  current = std::min(current, maximum);
  // A maximum of 0 has no share: the bar shows 0 rather than a division
  // by zero.
  const int32_t share = maximum == 0
                            ? 0
                            : static_cast<int32_t>(static_cast<double>(current) /
                                                   static_cast<double>(maximum) * kPetExpMaximum);
  petExp_->setRange(petExp_->getMin(), kPetExpMaximum, share);
  petExp_->setCaptionString(numbers(current, maximum));
}

// Index 3 reads the string "PET_FRIFIX3_STYLE". An index outside the styles or a missing string
// leaves the emblem as it is.
void CDlgPortraitUser::setPetStyle(uint16_t index) {
  if (index >= kPetStyles || !petEmblem_) return;
  const std::string key = "PET_FRIFIX" + std::to_string(index) + "_STYLE";
  const char* style = cvdata::StringRes::instance().getString(key.c_str());
  if (style != nullptr) petEmblem_->setStyle(style);
}

// The emblem is not among these widgets, so it keeps its visibility and its enabled state. The
// script is told last, when the controls already have their new state.
void CDlgPortraitUser::showPetPortrait(bool shown) {
  for (Widget* widget : {static_cast<Widget*>(petHp_.get()), static_cast<Widget*>(petMp_.get()),
                         static_cast<Widget*>(petExp_.get()), petFrames_[0].get(),
                         petFrames_[1].get(), petFrames_[2].get()})
    show(widget, shown);
  CallEffectWidgetShow(shown);
}

// Also disables the emblem, which showPetPortrait(true) does not undo.
void CDlgPortraitUser::hidePetPortrait() {
  showPetPortrait(false);
  enable(petEmblem_.get(), false);
}

void CDlgPortraitUser::luaShowUserRightMenu(int32_t x, int32_t y) { CallUserRightMenu(x, y); }

void CDlgPortraitUser::refreshPortrait() {
  PortraitUserWorld& world = portraitUserWorld();
  if (g_portrait3D) {
    if (modelView_) modelView_->resetFromLocalPlayer();
    show(picture3d_.get(), true);
    show(flat_.get(), false);
  } else {
    // When the world gives no portrait the flat picture keeps its last image and is still shown.
    if (int32_t portraitId = 0; world.localHairPortrait(portraitId)) setPortraitImage(portraitId);
    show(picture3d_.get(), false);
    show(flat_.get(), true);
  }
  const char* style = ClassEmblemStyle(world.localClass());
  if (style != nullptr && classes_) classes_->setStyle(style);
}

void CDlgPortraitUser::setPortraitImage(int32_t portraitId) {
  const PortraitImage& image = PortraitImageOf(portraitId);
  // Everything is checked before the control is touched, so an entry without a file name or with a
  // missing file leaves the old image. An id that the table lacks arrives here as its default
  // image.
  if (!flat_ || image.file.empty() || !q5Kernel_IsFileExist(image.file.c_str())) return;
  const int32_t texels[4] = {image.left, image.top, image.width, image.height};
  flat_->setImageFile(image.file.c_str());
  flat_->setImageTexelsAllSlots(texels);
}

void CDlgPortraitUser::updateFrame() {
  if (g_portrait3D && modelView_) modelView_->updateFrame();
}

}  // namespace client::hud
