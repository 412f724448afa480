// The loudspeaker dialog, its request and the loudspeaker line's strip.
#include "client/hud/common/bugle_chat.h"

#include <utility>

#include "client/data/string_res.h"
#include "client/hud/common/dialog_controls.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

using orvix::engine::Widget;

namespace {

BugleServices& services() {
  static BugleServices s;
  return s;
}

// An unbound control is null and matches no click, not even one whose event carries no widget. The
// event itself must not be null.
bool clickOn(const orvix::engine::GUIEvent* event, const Widget* widget) {
  return widget != nullptr && event->widget.get() == widget;
}

}  // namespace

void SetBugleServices(BugleServices s) { services() = std::move(s); }

// Builds the request for one line. The limit applies to the text without its ending zero byte. On
// refusal out keeps its old content, otherwise it is replaced completely.
bool EncodeBugleRequest(uint32_t itemSlot, const std::string& text, std::vector<uint8_t>& out) {
  if (text.empty() || text.size() > kMostBugleBytes) {
    orvix::kernel::LogError(
        "[DlgBugleChat::sendBugle] a line of %u bytes is not sent: a loudspeaker line holds 1 to "
        "%u bytes.\r\n",
        static_cast<unsigned>(text.size()), static_cast<unsigned>(kMostBugleBytes));
    return false;
  }
  // The length byte counts the zero byte that ends the text.
  const size_t n = text.size() + 1;
  // For the text "hi" and slot 5 the bytes are the request id (low byte first), 5, 3, 'h', 'i', 0:
  // seven in all, which is the 4 + n reserved below.
  out.clear();
  out.reserve(4 + n);
  out.push_back(static_cast<uint8_t>(kBugleRequest & 0xFF));
  out.push_back(static_cast<uint8_t>(kBugleRequest >> 8));
  out.push_back(static_cast<uint8_t>(itemSlot & 0xFF));
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return true;
}

// ---- the loudspeaker dialog ----

DlgBugleChat::DlgBugleChat() = default;
DlgBugleChat::~DlgBugleChat() = default;

void DlgBugleChat::onInitDlg() {
  BindControl(*this, face_, "bugle_chat.button.face");
  BindControl(*this, ok_, "bugle_chat.button.OK");
  BindControl(*this, cancel_, "bugle_chat.button.cancel");
  BindControl(*this, input_, "bugle_chat.edit.input");
  // A limit of 0 or one above kMostBugleBytes becomes kMostBugleBytes, while a smaller positive
  // limit from the layout stays. This keeps the box in step with what EncodeBugleRequest accepts.
  if (input_ &&
      (input_->getMaxBytes() == 0 || input_->getMaxBytes() > static_cast<int32_t>(kMostBugleBytes)))
    input_->setMaxBytes(static_cast<int32_t>(kMostBugleBytes));
}

void DlgBugleChat::open() {
  Show(true, true);
  orvix::engine::GUIManager::instance().setFocus(input_.get());
}

// The slot is stored in the dialog and read only when OK is pressed, so it has to be set before
// the player can send. Calling open() alone keeps the slot of the previous item.
void DlgBugleChat::openForItem(uint32_t slot) {
  DlgBugleChat* dialog = Instance();
  dialog->setItemSlot(slot);
  dialog->open();
}

// True means the line was accepted and encoded. It is also true when no send service is set, so it
// does not confirm delivery.
bool DlgBugleChat::sendBugle(const std::string& text) {
  std::vector<uint8_t> bytes;
  if (!EncodeBugleRequest(itemSlot_, text, bytes)) return false;
  if (services().send) services().send(bytes);
  return true;
}

// Runs only after sendBugle accepted the line, since it empties the box. The focus is taken off
// the input before the dialog hides.
void DlgBugleChat::afterSend() {
  if (input_) input_->setCaption("");
  orvix::engine::GUIManager::instance().setFocus(nullptr);
  if (services().hideFaces) services().hideFaces();
  Show(false, true);
}

// Returns 2 only for OK on an empty line. The other clicks, and events that are not clicks, give
// 0.
int32_t DlgBugleChat::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  if (clickOn(event, face_.get())) {
    if (services().openFaces) services().openFaces(input_.get());
    return 0;
  }
  if (clickOn(event, ok_.get())) {
    std::string text;
    if (input_) {
      input_->prepareCaption();
      text = input_->getCaption();
    }
    // Checked ahead of sendBugle so that the player gets a chat line. The encoder would refuse the
    // empty text with nothing but a log entry.
    if (text.empty()) {
      if (services().addSystemLine)
        services().addSystemLine(cvdata::StringRes::instance().getString("INPUT_EMPTY"));
      return 2;
    }
    // A refused line stays in the box for the player to shorten.
    if (sendBugle(text)) afterSend();
    return 0;
  }
  if (clickOn(event, cancel_.get())) hide();
  return 0;
}

// ---- the loudspeaker line ----

DlgBugleChatLog::DlgBugleChatLog() = default;
DlgBugleChatLog::~DlgBugleChatLog() = default;

void DlgBugleChatLog::onInitDlg() {
  BindControl(*this, view_, "bugle_chatlog.edit.chatlog");
  if (view_) view_->showScrollBar(false);
}

// The age restarts with each line, so a new one gets its full time even if it replaces an older
// one early. Clearing first keeps a single entry in the view.
void DlgBugleChatLog::showLine(const std::string& text) {
  age_ = 0.0f;
  if (!view_) return;
  view_->clear();
  view_->addLine(text.c_str(), true);
}

// Adds the elapsed seconds and clears the view once the sum exceeds kLineSeconds; an age exactly
// equal to it still shows the line. The count also runs while the view is empty, where clearing
// again changes nothing.
void DlgBugleChatLog::update(float seconds) {
  age_ += seconds;
  if (!(age_ > kLineSeconds)) return;
  age_ = 0.0f;
  if (view_) view_->clear();
}

// Leaves age_ alone, because showLine resets it for the next line.
void DlgBugleChatLog::clear() {
  if (view_) view_->clear();
}

size_t DlgBugleChatLog::shownLines() const { return view_ ? view_->lines().size() : 0; }

}  // namespace client::hud
