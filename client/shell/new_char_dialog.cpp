// The character creation dialog: its controls bound from the layout, the
// race, class and sex boxes, the look choices, the name, the keys and the
// create request.
#include "client/shell/new_char_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/data/text_format.h"
#include "client/game/net/client_net_io.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

using orvix::engine::CMsgBox;
using orvix::engine::GUI_checkbox;
using orvix::engine::GUI_edit;
using orvix::engine::GUIEvent;
using orvix::engine::Widget;
using orvix::kernel::LogInfo;

namespace {

// The services live apart from the dialog, so they can be set before it is created and outlast its
// destruction.
struct DialogGlobals {
  NewCharDialogServices services;
  CDlgSelect_NewChar* instance = nullptr;
};

DialogGlobals& dialogGlobals() {
  static DialogGlobals g;
  return g;
}

// Per dialog look: the part of its control names, the heading shown while
// no class is chosen, and the scene's choice.
struct LookControls {
  const char* part;
  const char* heading;
  LookChoice choice;
};
// A row's index is the DialogLook that also indexes looks_ and the button arrays, so the rows must
// keep that order. The scene's records go by the choice column instead.
constexpr LookControls kLooks[kLookCount] = {
    {"facestyle", "STRING_HEAD", kChoiceFace},
    {"hairstyle", "STRING_HAIR_STYLE", kChoiceHairStyle},
    {"haircolor", "STRING_HAIR_COLOR", kChoiceHairColor},
    {"skincolor", "STRING_SKIN_COLOR", kChoiceSkinColor},
    {"eyecolor", "STRING_EYE_COLOR", kChoiceEyeColor},
};

// A missing service or text gives the key itself, so the result is never null for a key that is
// not.
const char* textOf(const char* key) {
  const NewCharDialogServices& s = dialogGlobals().services;
  const char* text = s.getString ? s.getString(key) : nullptr;
  return text != nullptr ? text : key;
}

std::string editText(GUI_edit* edit) {
  if (edit == nullptr) return std::string();
  // The caption is prepared before it is read; a missing edit counts as an empty name.
  edit->prepareCaption();
  return edit->getCaption();
}

bool isPress(uint32_t type) {
  return type == orvix::engine::kEventPressed || type == orvix::engine::kEventLeftDown;
}

// Leaving the button ends the press as well, or the figure would go on turning when the mouse
// slides off before the button is released.
bool endsPress(uint32_t type) {
  return type == orvix::engine::kEventClick || type == orvix::engine::kEventMouseLeave ||
         type == orvix::engine::kEventDoubleClick;
}

}  // namespace

cvgame::msg::Bytes EncodeCreateRole(const cvgame::msg::CreateRole& request) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  return bytes;
}

void CDlgSelect_NewChar::SetServices(NewCharDialogServices services) {
  dialogGlobals().services = std::move(services);
}
NewCharDialogServices& CDlgSelect_NewChar::services() { return dialogGlobals().services; }

CDlgSelect_NewChar* CDlgSelect_NewChar::Instance() {
  DialogGlobals& g = dialogGlobals();
  if (g.instance == nullptr) {
    // The pointer is stored before OnCreate runs, so a call to Instance() during creation gets
    // this dialog and does not start a second one.
    g.instance = new CDlgSelect_NewChar();
    g.instance->OnCreate(false, false);
  }
  return g.instance;
}

bool CDlgSelect_NewChar::isCreated() { return dialogGlobals().instance != nullptr; }

void CDlgSelect_NewChar::destroy() {
  DialogGlobals& g = dialogGlobals();
  if (g.instance == nullptr) return;
  CDlgSelect_NewChar* dialog = g.instance;
  // The pointer is cleared before the manager destroys the dialog, so isCreated() is already false
  // while that runs.
  g.instance = nullptr;
  orvix::engine::CDlgMgr::instance().destroyDialog(dialog);
}

CDlgSelect_NewChar::~CDlgSelect_NewChar() {
  // This covers a dialog deleted by other means than destroy(). The comparison keeps a newer
  // instance from being forgotten.
  if (dialogGlobals().instance == this) dialogGlobals().instance = nullptr;
}

bool CDlgSelect_NewChar::OnCreate(bool show, bool topMost) {
  return Create((services().layoutFolder + "select_newchar.xml").c_str(), show, topMost);
}

// The scene is asked for on each call and not stored, so callers must check for null every time.
NewChar_Scene* CDlgSelect_NewChar::scene() const {
  const NewCharDialogServices& s = services();
  return s.scene ? s.scene() : nullptr;
}

GUI_checkbox* CDlgSelect_NewChar::raceBox(int32_t i) const {
  return i >= 0 && i < 3 ? raceBoxes_[i].get() : nullptr;
}
GUI_checkbox* CDlgSelect_NewChar::classBox(int32_t i) const {
  return i >= 0 && i < 4 ? classBoxes_[i].get() : nullptr;
}
GUI_checkbox* CDlgSelect_NewChar::sexBox(bool male) const {
  return male ? maleBox_.get() : femaleBox_.get();
}

void CDlgSelect_NewChar::onInitDlg() {
  // A control that is missing from the layout or has another type becomes null here. The rest of
  // the dialog therefore checks each control before use.
  auto box = [this](const char* name) { return dynamic_cast<GUI_checkbox*>(findCtrl(name)); };
  char name[96];
  nameEdit_ = dynamic_cast<GUI_edit*>(findCtrl("select_newchar.edit.name"));
  okButton_ = findCtrl("select_newchar.button.ok");
  returnButton_ = findCtrl("select_newchar.button.return");
  leftButton_ = findCtrl("select_newchar.button.left");
  rightButton_ = findCtrl("select_newchar.button.right");
  randomButton_ = findCtrl("select_newchar.button.random");
  raceDesc_ = findCtrl("select_newchar.edit.race_desc");
  classDesc_ = findCtrl("select_newchar.edit.classes_desc");
  classDescWindow_ = findCtrl("select_newchar.window.classes_desc");
  for (int32_t i = 0; i < 3; ++i) {
    std::snprintf(name, sizeof name, "select_newchar.checkbox.race%d", i);
    raceBoxes_[i] = box(name);
  }
  for (int32_t i = 0; i < 4; ++i) {
    std::snprintf(name, sizeof name, "select_newchar.checkbox.classes%d", i);
    classBoxes_[i] = box(name);
  }
  maleBox_ = box("select_newchar.checkbox.male");
  femaleBox_ = box("select_newchar.checkbox.female");
  helmBox_ = box("select_newchar.checkbox.show_helm");
  for (int32_t i = 0; i < kLookCount; ++i) {
    // For the hair style this gives "select_newchar.button.hairstyleprev"; the part's name and the
    // suffix are joined without a dot.
    std::snprintf(name, sizeof name, "select_newchar.button.%sprev", kLooks[i].part);
    prevButtons_[i] = findCtrl(name);
    std::snprintf(name, sizeof name, "select_newchar.button.%snext", kLooks[i].part);
    nextButtons_[i] = findCtrl(name);
    std::snprintf(name, sizeof name, "select_newchar.%sdesc", kLooks[i].part);
    lookLabels_[i] = findCtrl(name);
  }
  // This limits the typing, but sendCreateRole still checks the size in bytes.
  if (nameEdit_.get() != nullptr) nameEdit_->setMaxLength(static_cast<int32_t>(kMaxRoleNameBytes));
  if (services().callRandomName) services().callRandomName("initWidget");
}

void CDlgSelect_NewChar::Show(bool show, bool withSound) {
  CDlgBase::Show(show, withSound);
  // The name and the class are reset on showing and on hiding alike, so no earlier entry is
  // carried into the next opening. The race is kept.
  if (nameEdit_.get() != nullptr) nameEdit_->clearText();
  setClass(-1);
  if (!show && services().callRandomName) services().callRandomName("cleanCache");
}

void CDlgSelect_NewChar::showText(Widget* widget, const char* key) {
  if (widget != nullptr) widget->setCaptionString(textOf(key));
}

void CDlgSelect_NewChar::showBox(const std::string& text) {
  CMsgBox::Show(text.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, false, 0);
}

// The dialog counts races 0 to 2, while the scene and the class check take one bit per race: race
// 2 becomes 1 << 2 = 4. Choosing a race, even the same one again, drops the class, since the new
// race may not allow it. Without the checkRaceClasses service no class can be chosen.
void CDlgSelect_NewChar::setRace(int32_t race) {
  if (race < 0 || race > 2) return;
  race_ = race;
  for (int32_t i = 0; i < 3; ++i)
    if (raceBoxes_[i].get() != nullptr) raceBoxes_[i]->setChecked(i == race);
  char key[32];
  std::snprintf(key, sizeof key, "RACEDESC_%d", race);
  showText(raceDesc_.get(), key);
  const uint32_t raceBit = 1u << race;
  for (int32_t c = 0; c < 4; ++c) {
    const bool allowed =
        services().checkRaceClasses && services().checkRaceClasses(raceBit, 1u << c);
    if (classBoxes_[c].get() != nullptr) classBoxes_[c]->setEnable(allowed);
  }
  // The class goes before the scene changes race, so the old figure's battle state and any turning
  // are ended first.
  setClass(-1);
  if (NewChar_Scene* s = scene()) s->selectRace(raceBit);
}

// The index runs from 0 to 3, and -1 means no class. Choosing the current class again does
// nothing, but -1 always runs through, so that Show and setRace can bring every control to its
// unchosen state.
void CDlgSelect_NewChar::setClass(int32_t classIndex) {
  if (classIndex < -1 || classIndex > 3) return;
  if (classIndex >= 0 && classIndex == class_) return;
  NewChar_Scene* s = scene();
  int32_t model = -1;
  if (classIndex >= 0) {
    // The model is the scene's index for this race and class. A missing scene gives -1 as well and
    // is refused the same way, so below this block a chosen class has both a scene and a valid
    // model.
    model = s != nullptr ? s->findClass(1u << race_, 1u << classIndex) : -1;
    if (model < 0) {
      // The scripts allow the class but newchar.xml has no figure for it:
      // the choice is refused and the boxes stay as they were.
      LogInfo(
          "[CDlgSelect_NewChar::setClass] race %d has no class %d in newchar.xml; not chosen.\r\n",
          race_, classIndex);
      for (int32_t c = 0; c < 4; ++c)
        if (classBoxes_[c].get() != nullptr) classBoxes_[c]->setChecked(c == class_);
      return;
    }
  }
  for (int32_t c = 0; c < 4; ++c)
    if (classBoxes_[c].get() != nullptr) classBoxes_[c]->setChecked(c == classIndex);
  if (classIndex >= 0) {
    char key[32];
    std::snprintf(key, sizeof key, "JOBDESC_%d", classIndex);
    showText(classDesc_.get(), key);
    if (classDescWindow_.get() != nullptr) classDescWindow_->setVisible(true);
    if (nameEdit_.get() != nullptr) orvix::engine::DialogGuiRoot().setFocus(nameEdit_.get());
  } else if (classDescWindow_.get() != nullptr) {
    classDescWindow_->setVisible(false);
  }
  // This must come before model_ is overwritten, because it addresses the figure of the class
  // being left.
  if (s != nullptr)
    if (NewCharFigure* previous = s->figure(model_)) previous->setBattleState(0, 0);
  class_ = classIndex;
  model_ = model;
  const bool chosen = classIndex >= 0;
  if (chosen) {
    // No null check is needed here: a class is refused above when there is no scene.
    s->selectClass(model_);
    // The class's figure starts from the first choice of every kind.
    const NewCharClass& entry = s->classRecord(model_);
    // The scene's record has 1 for male, while the dialog uses 0 for male and 1 for female. The
    // sex and looks must be set before the calls below, which show them in the boxes and labels.
    sex_ = entry.sex == 1 ? 0 : 1;
    for (int32_t i = 0; i < kLookCount; ++i) looks_[i] = entry.look[kLooks[i].choice];
  }
  updateSexBoxes(chosen);
  enableLookButtons(chosen);
  for (Widget* w : {okButton_.get(), leftButton_.get(), rightButton_.get()})
    if (w != nullptr) w->setEnable(chosen);
  // The turn buttons have just been disabled, so a turn still running is stopped here.
  if (s != nullptr && !chosen) s->setRotate(false, false);
}

void CDlgSelect_NewChar::enableLookButtons(bool enable) {
  for (int32_t i = 0; i < kLookCount; ++i) {
    if (prevButtons_[i].get() != nullptr) prevButtons_[i]->setEnable(enable);
    if (nextButtons_[i].get() != nullptr) nextButtons_[i]->setEnable(enable);
  }
  if (randomButton_.get() != nullptr) randomButton_->setEnable(enable);
  // setClass relies on this call to bring the labels in line with the new model and looks.
  refreshLabels();
}

// The count is 0 without a scene or a class, which stepLook and randomLook take as nothing to
// choose.
int32_t CDlgSelect_NewChar::lookCount(DialogLook look) const {
  NewChar_Scene* s = scene();
  return s != nullptr && model_ >= 0 ? s->choiceCount(model_, kLooks[look].choice) : 0;
}

void CDlgSelect_NewChar::refreshLabels() {
  for (int32_t i = 0; i < kLookCount; ++i) {
    Widget* label = lookLabels_[i].get();
    if (label == nullptr) continue;
    const std::string heading = textOf(kLooks[i].heading);
    if (model_ < 0) {
      label->setCaptionString(heading);
      continue;
    }
    // The choice's own description, else its number among the choices.
    NewChar_Scene* s = scene();
    // A choice without a text of its own is numbered from 1: index 2 of 5 shows the heading
    // followed by "3/5".
    const std::string text = s != nullptr ? s->choiceText(model_, kLooks[i].choice, looks_[i]) : "";
    label->setCaptionString(!text.empty()
                                ? text
                                : heading + " " + std::to_string(looks_[i] + 1) + "/" +
                                      std::to_string(lookCount(static_cast<DialogLook>(i))));
  }
}

void CDlgSelect_NewChar::applyLook(DialogLook look) {
  if (NewChar_Scene* s = scene()) s->setLookChoice(model_, kLooks[look].choice, looks_[look]);
}

void CDlgSelect_NewChar::stepLook(DialogLook look, bool next) {
  if (model_ < 0 || look < 0 || look >= kLookCount) return;
  const int32_t count = lookCount(look);
  if (count <= 0) return;
  int32_t& index = looks_[look];
  // Both directions wrap round. With 4 choices, next goes from 3 to 0 and previous from 0 to 3.
  index = next ? (index + 1 >= count ? 0 : index + 1) : (index <= 0 ? count - 1 : index - 1);
  applyLook(look);
  refreshLabels();
}

void CDlgSelect_NewChar::randomLook() {
  if (model_ < 0) return;
  for (int32_t i = 0; i < kLookCount; ++i) {
    const int32_t count = lookCount(static_cast<DialogLook>(i));
    if (count <= 0) continue;
    // The remainder keeps the index in range whatever the service returns: 12 with 5 choices gives
    // 2. Without the service the first choice is taken. A kind with no choices keeps its old
    // index.
    const uint32_t drawn = services().random ? services().random(static_cast<uint32_t>(count)) : 0;
    looks_[i] = static_cast<int32_t>(drawn % static_cast<uint32_t>(count));
    applyLook(static_cast<DialogLook>(i));
  }
  refreshLabels();
}

void CDlgSelect_NewChar::setSex(int32_t sex) {
  // Nothing happens without a class or when the sex stays the same, so the looks already picked
  // survive a second click on the same box.
  if (model_ < 0 || (sex != 0 && sex != 1) || sex == sex_) return;
  sex_ = sex;
  if (maleBox_.get() != nullptr) maleBox_->setChecked(sex == 0);
  if (femaleBox_.get() != nullptr) femaleBox_->setChecked(sex == 1);
  if (NewChar_Scene* s = scene()) {
    // The scene takes 1 for male and 2 for female. The record is read after the change, and its
    // looks replace those picked for the other sex.
    s->setSex(model_, sex == 0 ? 1 : 2);
    const NewCharClass& entry = s->classRecord(model_);
    for (int32_t i = 0; i < kLookCount; ++i) looks_[i] = entry.look[kLooks[i].choice];
  }
  refreshLabels();
  randomName();
}

void CDlgSelect_NewChar::randomName() {
  if (services().randomName) services().randomName(sex_ == 0);
}

// Index 0 is the male box and 1 the female one, matching sex_. Without a class both are disabled
// and unchecked.
void CDlgSelect_NewChar::updateSexBoxes(bool enabled) {
  GUI_checkbox* boxes[2] = {maleBox_.get(), femaleBox_.get()};
  for (int32_t i = 0; i < 2; ++i) {
    if (boxes[i] != nullptr) {
      boxes[i]->setEnable(enabled);
      boxes[i]->setChecked(enabled && sex_ == i);
    }
    randomName();
  }
}

// True means that the request was handed to the connection. Each check that fails returns before
// anything is sent and leaves the buttons usable for another try.
bool CDlgSelect_NewChar::sendCreateRole() {
  NewCharDialogServices& s = services();
  const std::string name = editText(nameEdit_.get());
  // Bytes of the internal code page (UTF-8): a CJK character counts three.
  if (name.empty() || name.size() > kMaxRoleNameBytes) {
    showBox(cvdata::FormatText(textOf("NAME_LEN_VALID"),
                               {textOf("NAME"), static_cast<int32_t>(kMaxRoleNameBytes)}));
    return false;
  }
  // A name refused by nameAllowed gets a message box here; one caught by nameFiltered ends the
  // call without one.
  if (s.nameAllowed && !s.nameAllowed(name)) {
    showBox(cvdata::FormatText(textOf("NEW_NAME_FIND_KEYWORD"), {textOf("NAME")}));
    return false;
  }
  if (s.nameFiltered && s.nameFiltered(name)) return false;
  if (model_ < 0 || race_ < 0 || class_ < 0 || s.connection == nullptr) return false;
  cvgame::msg::CreateRole request;
  request.slot = s.freeSlot ? s.freeSlot() : 0;
  // The bytes are copied without a closing zero, and the size check above is what bounds the copy.
  std::memcpy(request.name, name.data(), name.size());
  // Race and class go out as bits, not indexes: race 2 is sent as 4 and class 3 as 8.
  request.race = static_cast<uint8_t>(1u << race_);
  request.classBit = static_cast<uint16_t>(1u << class_);
  // The sex goes out as 1 for male and 2 for female, the same codes that setSex gives the scene.
  request.sex = static_cast<uint8_t>(sex_ == 0 ? 1 : 2);
  request.hairStyle = static_cast<uint8_t>(looks_[kLookHairStyle]);
  request.hairColour = static_cast<uint8_t>(looks_[kLookHairColor]);
  request.faceStyle = static_cast<uint8_t>(looks_[kLookFace]);
  request.skinColour = static_cast<uint8_t>(looks_[kLookSkinColor]);
  request.eyeColour = static_cast<uint8_t>(looks_[kLookEyeColor]);
  if (s.macAddress) s.macAddress(request.mac, static_cast<int>(sizeof request.mac));
  const cvgame::msg::Bytes bytes = EncodeCreateRole(request);
  if (!s.connection->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), false)) return false;
  // With both buttons off, neither a click nor a key can send a second request or leave while this
  // one is pending. enableButtons turns them on again.
  if (okButton_.get() != nullptr) okButton_->setEnable(false);
  if (returnButton_.get() != nullptr) returnButton_->setEnable(false);
  return true;
}

void CDlgSelect_NewChar::enableButtons() {
  // OK returns only while a class is chosen, the rule setClass follows too; the return button
  // always comes back.
  if (okButton_.get() != nullptr) okButton_->setEnable(model_ >= 0);
  if (returnButton_.get() != nullptr) returnButton_->setEnable(true);
}

void CDlgSelect_NewChar::goBack() {
  // Going back takes two steps. With a class chosen, setting the same race again drops the class
  // and the dialog stays open; without one the dialog hands over to the selection and hides.
  if (class_ < 0) {
    if (services().backToSelection) services().backToSelection();
    Show(false, false);
    return;
  }
  const int32_t race = race_;
  setRace(race);
}

int32_t CDlgSelect_NewChar::ProcessKeyDown(uint32_t key) {
  switch (key) {
    case kNewCharKeyEnter:
      // The key obeys the button's state, so Enter does nothing while a request is pending or no
      // class is chosen. It still counts as handled and returns 1.
      if (okButton_.get() != nullptr && okButton_->isEnabled()) sendCreateRole();
      return 1;
    case kNewCharKeyEscape:
      // Unlike Enter, Escape also works when the layout has no return button.
      if (returnButton_.get() == nullptr || returnButton_->isEnabled()) goBack();
      return 1;
    default: return 0;
  }
}

int32_t CDlgSelect_NewChar::ProcessMsg(GUIEvent* event) {
  if (event == nullptr) return 0;
  Widget* w = event->widget.get();
  NewChar_Scene* s = scene();
  // The turn buttons come before the click filter because they need the press and leave events
  // that it drops.
  if (w != nullptr && (w == leftButton_.get() || w == rightButton_.get())) {
    if (s != nullptr && isPress(event->type))
      s->setRotate(w == leftButton_.get(), w == rightButton_.get());
    if (s != nullptr && endsPress(event->type)) s->setRotate(false, false);
    return 0;
  }
  if (event->type != orvix::engine::kEventClick) return 0;
  for (int32_t i = 0; i < 3; ++i)
    if (w != nullptr && w == raceBoxes_[i].get()) {
      // A click on the current race only keeps its box checked; going through setRace would drop
      // the chosen class.
      if (i != race_)
        setRace(i);
      else
        raceBoxes_[i]->setChecked(true);
      return 0;
    }
  for (int32_t c = 0; c < 4; ++c)
    if (w != nullptr && w == classBoxes_[c].get()) {
      // setClass returns early for the current class and leaves the boxes alone, so its box is
      // checked here.
      if (c == class_) classBoxes_[c]->setChecked(true);
      setClass(c);
      return 0;
    }
  for (int32_t i = 0; i < kLookCount; ++i) {
    if (w != nullptr && w == prevButtons_[i].get()) {
      stepLook(static_cast<DialogLook>(i), false);
      return 0;
    }
    if (w != nullptr && w == nextButtons_[i].get()) {
      stepLook(static_cast<DialogLook>(i), true);
      return 0;
    }
  }
  if (w != nullptr && w == maleBox_.get()) {
    setSex(0);
    // setSex may ignore the click, so the box is set from sex_ and not from what the click made of
    // it.
    maleBox_->setChecked(sex_ == 0);
  } else if (w != nullptr && w == femaleBox_.get()) {
    setSex(1);
    femaleBox_->setChecked(sex_ == 1);
  } else if (w != nullptr && w == helmBox_.get()) {
    if (s != nullptr) s->setShowHelm(helmBox_->isChecked());
  } else if (w != nullptr && w == randomButton_.get()) {
    randomLook();
  } else if (w != nullptr && w == okButton_.get()) {
    sendCreateRole();
  } else if (w != nullptr && w == returnButton_.get()) {
    goBack();
  } else if (s != nullptr) {
    // A click that belongs to none of the controls above goes to the scene, with its position
    // unpacked from data2.
    s->onMouseClick(orvix::engine::PositionX(event->data2), orvix::engine::PositionY(event->data2));
  }
  return 0;
}

}  // namespace client::shell
