// The bubbles: the bubble dialog's layout, text and placement, and the
// pool of bubbles by speaker category and key.
#include "client/dialogs/social/bubbles/chat_bleb.h"

#include <cmath>

#include "client/characters/client_char_base.h"
#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/nodes/editlog_node.h"

namespace client::dialogs {

using client::characters::CClientCharBase;
using orvix::kernel::bxMPID;

namespace {

// The text area the layout starts from: 290 wide, so longer lines wrap.
constexpr int32_t kTextArea[4] = {5, 5, 290, 100};
// Both sides together: the text starts 5 in from the frame's corner, which leaves 5 on the far
// side.
constexpr int32_t kMargin = 10;
constexpr float kBehindCamera = 1.0f;

void setRect(orvix::engine::Widget* widget, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (widget == nullptr) return;
  const int32_t rect[4] = {x, y, w, h};
  widget->setRect(rect);
}

}  // namespace

DlgChatBleb::DlgChatBleb() = default;
DlgChatBleb::~DlgChatBleb() = default;

bool DlgChatBleb::OnCreate(bool show, bool topMost) {
  setMultiInstance(true);
  setAlwaysShow(true);
  return Create(client::hud::FamilyLayoutPath(kLayout).c_str(), show, topMost);
}

void DlgChatBleb::onInitDlg() {
  frame_ = orvix::utils::AutoRef<orvix::engine::Widget>(findCtrl("chat_bleb.window.window"));
  text_ = orvix::utils::AutoRef<orvix::engine::Widget>(findCtrl("char_bleb.editlog.msg"));
  pointer_ = orvix::utils::AutoRef<orvix::engine::Widget>(findCtrl("chat_bleb.window.tail"));
}

// Lays the text out, then fits the frame around it. A text of 200 by 32 gives a frame of 210 by
// 42, if that is not below the minimum width, and a pointer starting at y 39, which overlaps the
// frame's last 3 rows.
void DlgChatBleb::setText(const char* text) {
  int32_t width = 0;
  int32_t height = 0;
  if (auto* log = dynamic_cast<orvix::engine::GUI_editlog*>(text_.get())) {
    // A reused bubble still has the narrow area of its last text; without this reset the new text
    // would wrap at that width.
    log->setRect(kTextArea);
    log->clear();
    log->addLine(text != nullptr ? text : "", true);
    if (auto* node = dynamic_cast<orvix::engine::GUIVNode_editlog*>(log->getNode())) {
      node->layoutLines();
      width = node->linesWidth();
      height = node->linesHeight();
    }
  }
  frameWidth_ = width + kMargin;
  if (frameWidth_ < kMinFrameWidth) {
    frameWidth_ = kMinFrameWidth;
    width = kMinFrameWidth - kMargin;
  }
  textWidth_ = width;
  textHeight_ = height;
  setRect(frame_.get(), 0, 0, frameWidth_, height + kMargin);
  setRect(text_.get(), 5, 5, width, height);
  setRect(pointer_.get(), (frameWidth_ - kPointerWidth) / 2, height + 7, kPointerWidth,
          kPointerHeight);
}

// Visibility is decided anew on each call, so a bubble hidden off screen comes back once its
// speaker returns to view.
void DlgChatBleb::updatePosition(const CClientCharBase& speaker) {
  if (speaker._fScreenZ > kBehindCamera) {
    if (isShow()) Show(false, false);
    return;
  }
  if (!isShow()) Show(true, false);
  const int32_t frameHeight = textHeight_ + kMargin;
  // Centred over the head: at head x 400 a frame 210 wide starts at 295.
  const int32_t left = speaker._nHeadScreenX - frameWidth_ / 2;
  const int32_t top = speaker._nHeadScreenY - frameHeight - kPointerHeight;
  const auto [viewWidth, viewHeight] = InstalledSpeechBubbleServices().viewSize();
  // A bubble that is partly inside the view stays shown; it is hidden only when wholly past an
  // edge.
  if (left <= viewWidth && top <= viewHeight && left + frameWidth_ >= 0 && top + frameHeight >= 0) {
    if (orvix::engine::GUI_window* window = getWindow()) window->setPosition(left, top);
  } else {
    Show(false, false);
  }
}

ChatBleb::ChatBleb() = default;
ChatBleb::~ChatBleb() = default;

// The result indexes maps_ and is also the category given to the speaker service, so both must
// agree with it. As 5 can be returned, maps_ needs at least six entries.
int32_t ChatBleb::categoryOf(int32_t kind) {
  switch (kind) {
    case 2: return 2;
    case 3: return 1;
    case 5: return 4;
    case 6: return 5;
    default: return 0;
  }
}

// Speakers of kind 5 are told apart by extraKey alone, so two of them with the same extraKey share
// one bubble.
bxMPID ChatBleb::keyOf(const CClientCharBase& speaker, uint32_t extraKey) {
  if (speaker.GetCharType() == 5) {
    bxMPID key;
    key.key = extraKey;
    key.index = 0;
    return key;
  }
  return speaker.getMPID();
}

// created_ owns the bubbles; free_ and the maps hold plain pointers to them, so nothing may leave
// created_ while the pool is in use.
DlgChatBleb* ChatBleb::take() {
  if (!free_.empty()) {
    DlgChatBleb* bubble = free_.back();
    free_.pop_back();
    return bubble;
  }
  auto made = std::make_unique<DlgChatBleb>();
  made->OnCreate(false, false);
  created_.push_back(std::move(made));
  return created_.back().get();
}

// A speaker who already has a bubble keeps it: the text is replaced and its age starts again at 0.
void ChatBleb::show(const char* text, const CClientCharBase& speaker, uint32_t extraKey) {
  BubbleMap& map = maps_[categoryOf(speaker.GetCharType())];
  const bxMPID key = keyOf(speaker, extraKey);
  auto found = map.find(key);
  if (found == map.end()) found = map.emplace(key, take()).first;
  DlgChatBleb* bubble = found->second;
  bubble->age = 0.0f;
  bubble->setText(text);
  bubble->updatePosition(speaker);
}

// Leaves the map entry to the caller, who must erase it; otherwise the same bubble could be handed
// to a second speaker.
void ChatBleb::release(DlgChatBleb* bubble) {
  free_.push_back(bubble);
  bubble->Show(false, false);
}

void ChatBleb::update(float seconds) {
  const SpeechBubbleServices& services = InstalledSpeechBubbleServices();
  for (int32_t category = 0; category < kCategories; ++category) {
    BubbleMap& map = maps_[category];
    for (auto it = map.begin(); it != map.end();) {
      DlgChatBleb* bubble = it->second;
      bubble->age += seconds;
      // A bubble past its lifetime is treated like one whose speaker is gone, without looking the
      // speaker up.
      const CClientCharBase* speaker =
          bubble->age >= kLifetime ? nullptr : services.speaker(category, it->first);
      if (speaker == nullptr) {
        release(bubble);
        // erase() gives the next entry, so the loop must not advance again.
        it = map.erase(it);
        continue;
      }
      bubble->updatePosition(*speaker);
      ++it;
    }
  }
}

void ChatBleb::clear() {
  for (BubbleMap& map : maps_) {
    for (auto& [key, bubble] : map) release(bubble);
    map.clear();
  }
}

const DlgChatBleb* ChatBleb::bubble(int32_t category, const bxMPID& key) const {
  if (category < 0 || category >= kCategories) return nullptr;
  const auto found = maps_[category].find(key);
  return found != maps_[category].end() ? found->second : nullptr;
}

// Bubbles hidden off screen remain in the maps but are not counted.
size_t ChatBleb::shownCount() const {
  size_t shown = 0;
  for (const BubbleMap& map : maps_)
    for (const auto& [key, bubble] : map)
      if (bubble->isShow()) ++shown;
  return shown;
}

}  // namespace client::dialogs
