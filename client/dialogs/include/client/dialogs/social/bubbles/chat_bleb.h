#pragma once
// Speech bubbles over the speakers' heads: one bubble dialog per speaking
// character, kept in six maps by speaker category and id, placed every
// frame over the character's projected head point and taken back into a
// free list when it is three seconds old or its speaker is gone. Bubbles
// are pooled: one is never destroyed while the game runs, so chat does not
// load layouts again and again. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "orvix/engine/gui/dialog.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/bx_mpid.h"

namespace client::characters {
class CClientCharBase;
}

namespace client::dialogs {

// What the bubbles reach outside themselves. Each empty function falls
// back to the running client; tests install their own.
struct SpeechBubbleServices {
  // The character a bubble of the category follows, found by its key
  // (0 a player, 1 an NPC, 2 a player's shown pet, 5 a player's weapon
  // model; 3 and 4 none); null when it is gone.
  std::function<client::characters::CClientCharBase*(int32_t category,
                                                     const orvix::kernel::bxMPID& key)>
      speaker;
  // The view's width and height (the render window's client size).
  std::function<std::pair<int32_t, int32_t>()> viewSize;
};
void SetSpeechBubbleServices(SpeechBubbleServices services);
const SpeechBubbleServices& InstalledSpeechBubbleServices();

// One bubble: the frame, the text log and the pointer below it.
class DlgChatBleb : public orvix::engine::CDlgBase {
 public:
  static constexpr const char* kLayout = "chat_bleb.xml";
  static constexpr int32_t kMinFrameWidth = 41;
  static constexpr int32_t kPointerWidth = 29;
  static constexpr int32_t kPointerHeight = 23;

  DlgChatBleb();
  ~DlgChatBleb() override;
  // Loads the layout, always shown, as one of many instances.
  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;

  // Sets and lays out the text, then sizes the frame, text and pointer.
  void setText(const char* text);
  // Hidden behind the camera (depth above 1.0) or outside the view;
  // otherwise shown with its window moved over the head point.
  void updatePosition(const client::characters::CClientCharBase& speaker);

  float age = 0.0f;
  int32_t frameWidth() const { return frameWidth_; }
  int32_t textWidth() const { return textWidth_; }
  int32_t textHeight() const { return textHeight_; }
  orvix::engine::Widget* frame() const { return frame_.get(); }
  orvix::engine::Widget* text() const { return text_.get(); }
  orvix::engine::Widget* pointer() const { return pointer_.get(); }

 private:
  orvix::utils::AutoRef<orvix::engine::Widget> frame_;
  orvix::utils::AutoRef<orvix::engine::Widget> text_;
  orvix::utils::AutoRef<orvix::engine::Widget> pointer_;
  int32_t frameWidth_ = kMinFrameWidth;
  int32_t textWidth_ = kMinFrameWidth - 10;
  int32_t textHeight_ = 0;
};

class ChatBleb {
 public:
  static constexpr int32_t kCategories = 6;
  static constexpr float kLifetime = 3.0f;

  ChatBleb();
  virtual ~ChatBleb();
  ChatBleb(const ChatBleb&) = delete;
  ChatBleb& operator=(const ChatBleb&) = delete;

  // The speaker's category and key by its character kind; extraKey is the
  // key of a kind-5 speaker (its second word 0).
  static int32_t categoryOf(int32_t kind);
  static orvix::kernel::bxMPID keyOf(const client::characters::CClientCharBase& speaker,
                                     uint32_t extraKey);

  // Shows the text over the character, in its own bubble or a pooled one.
  void show(const char* text, const client::characters::CClientCharBase& speaker,
            uint32_t extraKey);
  // Ages the bubbles, removes the old and the orphaned, places the others.
  void update(float seconds);
  // Every bubble back into the free list.
  void clear();

  // ---- for tests and benchmarks ----
  const DlgChatBleb* bubble(int32_t category, const orvix::kernel::bxMPID& key) const;
  size_t shownCount() const;
  size_t freeCount() const { return free_.size(); }
  size_t createdCount() const { return created_.size(); }

 private:
  using BubbleMap = std::map<orvix::kernel::bxMPID, DlgChatBleb*>;
  void release(DlgChatBleb* bubble);
  DlgChatBleb* take();

  BubbleMap maps_[kCategories];
  std::deque<DlgChatBleb*> free_;
  std::vector<std::unique_ptr<DlgChatBleb>> created_;
};

}  // namespace client::dialogs
