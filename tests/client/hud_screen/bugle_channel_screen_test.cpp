// The loudspeaker and the chat channel filter on a real window: "abc"
// typed through XTest into the box of a dialog opened from slot 7, and OK
// clicked, sends the one request [1137, 7, 4, "abc" and its zero byte] and
// takes the dialog off the screen; the strip's line is drawn through its
// fifth second and gone from the screen at the first frame beyond; a click
// on the filter's GM box and on OK writes the player's file with GM off in
// the tab shown. A failed check keeps the screen's picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/hud/common/bugle_chat.h"
#include "client/hud/common/channel_config.h"
#include "client/hud/common/channel_config_file.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/kernel/xml_text.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/data_config_mount.h"
#include "support/gui_font_support.h"
#include "support/layout_writer.h"

namespace bugle_screen {

using namespace orvix::engine;
using client::hud::DlgBugleChat;
using client::hud::DlgBugleChatLog;
using client::hud::DlgChannelConfig;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

// The two blocks of the style picture. Rust is far from both white and the clear blue-less
// background, so ink() and rust() can tell the letters from the dialog behind them by colour
// alone.
const Rgba kWindowRust{200, 100, 40, 255};
const Rgba kClear{0, 0, 0, 0};

// A rectangle of the screen: left, top, width, height.
struct Area {
  int x, y, width, height;
};

// The dialog at (10, 120), 300 x 60: its box at (20, 140), 200 x 20, OK
// at (230, 140), 36 x 20. The strip at (10, 20), 300 x 20, its text white.
const Area kBugleWindow{10, 120, 300, 60};
// The windows' origins plus the offsets writeLayouts() gives their controls: OK is at 10 + 220 =
// 230 and 120 + 20 = 140. The clicks aim at these constants, so a control moved in the layout must
// be moved here too.
const Area kOk{230, 140, 36, 20};
const Area kStrip{10, 20, 300, 20};
// The filter at (160, 20), 150 x 100: its GM box at (170, 40), 16 x 16,
// OK at (170, 90), 60 x 20.
const Area kFilterGM{170, 40, 16, 16};
const Area kFilterOk{170, 90, 60, 20};

// Holds the layouts, the recorded requests and the pixel counters that the three tests share. Each
// test opens its own dialog, and TearDown() destroys all three dialogs whichever one was used.
class BugleOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "bugle test"; }
  const char* mountFolder() const override { return "/hudbugle"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowRust, kClear});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    // Each part is a 4 x 4 piece from inside one solid block of the picture: x = 4 lies in the
    // rust block and x = 20 in the clear one next to it.
    return {{"window",
             {{"default", "normal", "/hudbugle/blocks.png", {StylePart("enable", "4,4,4,4")}},
              {"clear", "normal", "/hudbugle/blocks.png", {StylePart("enable", "20,4,4,4")}}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // A fatal failure in the base's SetUp() returns only from that function, so it has to be asked
    // for here before device_ is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 14));
    writeLayouts();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    client::hud::BugleServices services;
    // The callback holds this fixture's address, so TearDown() puts empty services in its place
    // before the fixture goes away.
    services.send = [this](const std::vector<uint8_t>& bytes) { sent.push_back(bytes); };
    client::hud::SetBugleServices(std::move(services));
  }

  void TearDown() override {
    // The picture is taken first, while the window and the dialogs are still there to be seen.
    if (HasFailure() && screen_.savePng("bugle.png"))
      std::fprintf(stderr, "the screen's picture: %s\n",
                   (std::filesystem::current_path() / "bugle.png").c_str());
    // The focus may still be on a dialog's edit box when a test ends early, so it is dropped
    // before the dialogs are destroyed.
    GUIManager::instance().setFocus(nullptr);
    client::hud::SetBugleServices({});
    DlgBugleChat::destroy();
    DlgBugleChatLog::destroy();
    DlgChannelConfig::destroy();
    CDlgMgr::instance().destroyAll();
    orvix::font::TextMapRegistry::instance().clearPages();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  void writeLayouts() {
    // White is what ink() counts, so the text of both the box and the strip has to be given this
    // colour.
    const std::string white = "<font color=\"255,255,255,255\"/>";
    LayoutControl bugle{"window",
                        "bugle_chat",
                        {kBugleWindow.x, kBugleWindow.y, kBugleWindow.width, kBugleWindow.height},
                        {},
                        "",
                        "default"};
    bugle.attributes.push_back({"closebutton", "0"});
    LayoutControl input{"edit", "bugle_chat.edit.input", {10, 20, 200, 20}, {}, "", ""};
    input.innerXml = white;
    bugle.children.push_back(input);
    bugle.children.push_back({"button", "bugle_chat.button.face", {272, 20, 20, 20}});
    bugle.children.push_back({"button", "bugle_chat.button.OK", {220, 20, 36, 20}});
    bugle.children.push_back({"button", "bugle_chat.button.cancel", {10, 44, 60, 14}});
    folder_.write("buglechat.xml", orvix::test::WriteAttributeLayout({bugle}));

    LayoutControl strip{
        "window", "bugle_chatlog", {kStrip.x, kStrip.y, kStrip.width, kStrip.height}, {},
        "",       "clear"};
    strip.attributes.push_back({"closebutton", "0"});
    // The view covers the whole strip, so counting over kStrip takes in all of its text.
    LayoutControl view{"editlog", "bugle_chatlog.edit.chatlog", {0, 0, 300, 20}, {}, "", ""};
    view.innerXml = white;
    strip.children.push_back(view);
    folder_.write("buglechatlog.xml", orvix::test::WriteAttributeLayout({strip}));

    LayoutControl filter{"window", "channel_config", {160, 20, 150, 100}, {}, "", "default"};
    filter.attributes.push_back({"closebutton", "0"});
    filter.children.push_back({"checkbox", "channel_config.checkbox.normal", {10, 0, 16, 16}});
    filter.children.push_back({"checkbox", "channel_config.checkbox.GM", {10, 20, 16, 16}});
    filter.children.push_back({"button", "channel_config.button.OK", {10, 70, 60, 20}});
    filter.children.push_back({"button", "channel_config.button.default", {80, 70, 60, 20}});
    folder_.write("channelconfig.xml", orvix::test::WriteAttributeLayout({filter}));
  }

  // Draws one frame with the named window, or with none for an empty name. The predicate holds at
  // once, so the pump waits for no particular event.
  void draw(const char* window) {
    drawFrame(window);
    host_->pumpUntil([] { return true; });
  }
  // Pixels of the area near white.
  int ink(const Area& area) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x) {
        const Rgba p = pixelAt(x, y);
        // All three channels must pass 150. The rust fails on green (100) and blue (40), and a
        // letter's dim edge pixels are left out too.
        count += p[0] > 150 && p[1] > 150 && p[2] > 150;
      }
    return count;
  }
  // Pixels of the area in the dialog's rust.
  int rust(const Area& area) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x) {
        const Rgba p = pixelAt(x, y);
        // Each channel may be off by up to 11, so red from 189 to 211 still counts.
        count += std::abs(p[0] - kWindowRust[0]) < 12 && std::abs(p[1] - kWindowRust[1]) < 12 &&
                 std::abs(p[2] - kWindowRust[2]) < 12;
      }
    return count;
  }

  // One entry for each call of the send service, so comparing the whole list checks the number of
  // requests as well as their bytes.
  std::vector<std::vector<uint8_t>> sent;
};

TEST_F(BugleOnScreen, TheFiltersGmBoxClickedOffAndOkWriteThePlayersFile) {
  // Both channels start switched on in tab 0. The file has to be there before the dialog is first
  // asked for, as the test expects its defaults at opening.
  folder_.write("config/default_channel_config.xml",
                "<root><channel id=\"0\"><chat id=\"0\" switch=\"1\"/><chat id=\"7\" "
                "switch=\"1\"/></channel></root>");
  orvix::test::DataConfigMount data(folder_.root() + "/config");
  ASSERT_TRUE(data.mounted());
  orvix::test::TempDir local;
  std::filesystem::create_directories(local.path() / "config");
  q5Kernel_CreateDirectory("/game");
  ASSERT_TRUE(q5Kernel_MountVFS("/game", orvix::kernel::VFS_TYPE_PHYSICS, local.root().c_str()));
  // Unmounts /game on every way out, including an ASSERT that returns early. Being declared after
  // the temporary folder, it is destroyed before it.
  struct Unmount {
    ~Unmount() { q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/game"); }
  } unmount;

  DlgChannelConfig* dialog = DlgChannelConfig::Instance();
  dialog->Show(true, true);
  auto* gm = dynamic_cast<GUI_checkbox*>(dialog->findCtrl("channel_config.checkbox.GM"));
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->isChecked()) << "the defaults of tab 0";
  draw("channel_config");
  ASSERT_NO_FATAL_FAILURE(
      clickAndDeliver(kFilterGM.x + kFilterGM.width / 2, kFilterGM.y + kFilterGM.height / 2));
  EXPECT_FALSE(gm->isChecked());
  // The click changes only the box; the tab's stored switches follow when OK is clicked.
  EXPECT_TRUE(dialog->tabShows(0, 7)) << "not stored before OK";
  ASSERT_NO_FATAL_FAILURE(
      clickAndDeliver(kFilterOk.x + kFilterOk.width / 2, kFilterOk.y + kFilterOk.height / 2));
  EXPECT_FALSE(DlgChannelConfig::isShow());
  EXPECT_FALSE(dialog->tabShows(0, 7));
  EXPECT_TRUE(dialog->tabShows(0, 0));

  TiXmlDocument document;
  // The file is read from the disk folder itself, not through the mount, and compared whole: an
  // extra tab or channel would fail as well.
  orvix::kernel::ParseXmlText(
      document, orvix::test::ReadWholeFile(local.file("config/channel_config.xml")), "written");
  client::hud::ChannelConfig written;
  ASSERT_TRUE(client::hud::ReadChannelConfig(document, written));
  EXPECT_EQ(written, (client::hud::ChannelConfig{{0, {{0, true}, {7, false}}}}));
}

TEST_F(BugleOnScreen, AbcTypedAndOkClickedSendsOneRequestAndTakesTheDialogAway) {
  DlgBugleChat::openForItem(7);
  DlgBugleChat* dialog = DlgBugleChat::Instance();
  auto* box = dynamic_cast<GUI_edit*>(dialog->findCtrl("bugle_chat.edit.input"));
  ASSERT_NE(box, nullptr);
  // The letters are typed without a click into the box first, so they reach it only if it already
  // has the focus.
  ASSERT_EQ(GUIManager::instance().getFocus(), box) << "the box has the keyboard at opening";
  draw("bugle_chat");
  // A quarter of 300 x 60 is 4500 pixels, which leaves room for the controls drawn over the
  // window.
  EXPECT_GT(rust(kBugleWindow), kBugleWindow.width * kBugleWindow.height / 4);

  ASSERT_TRUE(screen_.type("abc"));
  // The key events arrive some time after they are sent, so the caption is brought up to date and
  // read again on each try.
  ASSERT_TRUE(pumpUntil([&] {
    box->prepareCaption();
    return box->getCaption() == "abc";
  })) << "the box holds "
      << box->getCaption();
  ASSERT_NO_FATAL_FAILURE(clickAndDeliver(kOk.x + kOk.width / 2, kOk.y + kOk.height / 2));

  // The number 1137 is 0x0471, sent low byte first as 0x71, 0x04. Then come the slot 7, the 4, and
  // the four bytes of text with its zero.
  const std::vector<uint8_t> request{0x71, 0x04, 7, 4, 'a', 'b', 'c', 0};
  EXPECT_EQ(sent, std::vector<std::vector<uint8_t>>{request});
  EXPECT_FALSE(DlgBugleChat::isShow());
  EXPECT_EQ(GUIManager::instance().getFocus(), nullptr);
  // A new frame is needed before looking: the last one drawn still shows the dialog.
  draw("");
  EXPECT_EQ(rust(kBugleWindow), 0) << "the dialog is off the screen";
}

TEST_F(BugleOnScreen, TheStripsLineIsDrawnThroughItsFifthSecondAndGoneAfter) {
  DlgBugleChatLog* strip = DlgBugleChatLog::Instance();
  strip->Show(true, false);
  draw("bugle_chatlog");
  EXPECT_EQ(ink(kStrip), 0) << "nothing before the first line";

  strip->showLine("MMMM loudspeaker line");
  draw("bugle_chatlog");
  const int drawn = ink(kStrip);
  EXPECT_GT(drawn, 40) << "the line's letters";
  // 2.5 has an exact float value, so two steps make exactly 5 with no rounding, and the small step
  // after them is the first to go beyond.
  strip->update(2.5f);
  strip->update(2.5f);
  draw("bugle_chatlog");
  // The count must equal the earlier one, so a line that had begun to fade or lose letters would
  // fail too.
  EXPECT_EQ(ink(kStrip), drawn) << "still there at exactly 5 s";
  strip->update(0.016f);
  draw("bugle_chatlog");
  EXPECT_EQ(ink(kStrip), 0) << "gone at the first frame beyond";
}

}  // namespace bugle_screen
