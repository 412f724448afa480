#pragma once
// The clicks on links in interface texts: the chat link kind (12) is the
// link manager's, every other kind the script table "LINK"'s; and the
// scripts' texts of the quest log's move-to links. Main thread only.
#include <cstdint>

namespace orvix::engine {
struct GUIEvent;
}

namespace client::dialogs {

class LinkManager {
 public:
  // True when something handled the click on the link with the parameter.
  static bool processLinkText(const char* para, const orvix::engine::GUIEvent& event,
                              bool ctrlDown);
  // The built-in kinds only.
  static bool processLinkTextC(const char* para, const orvix::engine::GUIEvent& event,
                               bool ctrlDown);
  // The scripts' text, valid until the same getter runs again; null for
  // none.
  static const char* getMoveToItemLinkText(int32_t id);
  static const char* getMoveToMobLinkText(int32_t id);
};

}  // namespace client::dialogs
