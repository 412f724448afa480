// The link texts (placeholder bodies until they are built).
#include "client/dialogs/social/link_manager.h"

namespace client::dialogs {

bool LinkManager::processLinkText(const char*, const orvix::engine::GUIEvent&, bool) {
  return false;
}
bool LinkManager::processLinkTextC(const char*, const orvix::engine::GUIEvent&, bool) {
  return false;
}
const char* LinkManager::getMoveToItemLinkText(int32_t) { return nullptr; }
const char* LinkManager::getMoveToMobLinkText(int32_t) { return nullptr; }

}  // namespace client::dialogs
