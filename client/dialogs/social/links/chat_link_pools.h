#pragma once
// The link manager's two payload pools, grown 64 at a time, without a lock
// (main thread only).
#include "client/dialogs/social/chat_link_data.h"
#include "client/dialogs/social/chat_link_manager.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/memory_pool.h"

namespace client::dialogs {

struct ChatLinkManager::Pools {
  orvix::kernel::CMemoryPool<ItemChatLinkData, 1, 64, orvix::kernel::LockNull> items;
  orvix::kernel::CMemoryPool<PetChatLinkData, 1, 64, orvix::kernel::LockNull> pets;
};

}  // namespace client::dialogs
