// The link lines: the received links of one chat line, kept while the chat
// log stores a copy of the line or while the line is among the newest of
// its type, and released with their payloads after that.
#include "client/dialogs/social/chat_link_manager.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using orvix::kernel::LogError;

// Indices only count up, so an index still held for a released line cannot come to mean a newer
// one. The callers use -1 for no line.
int32_t ChatLinkManager::newLinkLine() {
  const int32_t index = ++lastLineIndex_;
  linkLines_[index] = LinkLine{};
  return index;
}

// The id returned here goes into the link's markup, and processLink finds the link by it after a
// click. From now on the payload is released together with the line.
int32_t ChatLinkManager::fileReceivedLink(int32_t lineIndex, const ChatLink& link) {
  const int32_t id = ++lastLinkId_;
  linkInfos_[id] = link;
  linkLines_[lineIndex].ids.push_back(id);
  return id;
}

// A referenced line stays whatever its age. Otherwise it goes once its age exceeds the maximum of
// its type: with a maximum of 2, age 2 is kept and age 3 is released.
bool ChatLinkManager::canReleaseLine(const LinkLine& line) const {
  if (line.refs > 0) return false;
  if (line.type < 2) return maxLines_[line.type] < line.age;
  LogError("[ChatLinkManager::canReleaseLine] invalid type<%u>\r\n", line.type);
  return 0 < line.age;
}

// Frees the payloads, the link infos and the line itself, so the iterator is no longer valid
// afterwards. An id without an info is reported and the rest are still freed.
void ChatLinkManager::releaseChatLogLink(std::map<int32_t, LinkLine>::iterator line) {
  for (const int32_t id : line->second.ids) {
    const auto found = linkInfos_.find(id);
    if (found == linkInfos_.end()) {
      LogError("[ChatLinkManager::releaseChatLogLink] Link info not found! id<%d>\r\n", id);
      continue;
    }
    releaseLinkData(found->second);
    linkInfos_.erase(found);
  }
  linkLines_.erase(line);
}

void ChatLinkManager::setMaxLinkLine(uint32_t type, int32_t count) {
  if (type > 1) {
    LogError("[ChatLinkManager::setMaxLinkLine] invalid type<%d>\r\n", type);
    return;
  }
  // Only stored: a lower maximum takes effect when lines are next aged or a reference is released.
  maxLines_[type] = count;
}

int32_t ChatLinkManager::maxLinkLine(uint32_t type) const { return type < 2 ? maxLines_[type] : 0; }

void ChatLinkManager::setLinkLineType(int32_t index, uint32_t type) {
  // A text without links has no line, so -1 is accepted silently.
  if (index == -1) return;
  if (type > 1) {
    LogError("[ChatLinkManager::setLinkLineType] invalid type<%d>\r\n", type);
    return;
  }
  const auto found = linkLines_.find(index);
  if (found == linkLines_.end()) {
    LogError("[ChatLinkManager::setLinkLineType] LinkLine not found! index<%d>\r\n", index);
    return;
  }
  found->second.type = type;
  // The line counts as the newest of its type from here on.
  found->second.age = 0;
}

// Ages the lines of one type and releases those that are due. Lines with references get the new
// age as well but stay until releaseLinkRef drops the last one.
void ChatLinkManager::ageLinkLines(uint32_t type, bool pastMaximum, const char* caller) {
  if (type > 1) {
    LogError("[ChatLinkManager::%s] invalid type<%d>\r\n", caller, type);
    return;
  }
  for (auto it = linkLines_.begin(); it != linkLines_.end();) {
    // Stepped on before any release, since erasing from a map invalidates only the erased
    // element's iterator.
    auto line = it++;
    if (line->second.type != type) continue;
    // One above the maximum is the lowest age canReleaseLine lets go: a maximum of 50 gives 51.
    line->second.age = pastMaximum ? maxLines_[type] + 1 : line->second.age + 1;
    if (canReleaseLine(line->second)) releaseChatLogLink(line);
  }
}

void ChatLinkManager::addLinkLine(uint32_t type) { ageLinkLines(type, false, "addLinkLine"); }

void ChatLinkManager::cleanLinkLine(uint32_t type) { ageLinkLines(type, true, "cleanLinkLine"); }

void ChatLinkManager::addLinkRef(int32_t index) {
  const auto found = linkLines_.find(index);
  if (found == linkLines_.end()) {
    LogError("[ChatLinkManager::addLinkRef] LinkLine not found! index<%d>\r\n", index);
    return;
  }
  ++found->second.refs;
}

void ChatLinkManager::releaseLinkRef(int32_t index) {
  const auto found = linkLines_.find(index);
  if (found == linkLines_.end()) {
    LogError("[ChatLinkManager::releaseLinkRef] LinkLine not found! index<%d>\r\n", index);
    return;
  }
  // A release without a reference is a caller's slip: the count stays.
  if (found->second.refs <= 0) {
    LogError("[ChatLinkManager::releaseLinkRef] no reference held! index<%d>\r\n", index);
    return;
  }
  --found->second.refs;
  // Dropping the last reference does not by itself free the line; one still within its type's
  // maximum stays until it ages out.
  if (canReleaseLine(found->second)) releaseChatLogLink(found);
}

}  // namespace client::dialogs
