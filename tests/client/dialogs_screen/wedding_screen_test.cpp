// The wedding dialogs on a real window under Xvfb: the time table's booked
// slots in magenta, the free ones in grey and the selected one in green,
// the selection moving to the row an XTest click lands on; the guest
// list's rows in the colours of their gifts (none grey, small green,
// middling blue, big magenta). A failed check keeps the drawn frame's
// picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/social/wedding_guest_list.h"
#include "client/dialogs/social/wedding_services.h"
#include "client/dialogs/social/wedding_time_table.h"
#include "client/game/messages/wedding_messages.h"
#include "orvix/engine/gui/gui_listbox.h"
// The screen fixture brings the X headers: after the game's.
#include "dialog_screen_looks.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace wedding_screen {
namespace {

using client::dialogs::CDlgWeddingGuest;
using client::dialogs::CDlgWeddingTimeTable;
using orvix::test::Rgba;
namespace msg = cvgame::msg;

constexpr const char* kFolder = "/weddingscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellDark{40, 40, 40, 255};
const Rgba kButtonYellow{255, 255, 0, 255};
const Rgba kGrey{128, 128, 128, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kMagenta{255, 0, 255, 255};

struct Box {
  const char* name;
  int left, width;
};

// The time table on the 320 by 240 screen: five narrow columns (the
// rows' texts clipped) of rows 25 high with one pixel between, the first
// eight of the twelve rows in view.
constexpr int kTableTop = 24, kTablePitch = 26, kTableRowHeight = 25, kTableRowsShown = 8;
constexpr Box kTableColumns[] = {{"weddingtimetable.listbox.time", 4, 110},
                                 {"weddingtimetable.listbox.bridegroom", 116, 50},
                                 {"weddingtimetable.listbox.bride", 168, 50},
                                 {"weddingtimetable.listbox.state", 220, 46},
                                 {"weddingtimetable.listbox.guestmax", 268, 50}};
// The guest list: two columns of rows 20 high with one pixel between.
constexpr int kGuestTop = 30, kGuestPitch = 21, kGuestRowHeight = 20;
constexpr Box kGuestColumns[] = {{"weddingguest.listbox.name", 10, 114},
                                 {"weddingguest.listbox.gift", 126, 80}};

// Without buttons: the time table's buttons are not drawn here.
std::string TimeTableScreenLayout() {
  orvix::test::LayoutControl window{"window", "weddingtimetable", {0, 0, 320, 240}, {},
                                    "",       "default"};
  for (const Box& column : kTableColumns)
    window.children.push_back(
        {"listbox",
         column.name,
         {column.left, kTableTop, column.width, kTableRowsShown * kTablePitch},
         {},
         "",
         "default"});
  return orvix::test::WriteAttributeLayout({window});
}

std::string GuestScreenLayout() {
  orvix::test::LayoutControl window{"window", "weddingguest", {0, 0, 260, 380}, {}, "", "default"};
  for (const Box& column : kGuestColumns)
    window.children.push_back(
        {"listbox", column.name, {column.left, kGuestTop, column.width, 200}, {}, "", "default"});
  return orvix::test::WriteAttributeLayout({window});
}

msg::WeddingSlot booked(uint32_t start, const char* groom, const char* bride) {
  msg::WeddingSlot slot{};
  slot.firstId = 21;
  slot.secondId = 22;
  msg::setFieldText(slot.bridegroom, sizeof slot.bridegroom, groom);
  msg::setFieldText(slot.bride, sizeof slot.bride, bride);
  slot.guestLimit = 188;
  slot.startTime = start;
  slot.middleTime = start + 3600;
  slot.endTime = start + 7200;
  return slot;
}

template <typename Message>
msg::Bytes bytesOf(const Message& message) {
  msg::Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

class WeddingOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "wedding screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellDark, kButtonYellow, kButtonYellow});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowCellAndButtonStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    folder_.write("weddingTimeTable.xml", TimeTableScreenLayout());
    folder_.write("weddingGuest.xml", GuestScreenLayout());
    folder_.write("stringres.xml", "<root/>");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    client::dialogs::WeddingServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      sent_.emplace_back(bytes, bytes + length);
    };
    services.hasUser = [] { return true; };
    services.userId = [] { return 1u; };
    services.userStringProperty55 = [] { return std::string("Partner"); };
    services.roleName = [] { return std::string("Groom"); };
    services.roleId = [] { return 1u; };
    services.dialogReset = [] { return false; };
    services.endContact = [] {};
    services.showHint = [](const char*) {};
    services.showHintNumbers = [](const char*, int32_t, int32_t) {};
    // Every gift's text draws glyphs.
    services.text = [](const char*) { return std::string("MMMM"); };
    services.friends = [] { return std::vector<client::dialogs::WeddingCandidate>{}; };
    services.guildMembers = [] { return std::vector<client::dialogs::WeddingCandidate>{}; };
    services.questDialogShown = [] { return false; };
    services.hideQuestDialog = [] {};
    services.tick = [] { return 1000u; };
    client::dialogs::SetWeddingServices(std::move(services));
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgWeddingTimeTable::destroy();
    CDlgWeddingGuest::destroy();
    client::dialogs::SetWeddingServices({});
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // Pixels near the colour in a row's band of a column.
  int rowColour(const Box& column, int top, int pitch, int height, int row, const Rgba& colour) {
    int found = 0;
    for (int y = top + row * pitch; y < top + row * pitch + height; ++y)
      for (int x = column.left; x < column.left + column.width - 4; ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, 40);
    return found;
  }
  int tableRow(const Box& column, int row, const Rgba& colour) {
    return rowColour(column, kTableTop, kTablePitch, kTableRowHeight, row, colour);
  }
  int guestRow(const Box& column, int row, const Rgba& colour) {
    return rowColour(column, kGuestTop, kGuestPitch, kGuestRowHeight, row, colour);
  }
  // Each row's expected colour in the time column, and none of the others.
  void expectTableRows(const std::vector<Rgba>& colours) {
    const Rgba all[] = {kGrey, kGreen, kMagenta};
    const Box& time = kTableColumns[0];
    for (int row = 0; row < static_cast<int>(colours.size()); ++row) {
      EXPECT_GT(tableRow(time, row, colours[static_cast<size_t>(row)]), 3) << "row " << row;
      for (const Rgba& other : all)
        if (other != colours[static_cast<size_t>(row)])
          EXPECT_EQ(tableRow(time, row, other), 0) << "row " << row;
    }
  }

  std::unique_ptr<dialog_screen::ClientFolders> folders_;
  std::vector<msg::Bytes> sent_;
};

// Slots 1 and 4 booked by another couple, the others free; row 0 selected
// at first, then the clicked row 4. The rows in view are checked.
TEST_F(WeddingOnScreen, BookedRowsMagentaFreeGreyAndTheClickedRowGreen) {
  constexpr uint32_t kStart = 1622505600;
  msg::WeddingBoard board;
  board.entries = {{1, booked(kStart + 7200, "MMMMA", "MMMMB")},
                   {4, booked(kStart + 4 * 7200, "MMMMC", "MMMMD")}};
  const msg::Bytes bytes = bytesOf(board);
  CDlgWeddingTimeTable* table = CDlgWeddingTimeTable::Instance();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->handle(msg::kWeddingBoard, bytes.data(), static_cast<uint32_t>(bytes.size())),
            0);
  ASSERT_TRUE(CDlgWeddingTimeTable::isShow());
  drawFrame("weddingtimetable");
  std::vector<Rgba> colours(kTableRowsShown, kGrey);
  colours[0] = kGreen;
  colours[1] = kMagenta;
  colours[4] = kMagenta;
  expectTableRows(colours);
  for (const Box& column : kTableColumns)
    EXPECT_GT(tableRow(column, 4, kMagenta), 3) << column.name << " of the booked row";

  const Box& groom = kTableColumns[1];
  ASSERT_NO_FATAL_FAILURE(
      clickAndDeliver(groom.left + 20, kTableTop + 4 * kTablePitch + kTableRowHeight / 2));
  EXPECT_EQ(table->selectedRow(), 4);
  drawFrame("weddingtimetable");
  colours[0] = kGrey;
  colours[4] = kGreen;
  expectTableRows(colours);
  for (const Box& column : kTableColumns)
    EXPECT_GT(tableRow(column, 4, kGreen), 3) << column.name << " of the selected row";
}

// Four guests in arrival order, one of each gift kind.
TEST_F(WeddingOnScreen, GuestRowsInTheirGiftsColours) {
  CDlgWeddingGuest* list = CDlgWeddingGuest::Instance();
  ASSERT_NE(list, nullptr);
  list->open(100);
  ASSERT_EQ(sent_.size(), 1u) << "the list asked for";
  msg::WeddingGuests guests;
  guests.last = 1;
  const char* names[] = {"MMMMA", "MMMMB", "MMMMC", "MMMMD"};
  for (uint8_t kind = 0; kind < 4; ++kind) {
    msg::WeddingGuest guest{};
    guest.id = 30u + kind;
    msg::setFieldText(guest.name, sizeof guest.name, names[kind]);
    guest.gift = kind;
    guests.guests.push_back(guest);
  }
  const msg::Bytes bytes = bytesOf(guests);
  ASSERT_EQ(list->handle(msg::kWeddingGuests, bytes.data(), static_cast<uint32_t>(bytes.size())),
            0);
  ASSERT_EQ(list->nameList()->getItemCount(), 4);
  ASSERT_TRUE(CDlgWeddingGuest::isShow());
  drawFrame("weddingguest");
  const Rgba colours[] = {kGrey, kGreen, kBlue, kMagenta};
  for (int row = 0; row < 4; ++row)
    for (const Box& column : kGuestColumns) {
      EXPECT_GT(guestRow(column, row, colours[row]), 3) << column.name << " row " << row;
      for (int other = 0; other < 4; ++other)
        if (other != row)
          EXPECT_EQ(guestRow(column, row, colours[other]), 0)
              << column.name << " row " << row << " colour " << other;
    }
}

}  // namespace
}  // namespace wedding_screen
