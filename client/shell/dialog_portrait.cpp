// The dialogs' portrait over the 3D portrait: attached at making, its
// viewport, the shown character and the turn handed on.
#include "client/shell/dialog_portrait.h"

#include "client/shell/portrait_3d.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"

namespace client::shell {

namespace {

class DialogPortrait : public cvgame::CharPortraitView {
 public:
  explicit DialogPortrait(orvix::engine::Widget& control) { portrait_.SetParentNode(&control); }
  void setSize(int32_t x, int32_t y, int32_t width, int32_t height) override {
    portrait_.SetSize(x, y, width, height);
  }
  void showCharacter(client::characters::CClientCharBase* character) override {
    portrait_.showCharacter(character);
  }
  void turn(float radians) override { portrait_.turn(radians); }

 private:
  CPortrait3d portrait_;
};

}  // namespace

std::unique_ptr<cvgame::CharPortraitView> MakeDialogPortrait(orvix::engine::Widget* control) {
  if (control == nullptr ||
      dynamic_cast<orvix::engine::NodeContainerV*>(control->getNode()) == nullptr)
    return nullptr;
  return std::make_unique<DialogPortrait>(*control);
}

}  // namespace client::shell
