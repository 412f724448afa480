// CosplayIDMgr: the stack of cosplay looks worn and the count of requests
// of each.
#include "client/characters/cosplay_id_mgr.h"

#include "orvix/kernel/logger.h"

namespace client::characters {

void CosplayIDMgr::pushLookID(int32_t lookId) { _stackLookID.push_back(lookId); }

void CosplayIDMgr::addLookID(int32_t lookId) { ++_LookIDCountMap[lookId]; }

bool CosplayIDMgr::removeLookID(int32_t lookId) {
  // A look never asked for is not inserted: its count would start below 1.
  const auto found = _LookIDCountMap.find(lookId);
  if (found == _LookIDCountMap.end()) {
    orvix::kernel::LogError(
        "[CosplayIDMgr::removeLookID] <C> <qorwen> nLookID<%d> not found in "
        "_LookIDCountMap.\r\n",
        lookId);
    return isTopLook(lookId);
  }
  if (--found->second > 0) return false;
  _LookIDCountMap.erase(found);
  return isTopLook(lookId);
}

bool CosplayIDMgr::isTopLook(int32_t lookId) const {
  return !_stackLookID.empty() && _stackLookID.back() == lookId;
}

int32_t CosplayIDMgr::checkLookCanUsed() {
  // Every pass takes one id off the stack, so the walk ends with it.
  while (!_stackLookID.empty()) {
    const int32_t lookId = _stackLookID.back();
    _stackLookID.pop_back();
    const auto found = _LookIDCountMap.find(lookId);
    if (found == _LookIDCountMap.end()) continue;
    if (found->second > 0) return lookId;
    orvix::kernel::LogError(
        "[CosplayIDMgr::checkLookCanUsed] <C> <qorwen> nLookID's count is less than zero, but "
        "not erase from _LookIDCountMap. need check the reason.\r\n");
    _LookIDCountMap.erase(found);
  }
  return 0;
}

void CosplayIDMgr::clear() {
  _stackLookID.clear();
  _LookIDCountMap.clear();
}

}  // namespace client::characters
