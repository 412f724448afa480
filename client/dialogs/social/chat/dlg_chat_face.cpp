// The emoticon panel: its grid of faces, the clicks that append a face's
// code and the zoomed tooltip.
#include "client/dialogs/social/dlg_chat_face.h"

#include "client/data/icon_res.h"
#include "client/dialogs/social/dlg_chat.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/manager.h"

namespace client::dialogs {

namespace {

// Fills a grid with the faces read from the face file and turns a click on one into its code,
// typed into the edit box that the panel currently serves. loadFaces builds a map from code to
// face and a list from grid slot to code; clicks and tooltips both go from slot to face through
// faceOfSlot. showFor names the box to serve, Show falls back on the chat input when none is
// named, and hiding forgets the box.
constexpr int32_t kHandled = 2;

// The code typed at the end of the box's text: the caret goes there first
// (for the chat input the link manager learns of the move), and the insert
// raises the box's change notice as typing does, so the chat input's links
// keep their places.
void appendCode(orvix::engine::GUI_edit* edit, const std::string& code) {
  constexpr int32_t kPastTheEnd = 1 << 20;
  edit->setCursor(static_cast<int32_t>(edit->lines().size()) - 1, kPastTheEnd, false);
  const CDlgChat* chat = CDlgChat::existing();
  // Only the chat input's box has links to keep in step. For another box, or with no chat dialog
  // made yet, the link manager is left out.
  if (chat != nullptr && chat->editBox() == edit)
    ChatLinkManager::instance().onEditCaretMoved(edit);
  edit->insertTextMB(code.c_str());
}

}  // namespace

CDlgChatFace::CDlgChatFace() = default;
CDlgChatFace::~CDlgChatFace() = default;

void CDlgChatFace::hide() {
  if (CDlgChatFace* panel = existing()) panel->Show(false, false);
}

// Null when no box is set or when the widget kept is not an edit box, so callers test the result
// before typing.
orvix::engine::GUI_edit* CDlgChatFace::target() const {
  return dynamic_cast<orvix::engine::GUI_edit*>(target_.get());
}

void CDlgChatFace::showFor(orvix::engine::GUI_edit* edit, bool show) {
  // Set before Show, which looks for the chat input only while target_ is empty. With show false
  // the box set here is dropped again at once.
  target_ = edit;
  Show(show, false);
}

bool CDlgChatFace::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgChatFace::onInitDlg() {
  grid_ = findCtrl("chatface.cell.icon");
  if (auto* grid = dynamic_cast<orvix::engine::GUI_cell*>(grid_.get())) grid->setCanDrag(false);
  zoom_ = findCtrl("chatface.label.roomin");
  if (zoom_) zoom_->setVisible(false);
  loadFaces();
}

// The slot is the list's length before the push, so the first face gets slot 0, the next slot 1. A
// code read twice takes two slots, but the map keeps the later record for both. Without a grid the
// map, the list and the engine's face table are still filled.
void CDlgChatFace::loadFaces() {
  auto* grid = dynamic_cast<orvix::engine::GUI_cell*>(grid_.get());
  for (const FaceInfo& face : ReadFaceFile()) {
    faces_[face.code] = face;
    const auto slot = static_cast<int32_t>(faceList_.size());
    faceList_.push_back(face.code);
    if (grid != nullptr) {
      const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(face.iconId);
      const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
      const int32_t noImage[4] = {-1, -1, -1, -1};
      // The grid grows one cell at a time, so the slot exists before its icon is set.
      if (grid->getItemCount() <= slot) grid->setItemCount(slot + 1);
      grid->setItem(icon.file.c_str(), iconRect, 0, false, slot, noImage, 0);
    }
    orvix::engine::FaceTable::instance().addFace(face.code.c_str(), face.file.c_str(), face.uv[0],
                                                 face.uv[1], face.uv[2], face.uv[3], face.width,
                                                 face.height);
  }
}

// Null outside the loaded faces: with three faces, slots 0 to 2 answer and both -1 and 3 give
// null. The sign is tested before the cast to size_t, which would turn -1 into a huge index.
const FaceInfo* CDlgChatFace::faceOfSlot(int32_t slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= faceList_.size()) return nullptr;
  const auto face = faces_.find(faceList_[static_cast<size_t>(slot)]);
  return face != faces_.end() ? &face->second : nullptr;
}

int32_t CDlgChatFace::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  if (widget == nullptr) return 0;
  if (widget == grid_.get()) {
    const FaceInfo* face = faceOfSlot(static_cast<int32_t>(event->data1));
    orvix::engine::GUI_edit* edit = target();
    // A click on a cell without a face, or with no box to type into, is left unhandled.
    if (face == nullptr || edit == nullptr) return 0;
    // Codes are kept without the #, so a face with the code 12 is typed as #12.
    appendCode(edit, "#" + face->code);
    // The click was on the grid; the focus goes to the box so that the player can go on typing
    // after the face.
    orvix::engine::DialogGuiRoot().setFocus(edit);
    return kHandled;
  }
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, false);
    return kHandled;
  }
  return 0;
}

void CDlgChatFace::Show(bool show, bool withSound) {
  if (show && !target_) {
    if (CDlgChat* chat = CDlgChat::existing()) target_ = chat->editBox();
  }
  // Forgetting the box on hiding makes the next plain Show start again from the chat input, not
  // from the box last served.
  if (!show) target_.reset();
  orvix::engine::CDlgBase::Show(show, withSound);
}

bool CDlgChatFace::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  // The base class goes first; the face tooltip is built only when it has none of its own for the
  // control.
  if (orvix::engine::CDlgBase::OnPrompt(control, content)) return true;
  if (content == nullptr || control == nullptr || control != grid_.get()) return false;
  const int32_t slot = promptData1();
  const FaceInfo* face = faceOfSlot(slot);
  if (face == nullptr) return false;
  if (auto* grid = dynamic_cast<orvix::engine::GUI_cell*>(grid_.get()))
    if (orvix::engine::GUI_cell_data* item = grid->getItemAt(slot))
      item->getScreenRect(content->rect);
  content->addString(("#" + face->code).c_str());
  if (zoom_) {
    zoom_->setImageFile(face->file.c_str());
    zoom_->setImageUV(face->uv.data());
    zoom_->setVisible(true);
  }
  return true;
}

}  // namespace client::dialogs
