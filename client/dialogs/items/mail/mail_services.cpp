// The mail dialogs' services: the installed functions, else their neutral
// answers.
#include "client/dialogs/items/mail_services.h"

#include <utility>

#include "orvix/kernel/logger.h"
#include "zephrin/ver_flag.h"

namespace client::dialogs {

namespace {

// Holds one shared set of service functions, which SetMailServices replaces as a whole and the
// other calls look up each time, falling back when a function is not set.
MailServices& installed() {
  static MailServices services;
  return services;
}

}  // namespace

void SetMailServices(MailServices services) { installed() = std::move(services); }

void RefreshMailHint() {
  if (installed().refreshMailHint) {
    installed().refreshMailHint();
    return;
  }
  // The static flag limits the message to one log entry, however often the hint is refreshed.
  static bool noted = false;
  if (!noted)
    orvix::kernel::LogInfo("[CDlgMailInbox] the mini-map's mail hint is not there yet.\r\n");
  noted = true;
}

uint32_t MailTick() { return installed().tick ? installed().tick() : 0; }

bool MailItemsAllowed() {
  constexpr uint32_t kMailItemFlag = 2;
  // An installed function decides alone; the version flag counts when there is none.
  if (installed().mailItems) return installed().mailItems();
  return zephrin::CVerFlag::instance().IsFlagOn(kMailItemFlag);
}

}  // namespace client::dialogs
