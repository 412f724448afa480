// Loading the move-event file into the manager.
#include <tinyxml.h>

#include <string>

#include "common/vfs_read.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"
#include "zephrin/move_event.h"

namespace zephrin {

MoveEventConfigMgr& MoveEventConfigMgr::getInstance() {
  static MoveEventConfigMgr manager;
  manager.loadConfig();
  return manager;
}

bool MoveEventConfigMgr::loadConfig() {
  if (loaded_) return true;
  std::string text;
  if (!readVirtualFile(path_.c_str(), text)) {
    orvix::kernel::LogError("[MoveEventConfigMgr::loadConfig] load %s failed!\r\n", path_.c_str());
    return false;
  }
  readEvents(text.c_str());
  loaded_ = true;
  return true;
}

// An event is read once on its own to see that it is whole, then again into
// the entry of its npcid, so that a repeated npcid adds to the first.
void MoveEventConfigMgr::readEvents(const char* text) {
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the move events");
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) return;
  for (const TiXmlElement* element = root->FirstChildElement("event"); element != nullptr;
       element = element->NextSiblingElement("event")) {
    MoveEventConfig fresh;
    if (!fresh.init(*element)) {
      orvix::kernel::LogError("[MoveEventConfigMgr::loadConfig] event init failed! id: %d\r\n",
                              fresh.npcid);
      continue;
    }
    events_[fresh.npcid].init(*element);
  }
}

const MoveEventConfig* MoveEventConfigMgr::getMoveEventConfig(int32_t npcid) const {
  const auto found = events_.find(npcid);
  return found != events_.end() ? &found->second : nullptr;
}

}  // namespace zephrin
