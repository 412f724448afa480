// The guild window on a real window under Xvfb: three members, the two
// online ones in white and the offline one in grey, the rank column in
// the chairman's and the vice chairman's colours; an XTest click on the
// vice chairman's row turns it orange, and clicks on the offline member's
// row and on promote send the rank request. A failed check keeps the
// drawn frame's picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/social/guild_dialog.h"
#include "client/dialogs/social/guild_manage_dialog.h"
#include "client/dialogs/social/guild_window_port.h"
#include "client/game/messages/guild_messages.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"
// The screen fixture brings the X headers: after the game's.
#include "dialog_screen_looks.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace guild_screen {
namespace {

using client::dialogs::CDlgGuild;
using client::dialogs::GuildCopy;
using orvix::test::Rgba;
namespace msg = cvgame::msg;

// Passed to the fixture's mount folder, the styles and ClientFolders, so all three have to share
// this one value.
constexpr const char* kFolder = "/guildscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kButtonYellow{255, 255, 0, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kGrey{111, 111, 111, 255};
const Rgba kOrange{255, 126, 0, 255};
const Rgba kChairman{184, 28, 179, 255};
const Rgba kVice{24, 135, 156, 255};
const Rgba kViceHighlighted{31, 211, 218, 255};

// The four columns from x = 10, rows 16 high with one pixel between.
constexpr int kListTop = 30, kListHeight = 100, kPitch = 17;
// A control's layout name with its horizontal extent. The vertical extent is shared by the four
// columns or has its own constants for the button.
struct Box {
  const char* name;
  int left, width;
};
// The tests index this array: 0 to 2 are the columns drawn in the member's online or offline
// colour, 3 is the rank column with colours of its own. Reordering it changes what they check.
constexpr Box kColumns[] = {{"guild.listbox.name", 10, 90},
                            {"guild.listbox.level", 100, 40},
                            {"guild.listbox.profession", 140, 70},
                            {"guild.listbox.position", 210, 90}};
constexpr Box kPromote{"guild.button.advance", 10, 60};
constexpr int kButtonTop = 150, kButtonHeight = 20;

std::string GuildScreenLayout() {
  // The window sits at 0,0, so a control's place in it is also its place on the screen. The clicks
  // and pixel reads add no window offset and would miss if it moved.
  orvix::test::LayoutControl window{"window", "guild", {0, 0, 340, 190}, {}, "", "default"};
  for (const Box& column : kColumns)
    window.children.push_back(
        {"listbox", column.name, {column.left, kListTop, column.width, kListHeight}});
  window.children.push_back({"button",
                             kPromote.name,
                             {kPromote.left, kButtonTop, kPromote.width, kButtonHeight},
                             {},
                             "",
                             "default"});
  window.children.push_back({"checkbox", "guild.checkbox.showoffline", {100, 150, 20, 20}});
  return orvix::test::WriteAttributeLayout({window});
}

// Stands in for the connection: requests are kept in order in sent. The player's id is 1, which
// join() gives to the chairman, so the dialog acts for a chairman.
class ScreenPort : public client::dialogs::GuildWindowPort {
 public:
  bool hasUser() override { return true; }
  int32_t ownDBID() override { return 1; }
  void send(const msg::Bytes& request) override { sent.push_back(request); }
  std::vector<msg::Bytes> sent;
};

class GuildOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "guild screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kButtonYellow, kButtonYellow});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowCellAndButtonStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // A fatal failure in the base only returns from the base's SetUp; going on would dereference a
    // device that may not exist.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    folder_.write("guild.xml", GuildScreenLayout());
    // The profession column is checked by its glyph pixels, so the string table has to hold a text
    // with plenty of ink.
    folder_.write("stringres.xml", "<root><string id=\"STRING_JOB_0\" str=\"MMMM\"/></root>");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    // The port and the two static fields of GuildCopy are set before the first Instance() call.
    // Those statics outlive a test, so they are put back here and again in TearDown; sorting by
    // name is what fixes the row numbers the tests use.
    client::dialogs::InstallGuildWindowPort(&port_);
    GuildCopy::sortType = GuildCopy::kByName;
    GuildCopy::lastRow = 0;
    ASSERT_NE(CDlgGuild::Instance(), nullptr);
    CDlgGuild::Instance()->Show(true, false);
  }

  void TearDown() override {
    // Runs first, while the dialog and the window still exist to be saved.
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgGuild::destroy();
    client::dialogs::CDlgGuildManage::destroy();
    // port_ belongs to the fixture and was installed by address, so it is taken out before the
    // fixture dies, and after the dialogs that may use it are gone.
    client::dialogs::InstallGuildWindowPort(nullptr);
    GuildCopy::sortType = GuildCopy::kByName;
    GuildCopy::lastRow = 0;
    // The folders were built with the device's raw pointer, so they go before the base takes the
    // device down.
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  CDlgGuild& dialog() { return *CDlgGuild::Instance(); }
  void feed(const msg::Bytes& bytes) {
    // The message id is the first two bytes, low byte first: C8 01 gives 0x01C8. A failed check
    // here leaves only feed(), not join(), which is why the tests wrap join() in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(dialog().copy().handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                     static_cast<uint32_t>(bytes.size())),
              0);
  }
  template <typename Message>
  static msg::Bytes bytesOf(const Message& message) {
    msg::Bytes bytes;
    msg::encode(message, bytes);
    return bytes;
  }
  // Rows by name: "MMMMMA" the vice chairman (2, online), "MMMMMB" the
  // player as chairman (1, online), "MMMMMC" rank 1 (3, offline); every
  // rank named "MMMM" and every level 88, so that each cell draws glyphs.
  void join() {
    auto* box =
        dynamic_cast<orvix::engine::GUI_checkbox*>(dialog().control("guild.checkbox.showoffline"));
    ASSERT_NE(box, nullptr);
    // Ticked before the list is refreshed, as the tests expect the offline member to have a row.
    box->setChecked(true);
    msg::GuildDataMessage data;
    data.guild.nDBID = 50;
    msg::setFieldText(data.guild.name, sizeof data.guild.name, "Oak");
    for (auto& name : data.guild.rankName) msg::setFieldText(name, sizeof name, "MMMM");
    feed(bytesOf(data));
    const struct {
      int32_t id;
      const char* name;
      uint8_t rank;
      bool online;
    } members[] = {{2, "MMMMMA", 4, true}, {1, "MMMMMB", 5, true}, {3, "MMMMMC", 1, false}};
    for (const auto& m : members) {
      msg::GuildAddMember add;
      add.member.nDBID = m.id;
      msg::setFieldText(add.member.name, sizeof add.member.name, m.name);
      add.member.cRank = m.rank;
      add.member.cOnline = m.online ? 1 : 0;
      add.member.wLvl = 88;
      add.member.cJob = 1;
      add.reason = 2;
      feed(bytesOf(add));
    }
    dialog().refreshMemberList(-1);
  }
  // Counts the pixels near a colour in one row of a column, leaving out the column's last 4
  // pixels. Row 2 of the name column covers y 64 to 79 and x 10 to 95. It reads the last drawn
  // frame, so a change needs drawFrame first.
  int rowColour(const Box& column, int row, const Rgba& colour) {
    int found = 0;
    for (int y = kListTop + row * kPitch; y < kListTop + row * kPitch + 16; ++y)
      for (int x = column.left; x < column.left + column.width - 4; ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, 40);
    return found;
  }

  std::unique_ptr<dialog_screen::ClientFolders> folders_;
  ScreenPort port_;
};

TEST_F(GuildOnScreen, RowsInWhiteAndGreyWithTheRankColoursAndAClickedRowInOrange) {
  ASSERT_NO_FATAL_FAILURE(join());
  ASSERT_EQ(dialog().column(CDlgGuild::kName)->getItemCount(), 3);
  drawFrame("guild");
  for (int c = 0; c < 3; ++c) {
    EXPECT_GT(rowColour(kColumns[c], 0, kWhite), 3) << kColumns[c].name << " row 0 online";
    EXPECT_GT(rowColour(kColumns[c], 1, kWhite), 3) << kColumns[c].name << " row 1 online";
    EXPECT_GT(rowColour(kColumns[c], 2, kGrey), 3) << kColumns[c].name << " row 2 offline";
    // Grey at 111 is 144 below white in each channel, far outside the tolerance of 40, so one
    // match means white text was drawn.
    EXPECT_EQ(rowColour(kColumns[c], 2, kWhite), 0) << kColumns[c].name;
  }
  const Box& ranks = kColumns[3];
  EXPECT_GT(rowColour(ranks, 0, kVice), 3) << "the vice chairman's rank";
  EXPECT_GT(rowColour(ranks, 1, kChairman), 3) << "the chairman's rank";
  EXPECT_GT(rowColour(ranks, 2, kGrey), 3) << "rank 1 offline";

  // The point is 30,38, inside row 0, which covers y 30 to 45.
  ASSERT_NO_FATAL_FAILURE(clickAndDeliver(kColumns[0].left + 20, kListTop + 8));
  EXPECT_EQ(dialog().copy().selectRow(), 0);
  drawFrame("guild");
  EXPECT_GT(rowColour(kColumns[0], 0, kOrange), 3) << "the clicked row highlighted";
  EXPECT_EQ(rowColour(kColumns[0], 0, kWhite), 0);
  // The rank cell of the clicked row does not turn orange; it takes a brighter form of the vice
  // chairman's colour.
  EXPECT_GT(rowColour(ranks, 0, kViceHighlighted), 3);
  EXPECT_GT(rowColour(kColumns[0], 1, kWhite), 3) << "the other rows keep theirs";
}

TEST_F(GuildOnScreen, ClicksOnAMembersRowAndOnPromoteSendTheRankRequest) {
  ASSERT_NO_FATAL_FAILURE(join());
  drawFrame("guild");
  // Clicks the level column at 110,72, within row 2 (y 64 to 79), so a row is also selected from a
  // column other than the name's.
  ASSERT_NO_FATAL_FAILURE(clickAndDeliver(kColumns[1].left + 10, kListTop + 2 * kPitch + 8));
  ASSERT_EQ(dialog().copy().selectRow(), 2);
  // Checked before the click, so that a disabled button is reported as such and not as a missing
  // request.
  ASSERT_TRUE(dialog().control(kPromote.name)->isEnabled());
  ASSERT_NO_FATAL_FAILURE(
      clickAndDeliver(kPromote.left + kPromote.width / 2, kButtonTop + kButtonHeight / 2));
  // One request after both clicks, so selecting the row sent nothing beside the promotion. It also
  // guards the index below.
  ASSERT_EQ(port_.sent.size(), 1u);
  // The id 0x01C8 low byte first, the member's id 3 in four bytes, then the new rank: 2, one above
  // the rank 1 given in join().
  EXPECT_EQ(port_.sent[0], (msg::Bytes{0xC8, 0x01, 3, 0, 0, 0, 2}));
}

}  // namespace
}  // namespace guild_screen
