#pragma once
// CDlgChatFace, the emoticon panel ("chatface.xml"): a grid of the faces
// of "face.xml" that opens from the chat input's emoticon button. A click
// on a face appends "#" and its code to the target edit box; the faces are
// registered with the rich-text log so lines with their codes show the
// images. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/single_dialog.h"
#include "client/dialogs/social/chat_faces.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_cell;
class GUI_edit;
class Widget;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine

namespace client::dialogs {

class CDlgChatFace : public SingleDialog<CDlgChatFace> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgChatFace";
  static constexpr std::string_view kLayout = "chatface.xml";

  CDlgChatFace();
  ~CDlgChatFace() override;

  // Hides the panel when it exists.
  static void hide();
  // The edit box becomes the target (replacing the old one); the panel
  // shown or hidden.
  void showFor(orvix::engine::GUI_edit* edit, bool show);

  bool OnCreate(bool show, bool topMost) override;
  // Binds the grid (no dragging) and the zoom label (hidden), then reads
  // the faces into the grid and the rich-text log's face table.
  void onInitDlg() override;
  // A click on a face slot, or on the close button; 2 when handled.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Shown without a target: the chat input's edit box; hidden: no target.
  void Show(bool show, bool withSound) override;
  // A face slot's tooltip: "#" and its code, the zoom label showing it.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  const std::vector<std::string>& faceList() const { return faceList_; }
  const std::map<std::string, FaceInfo>& faces() const { return faces_; }
  orvix::engine::GUI_edit* target() const;

 private:
  void loadFaces();
  // The face of the grid slot, null past the face list.
  const FaceInfo* faceOfSlot(int32_t slot) const;

  orvix::utils::AutoRef<orvix::engine::Widget> grid_;
  orvix::utils::AutoRef<orvix::engine::Widget> zoom_;
  orvix::utils::AutoRef<orvix::engine::Widget> target_;
  std::vector<std::string> faceList_;
  std::map<std::string, FaceInfo> faces_;
};

}  // namespace client::dialogs
