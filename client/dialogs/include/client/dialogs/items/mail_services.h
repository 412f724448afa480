#pragma once
// What the three mail dialogs reach outside the mailbox: the mini-map's
// new-mail hint, refreshed when a mail is read or an unread one goes, and
// the millisecond tick of the inbox's expiry timer. The running client
// fills them; empty ones answer neutrally (the hint writes one Info line
// the first time, the tick is 0, which the timers read as the current
// tick, the item flag is the version flag). Tests install their own. Main thread only.
#include <cstdint>
#include <functional>

namespace client::dialogs {

struct MailServices {
  std::function<void()> refreshMailHint;
  std::function<uint32_t()> tick;
  // Whether items, pets and money may travel by mail: the version flag
  // "VERFLAG_MAILITEM" unless set.
  std::function<bool()> mailItems;
};
void SetMailServices(MailServices services);

// The installed hint, or its one Info line.
void RefreshMailHint();
// The installed tick, or 0.
uint32_t MailTick();
bool MailItemsAllowed();

}  // namespace client::dialogs
