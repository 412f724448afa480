// The wedding guest list: its controls, the guest records with their two
// sorted index arrays, the batches of message 524, the rows with their
// gift colours, the waits of the invite and renew buttons, showing and
// hiding.
#include "client/dialogs/social/wedding_guest_list.h"

#include <algorithm>
#include <cstring>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

// Holds the wedding's guests and shows them in two list boxes side by side, names and gifts.
// open() clears the records and sends the list request; the answer comes through handle() in
// batches, which addGuest() appends, and the last one is displayed by refreshList(). The records
// stay in arrival order, while two index arrays give the name and gift orders and are rebuilt only
// while sorted_ is false. Code that changes a record or the count must therefore clear sorted_
// before it calls refreshList(). The button waits are kept as clock ticks, and update() ends them.
constexpr const char* kButtonNames[CDlgWeddingGuest::kButtons] = {
    "weddingguest.button.name",       "weddingguest.button.gift",  "weddingguest.button.addfriend",
    "weddingguest.button.applyguild", "weddingguest.button.apply", "weddingguest.button.renew"};
constexpr int32_t kNameWidth = 110;
constexpr int32_t kGiftWidth = 60;
// Both lists use the same row height, so equal scroll positions show the same guests.
constexpr int32_t kRowHeight = 20;

template <typename Message>
bool read(const uint8_t* message, uint32_t length, Message& out) {
  // A null message fails before decode() is reached, and a negative result counts as failure.
  return message != nullptr && msg::decode(message, length, out) >= 0;
}

// Names as unsigned bytes within their field, as strcmp.
int compareNames(const msg::WeddingGuest& a, const msg::WeddingGuest& b) {
  return std::strncmp(a.name, b.name, msg::kWeddingNameBytes);
}

// The position after every record not above the given one, found by
// bisection over the first `count` entries of the index array.
template <typename Less>
uint16_t insertionPoint(const uint16_t* order, uint16_t count, uint16_t record, Less less) {
  // Example by gift alone, with gifts 1, 1, 3 in the order and a record of gift 1: at middle 1 the
  // record isn't less, so low becomes 2; at middle 2 it is less than 3, so high becomes 2 and the
  // record goes to position 2.
  uint16_t low = 0;
  uint16_t high = count;
  while (low < high) {
    const auto middle = static_cast<uint16_t>(low + (high - low) / 2);
    // An equal entry sends the search to the right, so records that compare equal keep their
    // arrival order.
    if (less(record, order[middle]))
      high = middle;
    else
      low = static_cast<uint16_t>(middle + 1);
  }
  return low;
}

}  // namespace

CDlgWeddingGuest::CDlgWeddingGuest() = default;
CDlgWeddingGuest::~CDlgWeddingGuest() = default;

bool CDlgWeddingGuest::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Keeps a control only if it exists with the expected type; otherwise its reference stays empty
// and the code that uses it skips it. The casts in nameList() and giftList() rely on this check.
void CDlgWeddingGuest::onInitDlg() {
  auto list = [this](const char* name, int32_t width) {
    orvix::utils::AutoRef<orvix::engine::Widget> widget(findCtrl(name));
    auto* box = dynamic_cast<orvix::engine::GUI_listbox*>(widget.get());
    if (box == nullptr) return orvix::utils::AutoRef<orvix::engine::Widget>();
    box->setItemSize(width, kRowHeight);
    // The row colours come from colorRow() and tell the gift kind, so the list itself must not
    // recolour a selected row.
    box->setAutoChangeSelColor(false);
    box->setSelect(0, false);
    return widget;
  };
  names_ = list("weddingguest.listbox.name", kNameWidth);
  gifts_ = list("weddingguest.listbox.gift", kGiftWidth);
  // The gift list's bar serves both lists: ProcessMsg() follows it and moves the names.
  if (orvix::engine::GUI_listbox* box = giftList()) box->showScrollBar(true);
  for (int32_t i = 0; i < kButtons; ++i) {
    // kButtonNames must keep the order of the Button values, because button() uses the value as
    // the index.
    orvix::utils::AutoRef<orvix::engine::Widget> widget(findCtrl(kButtonNames[i]));
    buttons_[static_cast<size_t>(i)] =
        dynamic_cast<orvix::engine::GUI_button*>(widget.get()) != nullptr ? widget : nullptr;
  }
}

orvix::engine::GUI_listbox* CDlgWeddingGuest::nameList() const {
  return static_cast<orvix::engine::GUI_listbox*>(names_.get());
}
orvix::engine::GUI_listbox* CDlgWeddingGuest::giftList() const {
  return static_cast<orvix::engine::GUI_listbox*>(gifts_.get());
}
orvix::engine::Widget* CDlgWeddingGuest::button(Button which) const {
  return buttons_[static_cast<size_t>(which)].get();
}

void CDlgWeddingGuest::Show(bool show, bool withSound) {
  // Hiding also ends the NPC contact, unless dialogReset() holds.
  if (!show) {
    const WeddingServices& services = InstalledWeddingServices();
    if (!services.dialogReset()) services.endContact();
  }
  orvix::engine::CDlgBase::Show(show, withSound);
}

void CDlgWeddingGuest::hideDialog() {
  if (CDlgWeddingGuest* dialog = existing()) dialog->Show(false, true);
}

// Empties the list for a new request. The index arrays are allocated together with guests_, so
// testing guests_ alone tells whether all three exist. The chosen sort order stays.
void CDlgWeddingGuest::resetList() {
  if (!guests_) {
    guests_ = std::make_unique<msg::WeddingGuest[]>(kMostGuests);
    byName_ = std::make_unique<uint16_t[]>(kMostGuests);
    byGift_ = std::make_unique<uint16_t[]>(kMostGuests);
  }
  std::fill_n(guests_.get(), kMostGuests, msg::WeddingGuest{});
  std::fill_n(byName_.get(), kMostGuests, uint16_t{0});
  std::fill_n(byGift_.get(), kMostGuests, uint16_t{0});
  guestCount_ = 0;
  // From now on open() with a limit only shows the list instead of asking for it again.
  listRequested_ = true;
  sorted_ = false;
}

void CDlgWeddingGuest::open(uint16_t guestLimit) {
  // A limit of 3,000 becomes 2,000, and one of 100 with 120 guests held becomes 120. If the list
  // was never requested, control goes on to the request below.
  if (guestLimit != 0) {
    // The arrays hold 2,000 guests, so no limit goes above that; nor below
    // the guests already held.
    maxGuests_ = std::max(std::min(guestLimit, kMostGuests), guestCount_);
    if (listRequested_) {
      Show(true, true);
      return;
    }
  }
  const WeddingServices& services = InstalledWeddingServices();
  const uint32_t now = services.tick();
  // Zero means that no wait is running. During a wait the held list is shown as it is, so repeated
  // clicks don't send a request each.
  if (renewReadyAt_ != 0 && renewReadyAt_ > now) {
    Show(true, true);
    return;
  }
  // Must come before the request: batches are appended, and old records would otherwise remain in
  // front of them.
  resetList();
  msg::Bytes request;
  msg::encode(msg::WeddingGuestListRequest{}, request);
  services.send(request.data(), static_cast<uint32_t>(request.size()));
  if (orvix::engine::Widget* renew = button(kRenew)) renew->setEnable(false);
  renewReadyAt_ = now + kWaitMs;
  renewWait_ = true;
  // Shows the window with empty lists until the last batch has come.
  refreshList();
}

int32_t CDlgWeddingGuest::handle(uint16_t id, const uint8_t* message, uint32_t length) {
  // An id other than the guest batch gives -1, as does a batch that can't be decoded.
  return id == msg::kWeddingGuests ? onAddGuest(message, length) : -1;
}

int32_t CDlgWeddingGuest::onAddGuest(const uint8_t* message, uint32_t length) {
  msg::WeddingGuests batch;
  if (!read(message, length, batch)) return -1;
  // A refused batch is only logged; the message still counts as handled, and a last batch still
  // displays what was stored before.
  addGuest(batch.guests);
  if (batch.last != 0) refreshList();
  return 0;
}

bool CDlgWeddingGuest::addGuest(const std::vector<msg::WeddingGuest>& batch) {
  const auto added = static_cast<uint16_t>(batch.size());
  // The sum is cut to 16 bits, so a wrapped one is below guestCount_ and is refused like an empty
  // batch: 1,990 held and 65,000 added give 1,454. A batch is stored whole or not at all.
  const auto count = static_cast<uint16_t>(guestCount_ + added);
  if (!guests_ || count <= guestCount_ || count > maxGuests_) {
    orvix::kernel::LogError(
        "[CDlgWeddingGuest::addGuest]: add guest's num error! now count: %d, Max: %d, add num: "
        "%d\r\n",
        guestCount_, maxGuests_, static_cast<int>(added));
    return false;
  }
  // open() keeps maxGuests_ within the allocated size, so the check above also bounds this copy.
  std::copy_n(batch.data(), added, guests_.get() + guestCount_);
  guestCount_ = count;
  // The index arrays don't cover the new records until sortGuests() has run.
  sorted_ = false;
  return true;
}

// Builds both orders by insertion: before each step the first entries of an index array, as many
// as the record's number, are sorted, and the record is put at its place among them. Old contents
// are overwritten, so nothing has to be cleared first. With 2,000 guests this moves at most about
// two million indexes per array.
void CDlgWeddingGuest::sortGuests() {
  if (!guests_) return;
  const msg::WeddingGuest* records = guests_.get();
  auto nameLess = [records](uint16_t a, uint16_t b) {
    return compareNames(records[a], records[b]) < 0;
  };
  // Guests with equal gifts are ordered by name.
  auto giftLess = [records](uint16_t a, uint16_t b) {
    if (records[a].gift != records[b].gift) return records[a].gift < records[b].gift;
    return compareNames(records[a], records[b]) < 0;
  };
  for (uint16_t record = 0; record < guestCount_; ++record) {
    const uint16_t atName = insertionPoint(byName_.get(), record, record, nameLess);
    // Opens a gap by shifting the later entries up one place; the ranges overlap, so the copy has
    // to run from the end.
    std::copy_backward(byName_.get() + atName, byName_.get() + record, byName_.get() + record + 1);
    byName_[atName] = record;
    const uint16_t atGift = insertionPoint(byGift_.get(), record, record, giftLess);
    std::copy_backward(byGift_.get() + atGift, byGift_.get() + record, byGift_.get() + record + 1);
    byGift_[atGift] = record;
  }
  sorted_ = true;
}

// The row must be below guestCount_. Descending orders read the ascending array from its end: with
// 5 guests, row 0 gives entry 4 and row 4 gives entry 0.
uint16_t CDlgWeddingGuest::recordOfRow(uint16_t row) const {
  const auto last = static_cast<uint16_t>(guestCount_ - 1 - row);
  switch (sortMode_) {
    case kNameUp: return byName_[row];
    case kNameDown: return byName_[last];
    case kGiftUp: return byGift_[row];
    case kGiftDown: return byGift_[last];
    // Any other mode shows the guests in arrival order.
    default: return row;
  }
}

void CDlgWeddingGuest::colorRow(int32_t row, uint8_t kind) {
  // A kind outside the table takes the colours of kind 0.
  const std::array<int32_t, 4>& colour = kGiftColours[kind < kGiftKinds ? kind : 0];
  for (orvix::engine::GUI_listbox* list : {nameList(), giftList()})
    if (list != nullptr) list->setItemColor(row, colour[0], colour[1], colour[2], colour[3]);
}

void CDlgWeddingGuest::refreshList() {
  for (orvix::engine::GUI_listbox* list : {nameList(), giftList()})
    if (list != nullptr) list->clearItems();
  // A gift kind above 3 counts as none, before the sort so that the gift
  // order holds for what the rows show.
  for (uint16_t i = 0; guests_ && i < guestCount_; ++i) {
    if (guests_[i].gift < kGiftKinds) continue;
    guests_[i].gift = 0;
    sorted_ = false;
  }
  // A change of the sort mode alone leaves sorted_ true, since both orders are ready.
  if (!sorted_) sortGuests();
  const WeddingServices& services = InstalledWeddingServices();
  // The texts are fetched once per refresh rather than once per row.
  std::array<std::string, kGiftKinds> giftTexts;
  for (uint8_t kind = 0; kind < kGiftKinds; ++kind)
    giftTexts[kind] = services.text(kGiftKeys[kind]);
  for (uint16_t row = 0; guests_ && row < guestCount_; ++row) {
    // After the loop above, gift is below kGiftKinds and so a valid index into giftTexts.
    const msg::WeddingGuest& guest = guests_[recordOfRow(row)];
    if (orvix::engine::GUI_listbox* list = nameList())
      list->addItem(msg::fieldText(guest.name, sizeof guest.name).c_str());
    if (orvix::engine::GUI_listbox* list = giftList()) list->addItem(giftTexts[guest.gift].c_str());
    colorRow(row, guest.gift);
  }
  update();
  // A refresh also opens the window if it was hidden.
  Show(true, true);
}

void CDlgWeddingGuest::setGuestGift(const std::string& name, uint8_t kind) {
  if (!guests_) return;
  for (uint16_t i = 0; i < guestCount_; ++i) {
    msg::WeddingGuest& guest = guests_[i];
    // Compares the text as the rows show it. The first guest of that name gets the gift, and an
    // unknown name changes nothing.
    if (msg::fieldText(guest.name, sizeof guest.name) != name) continue;
    guest.gift = kind;
    sorted_ = false;
    refreshList();
    return;
  }
}

void CDlgWeddingGuest::update() {
  const WeddingServices& services = InstalledWeddingServices();
  const uint32_t now = services.tick();
  // The wait ends only after the tick has passed: with 10,000 as the ready tick, a call at 10,000
  // leaves the buttons off and one at 10,001 ends the wait.
  if (inviteWait_ && inviteReadyAt_ < now) {
    inviteWait_ = false;
    inviteReadyAt_ = 0;
    // The button comes back if there is any friend, online or not; inviteMany() leaves out the
    // offline ones.
    if (orvix::engine::Widget* friends = button(kAddFriends))
      friends->setEnable(!services.friends().empty());
    if (orvix::engine::Widget* guild = button(kAddGuild))
      guild->setEnable(!services.guildMembers().empty());
  }
  if (renewWait_ && renewReadyAt_ < now) {
    // Clearing the flag makes the button change happen once per wait.
    renewWait_ = false;
    renewReadyAt_ = 0;
    if (orvix::engine::Widget* renew = button(kRenew)) renew->setEnable(true);
  }
}

}  // namespace client::dialogs
