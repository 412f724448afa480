// The appearance change window: its controls and portrait, the showing
// from the player's look, the hair steps with their wrap, the turn
// buttons, the confirmation and the frame step.
#include "client/dialogs/character/appearance_dialog.h"

#include <string>

#include "appearance_services.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/game/messages/emote_messages.h"
#include "client/game/shell_views.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/widget.h"

namespace client::dialogs {

namespace {

using orvix::engine::Widget;
using orvix::utils::AutoRef;

// Lets the player try hair styles and colours on a preview character before sending a choice. Show
// copies the player's look into preview_ and the two hair indices; each click on a hair button
// then steps one index, writes it into the preview's look bytes and redraws through refresh. The
// player's own look is not touched here: confirm just sends the slot and both indices through the
// services. ProcessMsg sets the turning flags and update acts on them frame by frame, so a turn
// lasts as long as its flag stands.
constexpr int kStyleByte = 0;
constexpr int kColorByte = 1;

// The display name of the entry, empty beyond the list.
template <class Options>
const char* entryName(const Options& options, uint32_t index) {
  // The index comes from the player's look and not from this list, so it can lie past the end; a
  // blank caption stands for that. The returned pointer belongs to the options and lasts no longer
  // than they do.
  return index < options.size() ? options[index].desc.c_str() : "";
}

}  // namespace

CDlgShellChange::CDlgShellChange()
    : preview_(std::make_unique<client::characters::CClientCharBase>(0)) {
  // Like every character made, the preview gets its script side.
  preview_->luaInitialize();
}

CDlgShellChange::~CDlgShellChange() {
  // The portrait reads the preview: it goes first.
  portrait_.reset();
  preview_.reset();
}

bool CDlgShellChange::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgShellChange::onInitDlg() {
  auto bind = [this](AutoRef<Widget>& slot, const char* name) {
    slot = AutoRef<Widget>(findCtrl(name));
  };
  bind(turnLeft_, "shellchange.button.turnleft");
  bind(turnRight_, "shellchange.button.turnright");
  bind(stylePrev_, "shellchange.button.hairstyleprev");
  bind(styleNext_, "shellchange.button.hairstylenext");
  bind(colorPrev_, "shellchange.button.haircolorprev");
  bind(colorNext_, "shellchange.button.haircolornext");
  bind(ok_, "shellchange.button.ok");
  bind(cancel_, "shellchange.button.cancel");
  bind(styleText_, "shellchange.statictext.hairstyledesc");
  bind(colorText_, "shellchange.statictext.haircolordesc");
  bind(shell3d_, "shellchange.window.Shell3D");
  portrait_ = cvgame::MakePortrait(shell3d_.get());
  if (portrait_ != nullptr) {
    const int32_t* rect = shell3d_->getRect();
    // The portrait starts at 0, 0 and takes only the window's size, so it fills the window from
    // its own corner.
    portrait_->setSize(0, 0, rect[2], rect[3]);
  }
}

// Finds a control by the last part of its layout name, so "ok" gives shellchange.button.ok. The
// table holds pointers to the members and thus takes no references of its own. An unknown name
// gives null, and so does a control that was not bound.
Widget* CDlgShellChange::control(std::string_view name) const {
  const std::pair<std::string_view, const AutoRef<Widget>*> controls[] = {
      {"turnleft", &turnLeft_},
      {"turnright", &turnRight_},
      {"hairstyleprev", &stylePrev_},
      {"hairstylenext", &styleNext_},
      {"haircolorprev", &colorPrev_},
      {"haircolornext", &colorNext_},
      {"ok", &ok_},
      {"cancel", &cancel_},
      {"hairstyledesc", &styleText_},
      {"haircolordesc", &colorText_},
      {"Shell3D", &shell3d_}};
  for (const auto& [key, widget] : controls)
    if (key == name) return widget->get();
  return nullptr;
}

// Each opening starts again from the player's present look, which drops choices left from an
// earlier showing. Without a player the previous preview, configuration and indices stay as they
// are, and the window still opens.
void CDlgShellChange::Show(bool show, bool withSound) {
  if (show) {
    // Undoes the disabling that confirm leaves behind after a refused item.
    if (ok_) ok_->setEnable(true);
    turningLeft_ = false;
    turningRight_ = false;
    const AppearanceServices& services = InstalledAppearanceServices();
    const std::optional<PlayerLook> look = services.playerLook();
    if (look.has_value()) {
      preview_->setLook(look->lookId, 1);
      // May be null for a look without a configuration; the captions then stay unchanged and the
      // hair buttons do nothing.
      modelConfig_ = services.modelConfig(look->lookId);
      hairStyle_ = look->info[kStyleByte];
      hairColor_ = look->info[kColorByte];
      // The look bytes go over whole, so those that are not hair keep the player's values in the
      // preview.
      uint8_t info[7];
      for (size_t i = 0; i < look->info.size(); ++i) info[i] = look->info[i];
      preview_->setLookInfo(info);
    }
    refresh();
  }
  CDlgBase::Show(show, withSound);
}

void CDlgShellChange::refresh() {
  if (modelConfig_ != nullptr) {
    if (styleText_) styleText_->setCaption(entryName(modelConfig_->_detail.hairStyles, hairStyle_));
    if (colorText_) colorText_->setCaption(entryName(modelConfig_->_detail.hairColors, hairColor_));
  }
  if (portrait_ != nullptr) portrait_->showCharacter(preview_.get());
  if (shell3d_) shell3d_->setVisible(true);
}

// Moves one step and wraps at both ends. With 5 entries, next from 4 gives 5 % 5 = 0 and previous
// from 0 gives -1, hence 4. An index beyond the list is brought back by the same remainder: next
// from 9 gives 10 % 5 = 0. The signed 64-bit step lets 0 - 1 show as negative instead of wrapping
// to a huge unsigned number. An empty list leaves the index alone.
uint32_t CDlgShellChange::stepIndex(uint32_t index, size_t count, bool next) {
  if (count == 0) return index;
  const int64_t moved = int64_t{index} + (next ? 1 : -1);
  if (moved < 0) return static_cast<uint32_t>(count - 1);
  return static_cast<uint32_t>(static_cast<uint64_t>(moved) % count);
}

// The index is a reference to hairStyle_ or hairColor_, and byte names the matching look byte; the
// two must belong together or the preview would show something other than what confirm sends.
void CDlgShellChange::changeHair(uint32_t& index, size_t count, int byte, bool next) {
  if (modelConfig_ == nullptr || count == 0) return;
  index = stepIndex(index, count, next);
  uint8_t info[7];
  // Starts from the preview's bytes, not the player's, so that a colour already chosen survives a
  // change of style and the other way round.
  for (size_t i = 0; i < 7; ++i) info[i] = preview_->_lookInfo[i];
  info[byte] = static_cast<uint8_t>(index);
  preview_->setLookInfo(info);
  refresh();
}

void CDlgShellChange::changeHairStyle(bool next) {
  // The test has to come before the call, because the list's size is read through this pointer.
  if (modelConfig_ == nullptr) return;
  changeHair(hairStyle_, modelConfig_->_detail.hairStyles.size(), kStyleByte, next);
}

void CDlgShellChange::changeHairColor(bool next) {
  if (modelConfig_ == nullptr) return;
  changeHair(hairColor_, modelConfig_->_detail.hairColors.size(), kColorByte, next);
}

// Looks the item up again at the moment of confirming, since the slot may have changed while the
// window was open. An empty slot or an item of another kind gives a hint and disables the button;
// the window stays open, and the button works again after the next Show(true).
void CDlgShellChange::confirm() {
  const AppearanceServices& services = InstalledAppearanceServices();
  const std::optional<uint32_t> kind = services.itemKind(static_cast<uint8_t>(itemSlot_ & 0xFF));
  if (!kind.has_value() || (*kind & kAppearanceItemKind) == 0) {
    services.showHint("SHELLCHANG_NOT_ITEM");
    if (ok_) ok_->setEnable(false);
    return;
  }
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(
      cvgame::msg::ShellChange{
          .itemSlot = itemSlot_, .hairStyle = hairStyle_, .hairColor = hairColor_},
      bytes);
  services.send(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // The slot is used up with the request, so a later confirm cannot send for it again unless the
  // slot is set anew.
  itemSlot_ = kNoSlot;
  Show(false, true);
}

bool CDlgShellChange::isClose(Widget* widget) {
  return getWindow() != nullptr && widget == getWindow()->getCloseButton().get();
}

// Returns 2 for an event it has acted on and 0 for one it leaves alone.
int32_t CDlgShellChange::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  Widget* widget = event->widget.get();
  // A null widget must stop here: it would compare equal to a control that the layout lacks.
  if (widget == nullptr) return 0;
  const bool left = widget == turnLeft_.get();
  const bool right = widget == turnRight_.get();
  switch (event->type) {
    case orvix::engine::kEventLeftDown:
    case orvix::engine::kEventMouseLeave:
      // Pressing a turn button starts the turn and leaving it ends the turn, so a pointer dragged
      // off the button does not leave the portrait spinning. Other widgets take no part in these
      // two events.
      if (!left && !right) return 0;
      (left ? turningLeft_ : turningRight_) = event->type == orvix::engine::kEventLeftDown;
      return 2;
    // For a turn button the click only ends the turn that the press began.
    case orvix::engine::kEventClick:
      if (isClose(widget) || widget == cancel_.get()) {
        Show(false, true);
      } else if (widget == stylePrev_.get() || widget == styleNext_.get()) {
        changeHairStyle(widget == styleNext_.get());
      } else if (widget == colorPrev_.get() || widget == colorNext_.get()) {
        changeHairColor(widget == colorNext_.get());
      } else if (left || right) {
        (left ? turningLeft_ : turningRight_) = false;
      } else if (widget == ok_.get()) {
        confirm();
      } else {
        return 0;
      }
      return 2;
    default: return 0;
  }
}

void CDlgShellChange::update(float seconds) {
  // The preview and its model are stepped before the portrait is tested, so they keep moving even
  // without one.
  preview_->update(seconds, 0, 0);
  if (orvix::engine::Character* model = preview_->_model.get())
    model->updateTime(InstalledAppearanceServices().tickMs(), seconds);
  if (portrait_ == nullptr) return;
  // The angle follows the elapsed seconds, not the number of frames. If both flags stand, left
  // wins.
  if (turningLeft_)
    portrait_->turn(-seconds);
  else if (turningRight_)
    portrait_->turn(seconds);
}

}  // namespace client::dialogs
