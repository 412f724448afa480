// The action grid: its entries, cells, input, tooltips, the face and
// action request and the server's face and action of a player.
#include "client/dialogs/social/face_dialog.h"

#include <tinyxml.h>

#include <string>

#include "client/characters/client_char_base.h"
#include "client/data/data_files.h"
#include "client/dialogs/social/emote_services.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "emote_wire.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::dialogs {

// Loads the action entries, shows one cell for each and performs the chosen one. The position in
// entries_ links everything: cell slots, drag data, tooltips and doFace all use it as their index.
// Clicks and typed words both end in doFace, which checks the user's state, sends the request and
// plays the sound. The visible face or action is set when the server's message arrives in
// onA2CFaceAction.
CDlgFace::CDlgFace() = default;

CDlgFace::~CDlgFace() = default;

bool CDlgFace::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgFace::onInitDlg() {
  grid_ = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl("face.cell.action"));
  // The entries must be loaded before fillCells, which takes both the cell count and the pictures
  // from them.
  loadIcon();
  fillCells();
}

orvix::engine::GUI_cell* CDlgFace::grid() const {
  return static_cast<orvix::engine::GUI_cell*>(grid_.get());
}

void CDlgFace::loadIcon() {
  const std::string path =
      orvix::engine::Config::instance().getConfigPath() + std::string(kIconFile);
  TiXmlDocument document;
  cvdata::FileFailureLog quiet;
  cvdata::LoadVirtualXml(path.c_str(), document, quiet);
  // The load result is not tested: a document left without a root makes ReadActionIcons return
  // early and keep entries_ as it is.
  ReadActionIcons(document, entries_);
}

void CDlgFace::fillCells() {
  orvix::engine::GUI_cell* cells = grid();
  if (cells == nullptr) return;
  cells->clearItems();
  cells->setItemCount(static_cast<int32_t>(entries_.size()));
  static const int32_t kUseIconRect[4] = {-1, -1, -1, -1};
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::string texture;
    int32_t rect[4] = {0, 0, 0, 0};
    client::hud::actionBarWorld().iconPicture(entries_[i].icon, texture, rect);
    // The cell number equals the entry's index, so a slot reported by a click or tooltip can index
    // entries_ directly.
    cells->setItem(texture.c_str(), rect, 0, false, static_cast<int32_t>(i), kUseIconRect, 0);
  }
}

void CDlgFace::doFace(uint8_t index) {
  if (index >= entries_.size()) {
    emote_services::ShowHint("STRING_ERROR_FACE");
    return;
  }
  // Ends silently while an action is timed; the state test after it shows a hint instead.
  if (emote_services::UserActionTimed()) return;
  if (emote_services::UserForbidsActions()) {
    emote_services::ShowHint("CURRENT_STATE_CANNT_USE_ACTION");
    return;
  }
  const ActionIcon& entry = entries_[index];
  // One of the two bytes carries the entry's number and the other 0xFF: an action entry with
  // number 5 sends face 0xFF and action 5, a face entry the reverse.
  const uint8_t face = entry.isAction() ? emote_wire::kNoFace : entry.action;
  const uint8_t action = entry.isAction() ? entry.action : emote_wire::kNoFace;
  emote_services::Send(emote_wire::EncodeFaceRequest(face, action));
  // The request is already sent; a sound still playing from an earlier entry only keeps a new one
  // from starting over it.
  if (entry.sound != 0 && !emote_services::SoundPlaying(soundTag_))
    soundTag_ = emote_services::PlayUserSound(entry.sound);
}

void CDlgFace::doFaceByCommand(const char* word) {
  // An empty word must not get through, as it would match an entry whose prompt is empty.
  if (word == nullptr || *word == '\0') return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Either word must match exactly, including upper and lower case. When two entries share a
    // word, the first one wins.
    if (entries_[i].word == word || entries_[i].word2 == word) {
      doFace(static_cast<uint8_t>(i));
      return;
    }
  }
  emote_services::ShowHint("STRING_ERROR_FACE");
}

bool CDlgFace::getDragInfo(orvix::engine::Widget* widget, int32_t index,
                           client::hud::ActionBarInfo& drag) const {
  if (widget == nullptr || widget != grid_.get()) return false;
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return false;
  drag._cType = client::hud::kBarAction;
  // Holds the entry's index, not its action number.
  drag._wSkillId = static_cast<uint16_t>(index);
  drag._nRefPos = index;
  return true;
}

int32_t CDlgFace::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  if (event->widget.get() == nullptr || event->widget.get() != grid_.get()) return 0;
  const auto slot = static_cast<int32_t>(event->data1);
  // The range test comes before the cast, which would turn slot 256 into 0 and perform the wrong
  // entry. The click counts as handled either way.
  if (slot >= 0 && slot <= UINT8_MAX) doFace(static_cast<uint8_t>(slot));
  return 2;
}

bool CDlgFace::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  // The base dialog may supply the tooltip itself; then nothing is added here.
  if (orvix::engine::CDlgBase::OnPrompt(control, content)) return true;
  if (content == nullptr || control == nullptr || control != grid_.get()) return false;
  const int32_t slot = promptData1();
  if (slot < 0 || static_cast<size_t>(slot) >= entries_.size()) return false;
  if (orvix::engine::GUI_cell_data* item = grid()->getItemAt(slot))
    item->getScreenRect(content->rect);
  const ActionIcon& entry = entries_[static_cast<size_t>(slot)];
  content->addString(
      emote_services::FormatText(entry.isAction() ? "STRING_ACTION" : "STRING_FACE", entry.word)
          .c_str());
  return true;
}

int32_t CDlgFace::onA2CFaceAction(const uint8_t* message, uint32_t length) {
  emote_wire::FaceAction played;
  if (!emote_wire::DecodeFaceAction(message, length, played)) return 1;
  client::characters::CClientCharBase* character = emote_services::Player(played.player);
  // A player who cannot be found is no error: the message was read, so the answer is still 0.
  if (character == nullptr) return 0;
  // Negative means none, and 0 is a real value. The two tests are independent, so one message can
  // set both an action and a face.
  if (played.action >= 0) character->setAction(played.action, 1);
  if (played.face >= 0) character->setModelVariant(played.face);
  return 0;
}

}  // namespace client::dialogs
