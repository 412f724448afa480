// The in-game screen's timed and input dialogs on a real window: the
// cancel box's count-down label is drawn anew exactly when a whole second
// passes; "25" typed through XTest into a number box with the limit 20 is
// drawn as "20"; and the message over the player, half-way through its
// time, is drawn blended about half-way into what lies behind it. A failed
// check keeps the screen's picture.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/common/input_box.h"
#include "client/hud/common/msgbox_cancel.h"
#include "client/hud/common/timed_dialogs.h"
#include "orvix/engine/gui/gui_edit.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/data_config_mount.h"
#include "support/gui_font_support.h"
#include "support/layout_writer.h"

namespace common_dialogs_screen {

using namespace orvix::engine;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

const Rgba kWindowRust{200, 100, 40, 255};
const Rgba kClear{0, 0, 0, 0};

// A rectangle of the screen: left, top, width, height.
struct Area {
  int x, y, width, height;
};

class CommonDialogsOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "common dialogs test"; }
  const char* mountFolder() const override { return "/hudcommon"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowRust, kClear});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    return {{"window",
             {{"default", "normal", "/hudcommon/blocks.png", {StylePart("enable", "4,4,4,4")}},
              {"clear", "normal", "/hudcommon/blocks.png", {StylePart("enable", "20,4,4,4")}}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 14));
    writeLayouts();
    // The count-down's seconds: the number and " s".
    folder_.write("config/stringres.xml", "<root><string id=\"STRING_SECOND\" str=\" s\"/></root>");
    config_ = std::make_unique<orvix::test::DataConfigMount>(folder_.root() + "/config");
    ASSERT_TRUE(config_->mounted());
    cvdata::StringRes::instance().load();
    // The layouts are read from the engine's GUI folder.
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
  }

  void TearDown() override {
    if (HasFailure() && screen_.savePng("common_dialogs.png"))
      std::fprintf(stderr, "the screen's picture: %s\n",
                   (std::filesystem::current_path() / "common_dialogs.png").c_str());
    GUIManager::instance().setFocus(nullptr);
    client::hud::Msgbox_Cancel::destroy();
    client::hud::CInputBox::destroy();
    client::hud::DlgMessageOnUser::destroy();
    CDlgMgr::instance().destroyAll();
    orvix::font::TextMapRegistry::instance().clearPages();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    std::filesystem::remove(folder_.root() + "/config/stringres.xml");
    cvdata::StringRes::instance().load();
    config_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // The three dialogs' layouts, with white text: the cancel box's label
  // at (20, 30), 120 x 24; the input box's number field at (20, 50), 200 x
  // 24; the message window at (40, 120), 240 x 40, with nothing but its
  // caption drawn.
  void writeLayouts() {
    const std::string white = "<font color=\"255,255,255,255\"/>";
    LayoutControl cancel{"window", "msgbox_cancel", {10, 20, 200, 60}, {}, "", "default"};
    LayoutControl message{"label", "msgbox_cancel.label.message", {10, 10, 120, 24}, {}, "", ""};
    message.innerXml = white;
    cancel.children.push_back(message);
    cancel.children.push_back({"button", "msgbox_cancel.button.cancel", {140, 10, 50, 24}});
    folder_.write("msgbox_cancel.xml", orvix::test::WriteAttributeLayout({cancel}));

    LayoutControl input{"window", "inputbox", {10, 20, 300, 120}, {}, "", "default"};
    LayoutControl field{"edit", "inputbox.edit.input", {10, 30, 200, 24}, {}, "", ""};
    field.innerXml = white;
    input.children.push_back({"label", "input.label.text", {10, 4, 200, 20}});
    input.children.push_back(field);
    input.children.push_back({"edit", "inputbox.edit.selfgold", {10, 60, 200, 24}});
    input.children.push_back({"button", "inputbox.button.ok", {10, 90, 60, 24}});
    input.children.push_back({"button", "inputbox.button.cancel", {100, 90, 60, 24}});
    folder_.write("inputbox.xml", orvix::test::WriteAttributeLayout({input}));

    LayoutControl over{"window", "message_on_user", {40, 120, 240, 40}, {}, "", "clear"};
    over.innerXml = white;
    folder_.write("message_on_user.xml", orvix::test::WriteAttributeLayout({over}));
  }

  void draw(const char* window) {
    drawFrame(window);
    host_->pumpUntil([] { return true; });
  }

  // The area's pixels, row by row, as one value each.
  std::vector<uint32_t> picture(const Area& area) {
    std::vector<uint32_t> pixels;
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x) {
        const Rgba p = pixelAt(x, y);
        pixels.push_back(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
      }
    return pixels;
  }
  std::unique_ptr<orvix::test::DataConfigMount> config_;

  // The sum of the area's channels.
  double brightness(const Area& area) {
    double sum = 0;
    for (const uint32_t p : picture(area)) sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
    return sum;
  }
  // How many pixels two pictures of one area differ in by more than the
  // rounding of a glyph's edge.
  static int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      for (const int shift : {16, 8, 0})
        if (std::abs(static_cast<int>(a[i] >> shift & 0xFF) -
                     static_cast<int>(b[i] >> shift & 0xFF)) > 8) {
          ++count;
          break;
        }
    return count;
  }
  // Pixels of the area that are near white.
  int ink(const Area& area) {
    int count = 0;
    for (const uint32_t p : picture(area))
      count += (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) > 150 && (p & 0xFF) > 150;
    return count;
  }
};

// The label's picture stays through the frames within a second and
// changes with the frame that ends it, every time, down to the last one.
TEST_F(CommonDialogsOnScreen, TheCancelBoxsLabelIsDrawnAnewAtEachWholeSecond) {
  const Area label{20, 30, 120, 24};
  client::hud::Msgbox_Cancel* box = client::hud::Msgbox_Cancel::Instance();
  box->show("%s", 3.0f, nullptr, 0, nullptr, 0, 0);
  draw("msgbox_cancel");
  std::vector<uint32_t> drawn = picture(label);
  EXPECT_GT(ink(label), 10) << "the label's digit";
  int32_t shown = box->lastShown();
  std::vector<std::vector<uint32_t>> pictures{drawn};
  int changes = 0;
  for (int frame = 0; frame < 10; ++frame) {
    box->update(0.25f);
    draw("msgbox_cancel");
    const std::vector<uint32_t> now = picture(label);
    if (box->lastShown() == shown) {
      EXPECT_EQ(differing(now, drawn), 0)
          << "frame " << frame << ": within the second of " << shown;
    } else {
      EXPECT_GT(differing(now, drawn), 5)
          << "frame " << frame << ": " << shown << " -> " << box->lastShown();
      ++changes;
      for (const std::vector<uint32_t>& earlier : pictures) EXPECT_GT(differing(now, earlier), 5);
      pictures.push_back(now);
    }
    drawn = now;
    shown = box->lastShown();
  }
  EXPECT_EQ(changes, 2) << "3 -> 2 -> 1 in 2.5 s";
}

// The field's picture after the typing is the one of a box shown with
// "20", not of one that holds "25".
TEST_F(CommonDialogsOnScreen, TwentyFiveTypedIntoANumberBoxWithTheLimitTwentyIsDrawnAsTwenty) {
  const Area field{20, 50, 200, 24};
  client::hud::CInputBox* box = client::hud::CInputBox::Instance();
  const auto open = [box](const char* text, int32_t limit) {
    box->show("How many?", text, kEditModeNumber, limit, false, nullptr, nullptr, nullptr);
  };
  open("", 20);
  auto* edit = dynamic_cast<GUI_edit*>(box->findCtrl("inputbox.edit.input"));
  ASSERT_NE(edit, nullptr);
  pointAt(field.x + field.width / 2, field.y + field.height / 2);
  screen_.button(true);
  screen_.button(false);
  ASSERT_TRUE(pumpUntil([&] { return GUIManager::instance().getFocus() == edit; }))
      << "the click never gave the field the focus";
  ASSERT_TRUE(screen_.press(XK_2));
  ASSERT_TRUE(screen_.press(XK_5));
  ASSERT_TRUE(pumpUntil([&] { return box->getText() == "20"; }))
      << "the field holds " << box->getText();
  screen_.parkPointerOff(where_);
  GUIManager::instance().setFocus(nullptr);
  draw("inputbox");
  const std::vector<uint32_t> typed = picture(field);
  EXPECT_GT(ink(field), 20) << "two digits";

  client::hud::CInputBox::hide();
  open("20", 20);
  GUIManager::instance().setFocus(nullptr);
  draw("inputbox");
  EXPECT_EQ(differing(picture(field), typed), 0) << "drawn as a box shown with 20";
  client::hud::CInputBox::hide();
  open("25", -1);
  GUIManager::instance().setFocus(nullptr);
  draw("inputbox");
  EXPECT_GT(differing(picture(field), typed), 5) << "not as one holding 25";
}

// At half its time the message's caption is drawn at about half its
// brightness over the black behind it; at its end it is gone.
TEST_F(CommonDialogsOnScreen, TheMessageOverThePlayerFadesHalfWayAtHalfItsTime) {
  const Area window{40, 120, 240, 40};
  client::hud::DlgMessageOnUser* message = client::hud::DlgMessageOnUser::Instance();
  message->show("MMMMMMMM", 2.0f);
  draw("message_on_user");
  const double full = brightness(window);
  EXPECT_GT(full, 20.0 * 3 * 255) << "the caption's letters";
  message->update(1.0f);
  draw("message_on_user");
  EXPECT_NEAR(brightness(window) / full, 0.5, 0.1) << "half-way into the black";
  message->update(1.0f);
  EXPECT_FALSE(client::hud::DlgMessageOnUser::isShow());
  draw("");
  EXPECT_EQ(brightness(window), 0.0) << "gone at the end";
}

}  // namespace common_dialogs_screen
