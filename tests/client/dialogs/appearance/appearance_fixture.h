#pragma once
// The appearance dialog headless: "shellchange.xml" (optionally without
// some controls) in the GUI folder, a look table whose looks 1, 2 and 3
// have two, one and no hair styles (and three, one and no colours), the
// recording portrait as the shell views' product, and services answering
// the player's look, the inventory's item kinds and the clock from the
// fixture while recording requests and hints. Nothing is left behind.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/dialogs/character/appearance_dialog.h"
#include "client/dialogs/dialogs_fixture.h"
#include "client/game/shell_views.h"
#include "orvix/engine/gui/gui_event.h"
#include "support/char_look_writer.h"
#include "support/layout_writer.h"
#include "support/recording_portrait.h"

namespace client::dialogs::test {

inline constexpr uint32_t kTwoStyles = 1;
inline constexpr uint32_t kOneStyle = 2;
inline constexpr uint32_t kNoStyles = 3;
inline constexpr uint8_t kChangeSlot = 7;
inline constexpr std::array<int32_t, 4> kShellRect = {10, 30, 160, 220};

inline std::string AppearanceLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "shellchange", {40, 40, 300, 320}, {}, "", "default"};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("window", "shellchange.window.Shell3D", kShellRect);
  add("button", "shellchange.button.turnleft", {10, 256, 40, 20});
  add("button", "shellchange.button.turnright", {130, 256, 40, 20});
  add("button", "shellchange.button.hairstyleprev", {180, 40, 20, 20});
  add("label", "shellchange.statictext.hairstyledesc", {200, 40, 70, 20});
  add("button", "shellchange.button.hairstylenext", {270, 40, 20, 20});
  add("button", "shellchange.button.haircolorprev", {180, 70, 20, 20});
  add("label", "shellchange.statictext.haircolordesc", {200, 70, 70, 20});
  add("button", "shellchange.button.haircolornext", {270, 70, 20, 20});
  add("button", "shellchange.button.ok", {180, 280, 50, 22});
  add("button", "shellchange.button.cancel", {240, 280, 50, 22});
  return orvix::test::WriteAttributeLayout({window});
}

// Look 1: styles "short", "long" and colours "black", "red", "white";
// look 2: style "bald" and colour "grey"; look 3: no choices.
inline std::string AppearanceLooks() {
  using Writer = orvix::test::CharLookWriter;
  auto style = [](const char* name) { return Writer::option("hairstyle", {{"desc", name}}); };
  auto color = [](const char* name) { return Writer::option("haircolor", {{"desc", name}}); };
  return Writer()
      .look({{"id", "1"}})
      .look({{"id", "2"}})
      .look({{"id", "3"}})
      .detail(1, style("short") + style("long") + color("black") + color("red") + color("white"))
      .detail(2, style("bald") + color("grey"))
      .text();
}

class AppearanceTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout("shellchange.xml", AppearanceLayout(without()));
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(AppearanceLooks()));
    cvgame::SetShellViews(orvix::test::RecordingPortraitViews(portrait));
    AppearanceServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    services.showHint = [this](const char* key) { hints.emplace_back(key); };
    services.itemKind = [this](uint8_t slot) -> std::optional<uint32_t> {
      const auto found = kinds.find(slot);
      if (found == kinds.end()) return std::nullopt;
      return found->second;
    };
    services.playerLook = [this] { return look; };
    services.tickMs = [this] { return now; };
    SetAppearanceServices(std::move(services));
  }
  void TearDown() override {
    CDlgShellChange::destroy();
    SetAppearanceServices({});
    cvgame::SetShellViews({});
    client::characters::ResetCharModelConfigForTest();
    DialogsTest::TearDown();
  }
  virtual std::set<std::string> without() const { return {}; }

  // The dialog shown for a player of the look with the style and colour.
  CDlgShellChange& shown(uint32_t lookId = kTwoStyles, uint8_t style = 0, uint8_t color = 0) {
    look = PlayerLook{lookId, {style, color, 0, 0, 0, 0, 0}};
    CDlgShellChange& d = *CDlgShellChange::Instance();
    d.Show(true, true);
    return d;
  }
  void post(CDlgShellChange& d, uint32_t type, const char* name) {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = orvix::utils::AutoRef<orvix::engine::Widget>(d.control(name));
    ASSERT_NE(event.widget.get(), nullptr) << name;
    EXPECT_EQ(d.ProcessMsg(&event), 2) << name;
  }
  void click(CDlgShellChange& d, const char* name) { post(d, orvix::engine::kEventClick, name); }
  static std::string caption(CDlgShellChange& d, const char* name) {
    orvix::engine::Widget* widget = d.control(name);
    return widget != nullptr ? widget->getCaption() : "(none)";
  }

  orvix::test::PortraitRecord portrait;
  std::optional<PlayerLook> look;
  std::map<uint8_t, uint32_t> kinds;
  uint32_t now = 1000;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::string> hints;
};

}  // namespace client::dialogs::test
