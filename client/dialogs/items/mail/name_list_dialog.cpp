// The friend list pop-up of the writing dialog: its list's line size and
// scroll bar, its place below the receiver field, and the name picked.
#include <string>

#include "client/dialogs/items/dlg_mail_send.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs {

namespace {

// Shows a list at the place its caller names and turns a click on one of its lines into the
// receiver name of the writing dialog. Binding must find the list first, because clicks are
// matched against it.
constexpr int32_t kLineHeight = 16;

}  // namespace

CDlgListboxName::~CDlgListboxName() = default;

bool CDlgListboxName::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgListboxName::onInitDlg() {
  list_ = dynamic_cast<orvix::engine::GUI_listbox*>(findCtrl("equip.listboxNameWnd.title"));
  if (!list_) return;
  list_->setItemSize(list_->getWidth() - 2, kLineHeight);
  list_->showScrollBar(true);
  if (orvix::engine::Widget* bar = list_->getScrollBar()) {
    // The bar sits flush with the list's right edge: a list at x 10 that is 100 wide puts it at x
    // 110.
    const int32_t rect[4] = {list_->getX() + list_->getWidth(), list_->getY(), bar->getWidth(),
                             bar->getHeight()};
    bar->setRect(rect);
  }
}

void CDlgListboxName::popupAt(int32_t x, int32_t y) {
  SetPosition(x, y);
  Show(true, true);
}

int32_t CDlgListboxName::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick || !list_ ||
      event->widget.get() != list_.get())
    return 0;
  Show(false, true);
  const auto line = static_cast<int32_t>(event->data1);
  if (line >= 0 && line < list_->getItemCount()) {
    const char* name = list_->getItemText(line);
    if (CDlgMailSend* writer = CDlgMailSend::existing())
      writer->setReceiverName(name != nullptr ? name : "");
  }
  return 2;
}

}  // namespace client::dialogs
