/*
 * Drives the two wedding dialogs from outside: a test builds slots or guests, encodes them into
 * message bytes and hands these to a dialog, which takes the message id from the first two. What
 * the dialog then does shows in its list lines, the open boxes, the recorded requests and the
 * hints in "shown". The services read the fixture's fields at the moment they are called, so a
 * test steers a dialog by changing a field before the next message or click. SetUp must run before
 * a dialog is first used, as it writes the layouts and sets the services.
 */
#pragma once
// The headless wedding dialogs: "weddingTimeTable.xml" and
// "weddingGuest.xml" (optionally without some controls) beside the input
// box, requests recorded by the test game's connection, the other
// services recording what they are asked (hints with their numbers, the
// end of the contact) and answering from the fixture's fields (the local
// player, the role record, friends, guild members, the clock), the string
// table's texts being their keys, the time zone UTC. Nothing is left
// behind: the dialogs, the boxes, the services and the zone go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/social/wedding_guest_list.h"
#include "client/dialogs/social/wedding_services.h"
#include "client/dialogs/social/wedding_time_table.h"
#include "client/game/messages/wedding_messages.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs::test {

namespace wmsg = cvgame::msg;

// Makes the board's window. An id in "without" must match a control's id exactly to leave it out;
// an id that matches none is ignored, and the window itself stays.
inline std::string WeddingTimeTableLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "weddingtimetable", {20, 20, 500, 400}};
  // The rectangle is x, y, width and height. The five lists stand side by side as columns with
  // gaps of 2: the first ends at 10 + 158 = 168 and the next begins at 170.
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("listbox", "weddingtimetable.listbox.time", {10, 30, 158, 310});
  add("listbox", "weddingtimetable.listbox.bridegroom", {170, 30, 84, 310});
  add("listbox", "weddingtimetable.listbox.bride", {256, 30, 84, 310});
  add("listbox", "weddingtimetable.listbox.state", {342, 30, 64, 310});
  add("listbox", "weddingtimetable.listbox.guestmax", {408, 30, 70, 310});
  add("button", "weddingtimetable.button.apply", {10, 350, 100, 24});
  add("button", "weddingtimetable.button.changeguest", {120, 350, 100, 24});
  add("button", "weddingtimetable.button.addguestnum", {230, 350, 100, 24});
  add("button", "weddingtimetable.button.delapply", {340, 350, 100, 24});
  return orvix::test::WriteAttributeLayout({window});
}

// Makes the guest list's window, leaving controls out in the same way as the board's layout.
inline std::string WeddingGuestLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "weddingguest", {40, 40, 260, 380}};
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("listbox", "weddingguest.listbox.name", {10, 50, 114, 250});
  add("listbox", "weddingguest.listbox.gift", {126, 50, 80, 250});
  // The two header buttons share x and width with the list below them and end at 24 + 22 = 46,
  // above the lists' top at 50.
  add("button", "weddingguest.button.name", {10, 24, 114, 22});
  add("button", "weddingguest.button.gift", {126, 24, 80, 22});
  add("button", "weddingguest.button.addfriend", {10, 310, 70, 24});
  add("button", "weddingguest.button.applyguild", {90, 310, 70, 24});
  add("button", "weddingguest.button.apply", {170, 310, 70, 24});
  add("button", "weddingguest.button.renew", {10, 340, 70, 24});
  return orvix::test::WriteAttributeLayout({window});
}

// A slot booked by the two partners with the guest limit, or free.
inline wmsg::WeddingSlot Slot(uint32_t start, uint32_t first = 0, uint32_t second = 0,
                              uint16_t limit = 0, const char* groom = "", const char* bride = "") {
  // Starts from zeros, so a free slot has both ids 0, empty names and no guest limit without
  // further work.
  wmsg::WeddingSlot slot{};
  slot.firstId = first;
  slot.secondId = second;
  // sizeof gives the size of the whole array because the field is an array in the struct; with a
  // pointer it would be the pointer's size.
  wmsg::setFieldText(slot.bridegroom, sizeof slot.bridegroom, groom);
  wmsg::setFieldText(slot.bride, sizeof slot.bride, bride);
  slot.guestLimit = limit;
  slot.startTime = start;
  // The middle is one hour after the start and the end two: a slot at 1622505600 has its middle at
  // 1622509200 and its end at 1622512800.
  slot.middleTime = start + 3600;
  slot.endTime = start + 7200;
  return slot;
}

inline wmsg::WeddingGuest Guest(uint32_t id, const char* name, uint8_t gift = 0) {
  wmsg::WeddingGuest guest{};
  guest.id = id;
  wmsg::setFieldText(guest.name, sizeof guest.name, name);
  guest.gift = gift;
  return guest;
}

// Works for any message type with an encode() overload that fills a byte vector. The id comes
// first in the result, which toTable() and toGuests() rely on.
template <typename Message>
wmsg::Bytes Encoded(const Message& message) {
  wmsg::Bytes bytes;
  wmsg::encode(message, bytes);
  return bytes;
}

// 2021-06-01 00:00:00 UTC.
inline constexpr uint32_t kJuneFirst = 1622505600;
// The three ids differ, so a test notices when a role id is used where a user id belongs, or the
// partner's in place of the user's.
inline constexpr uint32_t kUserId = 501;
inline constexpr uint32_t kPartnerId = 502;
inline constexpr uint32_t kRoleId = 601;

class WeddingTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    const char* zone = std::getenv("TZ");
    // Copied into a string, because the pointer from getenv() may no longer be valid after the
    // setenv() below. If the variable was not set, the optional stays empty.
    if (zone != nullptr) oldZone_ = zone;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new zone, so that local times come out as UTC wherever the
    // tests run.
    tzset();
    // without() is virtual and is called here, not in a constructor, so a derived fixture's
    // override takes effect.
    writeLayout("weddingTimeTable.xml", WeddingTimeTableLayout(without()));
    writeLayout("weddingGuest.xml", WeddingGuestLayout(without()));
    // The functions below capture this fixture, so they must not outlive it; TearDown replaces
    // them with empty services.
    WeddingServices services;
    services.hasUser = [this] { return hasUser; };
    services.userId = [this] { return userId; };
    services.userStringProperty55 = [this] { return property55; };
    services.roleName = [this] { return roleName; };
    services.roleId = [this] { return roleId; };
    services.dialogReset = [this] { return dialogReset; };
    services.endContact = [this] { ++contactsEnded; };
    services.showHint = [this](const char* key) { shown.push_back(key); };
    // The key and its numbers are joined by spaces: a key K with 3 and 5 is kept as "K 3 5", in
    // the same list as the plain hints.
    services.showHintNumbers = [this](const char* key, int32_t a, int32_t b) {
      shown.push_back(std::string(key) + " " + std::to_string(a) + " " + std::to_string(b));
    };
    services.text = [](const char* key) { return std::string(key); };
    services.friends = [this] { return friends; };
    services.guildMembers = [this] { return members; };
    services.questDialogShown = [this] { return questShown; };
    // Clears the flag that questDialogShown reads, so the dialog sees its own hiding take effect.
    services.hideQuestDialog = [this] { questShown = false; };
    services.tick = [this] { return now; };
    SetWeddingServices(std::move(services));
    log_.clear();
  }
  void TearDown() override {
    // The dialogs and boxes go while the services are still set, so what they call on closing
    // finds the fixture's functions.
    CDlgWeddingTimeTable::destroy();
    CDlgWeddingGuest::destroy();
    // Takes the front box afresh on each round because cancelling changes the list. The loop
    // relies on onCancel() removing its box and would not end otherwise.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CMsgBox::openBoxes().front()->onCancel();
    SetWeddingServices({});
    // An unset variable is removed again, not set to an empty text, which is a different state.
    if (oldZone_)
      setenv("TZ", oldZone_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    InventoryTest::TearDown();
  }
  // The ids of the controls to leave out of both layouts; a derived fixture overrides it to test a
  // dialog with controls missing.
  virtual std::set<std::string> without() const { return {}; }

  CDlgWeddingTimeTable& table() { return *CDlgWeddingTimeTable::Instance(); }
  CDlgWeddingGuest& guestList() { return *CDlgWeddingGuest::Instance(); }

  int32_t toTable(const wmsg::Bytes& bytes) {
    // Needs at least two bytes, as the id is read before the dialog sees the length. A message cut
    // short after its id can still be passed, to test the refusal.
    return table().handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                          static_cast<uint32_t>(bytes.size()));
  }
  int32_t toGuests(const wmsg::Bytes& bytes) {
    return guestList().handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                              static_cast<uint32_t>(bytes.size()));
  }
  // The board with the entries (index, slot).
  int32_t board(const std::vector<wmsg::WeddingBoardEntry>& entries) {
    wmsg::WeddingBoard message;
    message.entries = entries;
    return toTable(Encoded(message));
  }
  // A batch of guests.
  int32_t batch(const std::vector<wmsg::WeddingGuest>& guests, uint8_t last = 1) {
    wmsg::WeddingGuests message;
    message.last = last;
    message.guests = guests;
    return toGuests(Encoded(message));
  }
  // The guest list opened with the limit, its request taken.
  void openGuests(uint16_t limit) {
    guestList().open(limit);
    // Empties all the requests recorded so far, not just the one from opening, so a test should
    // check earlier ones before calling this.
    connection_.requests.clear();
  }
  // A left click on the dialog's control (a list's line); the answer.
  static int32_t click(orvix::engine::CDlgBase& dialog, orvix::engine::Widget* widget,
                       uint32_t line = 0) {
    // The event goes straight to the dialog with its widget filled in, so the layout's positions
    // play no part. For a list, data1 is the clicked line; for a button it stays 0.
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = orvix::utils::AutoRef<orvix::engine::Widget>(widget);
    event.data1 = line;
    return dialog.ProcessMsg(&event);
  }
  // Open boxes' texts, oldest first.
  static std::vector<std::string> openBoxes() {
    std::vector<std::string> texts;
    for (const orvix::engine::CMsgBox* box : orvix::engine::CMsgBox::openBoxes()) {
      std::string text;
      // Keeps the low byte of each UTF-16 unit, which is right for plain ASCII such as the string
      // keys the text service returns.
      for (const char16_t unit : box->text()) text += static_cast<char>(unit);
      texts.push_back(text);
    }
    return texts;
  }
  std::vector<std::string> lines(const orvix::engine::GUI_listbox* list) const {
    std::vector<std::string> out;
    // A null list gives no lines, so a test can ask about a list that its layout leaves out.
    for (int32_t i = 0; list != nullptr && i < list->getItemCount(); ++i)
      out.push_back(list->getItemText(i));
    return out;
  }
  static std::array<int32_t, 4> colourOf(const orvix::engine::GUI_listbox* list, int32_t row) {
    // The four numbers keep the order in which getItemColor() fills them.
    std::array<int32_t, 4> c{};
    list->getItemColor(row, &c[0], &c[1], &c[2], &c[3]);
    return c;
  }

  bool hasUser = true;
  uint32_t userId = kUserId;
  std::string property55 = "Partner";
  std::string roleName = "Groom";
  uint32_t roleId = kRoleId;
  bool dialogReset = false;
  int contactsEnded = 0;
  bool questShown = false;
  // Stands still until a test moves it on, so waiting times can be tested without waiting.
  uint32_t now = 1000;
  std::vector<std::string> shown;
  std::vector<WeddingCandidate> friends;
  std::vector<WeddingCandidate> members;

 private:
  std::optional<std::string> oldZone_;
};

}  // namespace client::dialogs::test
