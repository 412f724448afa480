/*
 * Turns fixed tables of controls into layout text for the mail dialogs' tests. The Controls
 * functions return a new vector on every call, MailLayout puts such a vector into one window frame
 * and writes it out, and the Layout functions pair a table with its window name and rectangle. A
 * test can walk a table and hand a control's id back as the one to leave out, which runs a dialog
 * with that control missing. No state is kept between calls, so a caller may change the vector it
 * got.
 */
#pragma once
// The mail dialogs' layouts for the tests: the inbox ("mail_inbox.xml"),
// the reading dialog ("mail_receive.xml"), the writing dialog
// ("mail_send.xml") and the friend list pop-up ("ListboxNameWnd.xml"),
// each with every control its dialog binds, or all but the one named.
// No test framework.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/layout_writer.h"

namespace client::dialogs::test {

struct MailLayoutControl {
  std::string type;
  std::string id;
  // Left, top, width and height: {120, 220, 30, 20} is a control 30 wide that begins at 120.
  std::array<int32_t, 4> rect;
};

inline std::vector<MailLayoutControl> MailInboxControls() {
  std::vector<MailLayoutControl> controls = {
      {"button", "mail.inbox.button.leftpage", {10, 220, 30, 20}},
      {"button", "mail.inbox.button.rightpage", {120, 220, 30, 20}},
      {"label", "mail.inbox.label.page", {50, 220, 60, 20}},
      {"cell", "mail.inbox.cell.left", {10, 30, 36, 186}},
      {"checkbox", "mail.inbox.checkbox.0", {10, 4, 60, 20}},
      {"checkbox", "mail.inbox.checkbox.1", {80, 4, 60, 20}},
  };
  // The rows are 31 apart from y 30. Row 5 therefore starts at 185, its second line starts at 200
  // and ends at 214, still inside the left cell, which spans 30 to 216.
  for (int row = 0; row < 6; ++row) {
    const std::string n = std::to_string(row);
    const int32_t y = 30 + row * 31;
    controls.push_back({"label", "mail.inbox.label.name" + n, {50, y, 80, 14}});
    controls.push_back({"label", "mail.inbox.label.title" + n, {50, y + 15, 80, 14}});
    controls.push_back({"label", "mail.inbox.label.time" + n, {140, y, 80, 14}});
    controls.push_back({"editlog", "mail.inbox.editlog.moneyneed" + n, {200, y + 15, 80, 14}});
    controls.push_back({"label", "mail.inbox.label.moneyneed" + n, {140, y + 15, 56, 14}});
  }
  return controls;
}

inline std::vector<MailLayoutControl> MailReceiveControls() {
  return {
      {"label", "mail.receive.label.name", {10, 10, 200, 16}},
      {"label", "mail.receive.label.title", {10, 30, 200, 16}},
      {"editlog", "mail.receive.editlog.content", {10, 50, 260, 100}},
      {"button", "mail.receive.button.trans", {10, 260, 60, 20}},
      {"button", "mail.receive.button.revert", {80, 260, 60, 20}},
      {"button", "mail.receive.button.back", {150, 260, 60, 20}},
      {"button", "mail.receive.button.close", {220, 260, 50, 20}},
      {"cell", "mail.receive.cell.item", {10, 160, 216, 72}},
      {"cell", "mail.receive.cell.money", {230, 160, 36, 36}},
  };
}

// The word inside an id need not match the control's type. "mail.send.editlog.content" is an edit
// here, and the two ".money" ids that say label are editlogs. Look up a control by its whole id
// and read its kind from the type.
inline std::vector<MailLayoutControl> MailSendControls() {
  return {
      {"checkbox", "mail.send.checkbox.0", {10, 4, 60, 20}},
      {"checkbox", "mail.send.checkbox.1", {80, 4, 60, 20}},
      {"button", "mail.send.button.send", {10, 270, 60, 20}},
      {"button", "mail.send.button.cancel", {80, 270, 60, 20}},
      {"button", "mail.send.button.down", {216, 30, 20, 20}},
      {"edit", "mail.send.edit.name", {60, 30, 150, 20}},
      {"edit", "mail.send.edit.title", {60, 54, 150, 20}},
      {"edit", "mail.send.edit.money", {60, 200, 100, 20}},
      {"edit", "mail.send.editlog.content", {10, 80, 260, 80}},
      {"checkbox", "mail.send.checkbox.sendmoney", {170, 200, 20, 20}},
      {"checkbox", "mail.send.checkbox.paymoney", {200, 200, 20, 20}},
      {"cell", "mail.send.cell.item", {10, 164, 216, 36}},
      {"editlog", "mail.send.label.need.money", {10, 226, 120, 18}},
      {"editlog", "mail.send.label.have.money", {140, 226, 120, 18}},
      {"label", "mail.send.label.text1", {10, 200, 48, 20}},
  };
}

// The list covers its whole window, and its id starts with "equip", unlike those of the other
// tables.
inline std::vector<MailLayoutControl> NameListControls() {
  return {{"listbox", "equip.listboxNameWnd.title", {0, 0, 120, 160}}};
}

// The layout of the controls in one window, without the one named.
inline std::string MailLayout(const std::string& window, std::array<int32_t, 4> rect,
                              const std::vector<MailLayoutControl>& controls,
                              const std::string& without = "") {
  using orvix::test::LayoutControl;
  LayoutControl frame{"window", window, rect, {}, "", "default"};
  // The name is compared with the whole id. One that matches nothing drops nothing, so a mistyped
  // id gives the full layout without any error.
  for (const MailLayoutControl& control : controls)
    if (control.id != without) frame.children.push_back({control.type, control.id, control.rect});
  return orvix::test::WriteAttributeLayout({frame});
}

inline std::string MailInboxLayout(const std::string& without = "") {
  return MailLayout("mail_inbox", {100, 100, 300, 250}, MailInboxControls(), without);
}
inline std::string MailReceiveLayout(const std::string& without = "") {
  return MailLayout("mail_receive", {0, 0, 280, 290}, MailReceiveControls(), without);
}
inline std::string MailSendLayout(const std::string& without = "") {
  return MailLayout("mail_send", {100, 100, 280, 300}, MailSendControls(), without);
}
// The writing dialog with its three text fields as labels, which keep any
// length (the edits stop at their limits).
inline std::string MailSendLayoutWithoutLimits() {
  std::vector<MailLayoutControl> controls = MailSendControls();
  // Just the type changes. The ids and rectangles stay, so a lookup by id still finds these
  // fields. The money field remains an edit.
  for (MailLayoutControl& control : controls)
    if (control.id == "mail.send.edit.name" || control.id == "mail.send.edit.title" ||
        control.id == "mail.send.editlog.content")
      control.type = "label";
  return MailLayout("mail_send", {100, 100, 280, 300}, controls);
}
inline std::string NameListLayout(const std::string& without = "") {
  return MailLayout("ListboxNameWnd", {0, 0, 120, 160}, NameListControls(), without);
}

}  // namespace client::dialogs::test
