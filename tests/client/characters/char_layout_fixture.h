#pragma once
// The head layout's world: an interface made (the widget classes and a GUI
// manager) so that the characters make their widgets, a known camera
// (x, y / 10 into the viewport, a depth the test sets), text lines of the
// DejaVu Sans font whose widths the lines measure, a team manager and a
// character whose database id and mount bone the test sets. Everything is
// taken away again after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/characters/char_teams.h"
#include "client/data/icon_res.h"
#include "kind_points_fixture.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "support/gui_font_support.h"
#include "zephrin/team.h"
#include "zephrin/team_manager.h"

namespace cvchars::test {

using client::characters::CClientCharBase;
using client::characters::HeadScreenProjection;
using orvix::engine::Ntextsegment;
using orvix::math::Vector3f;
using WidgetRef = orvix::utils::AutoRef<orvix::engine::Widget>;

// A character with a database id, and a mount whose bone 1 the test names.
class LayoutChar : public CClientCharBase {
 public:
  LayoutChar() : CClientCharBase(0) {}
  uint32_t getDBID() override { return dbid; }
  bool getBone(int32_t boneId, orvix::utils::AutoRef<orvix::engine::Character>& model,
               std::string& boneName) override {
    ++boneAsks;
    if (boneId != 1 || !mount) return false;
    model = mount;
    boneName = mountBone;
    return true;
  }

  uint32_t dbid = 0;
  int boneAsks = 0;
  orvix::utils::AutoRef<orvix::engine::Character> mount;
  std::string mountBone;
};

// The points of the kinds with the local player's option bits.
class LayoutPoints : public RecordingKindPoints {
 public:
  bool displayOption(int32_t bit) override { return (options >> bit) & 1; }
  uint64_t options = 0;
};

class CharLayoutTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    client::characters::setCharKindPoints(&layoutPoints_);
    orvix::engine::RegisterGUIClasses();
    q5Kernel_RegisterObjectType("Ntextsegment", &orvix::engine::createEngineObject<Ntextsegment>,
                                &orvix::engine::destroyEngineObject<Ntextsegment>,
                                &Ntextsegment::Ntextsegment_ScriptInterface::instance());
    ownManager_ = orvix::engine::GUIManager::existing() == nullptr;
    orvix::engine::GUIManager::instance();
    projection_.width = 800;
    projection_.height = 600;
    setDepth(0.5f);
  }
  void TearDown() override {
    character_.reset();
    client::characters::setCharTeamManager(nullptr);
    if (fontStarted_) {
      orvix::engine::SetTextFontLookup(nullptr);
      orvix::test::StopGuiTestFont();
    }
    cvdata::CIconRes::instance().Unload();
    if (ownManager_) orvix::engine::GUIManager::destroyInstance();
    KindTest::TearDown();
  }

  // The camera: x and y shrunk tenfold, the points of the plane z = 0 at
  // the depth.
  void setDepth(float depth) {
    orvix::math::Matrix44f& m = projection_.viewProjection;
    m.identity();
    m.set(0, 0, 0.1f);
    m.set(1, 1, 0.1f);
    m.set(2, 2, 0.01f);
    m.set(2, 3, depth);
  }

  // The character at the origin whose head point (1.8 + 0.2 up) is pixel
  // (400, 240).
  LayoutChar& character() {
    if (!character_) {
      character_ = std::make_unique<LayoutChar>();
      character_->Height = 1.8f;
      character_->_bHeadNameShown = 1;
    }
    return *character_;
  }

  // The DejaVu Sans font for the lines; false (with the failure
  // reported) when the font is not in place.
  bool startFont() {
    fontStarted_ = true;
    if (!orvix::test::StartGuiTestFont(16)) return false;
    orvix::engine::SetTextFontLookup(
        [](const char*) -> orvix::font::FontHandle { return orvix::test::GuiTestFont(); });
    return true;
  }

  // A text line with the text, measured in the font (when started).
  orvix::utils::AutoRef<orvix::engine::Node> line(const std::string& text) {
    orvix::utils::AutoRef<Ntextsegment> made(q5Kernel_CreateObject("Ntextsegment", nullptr));
    EXPECT_TRUE(made);
    if (!made) return {};
    made->setFontName("lines");
    made->setText(text);
    made->setPosition(-7, -7);
    return orvix::utils::AutoRef<orvix::engine::Node>(made.get());
  }
  static Ntextsegment& text(const orvix::utils::AutoRef<orvix::engine::Node>& node) {
    return dynamic_cast<Ntextsegment&>(*node);
  }
  static int32_t width(const orvix::utils::AutoRef<orvix::engine::Node>& node) {
    int32_t w = 0;
    text(node).getTextExtent(nullptr, nullptr, &w, nullptr);
    return w;
  }

  // A label of the interface, shown.
  static WidgetRef label() {
    const int32_t rect[4] = {0, 0, 0, 0};
    return orvix::engine::GUIManager::instance().createWidget("label", "", "", nullptr, rect, 0);
  }

  // A team of the member count whose captain is member 1, with the name,
  // title flag and password; the character is its member 1 or 2.
  zephrin::Team& joinTeam(CClientCharBase& c, uint8_t members, bool title, const char* password,
                          bool captain = true) {
    zephrin::TeamMember member;
    member._mpidTeam = orvix::kernel::bxMPID{0x10, 0x20};
    for (uint8_t i = 0; i < members; ++i) {
      member._cIndex = i;
      member._nDBID = 70 + i;
      EXPECT_TRUE(teams_.addTeamMember(&member));
    }
    const orvix::kernel::bxMPID local = teams_._mapTeamLocal.at(member._mpidTeam);
    EXPECT_TRUE(teams_.setCaptain(member._mpidTeam, 1));
    zephrin::Team& team = *teams_.getTeam(local);
    team.setName("Wolves");
    team._bNameShow = title ? 1 : 0;
    team.setPassword(password);
    client::characters::setCharTeamManager(&teams_);
    c._mpidTeamLocal = local;
    c._cTeamIndex = captain ? 1 : 2;
    return team;
  }

  void layout() { character().updateHeadScreenLayout(projection_); }

  LayoutPoints layoutPoints_;
  HeadScreenProjection projection_;
  std::unique_ptr<LayoutChar> character_;
  zephrin::TeamManager_Local teams_;

 private:
  bool ownManager_ = false;
  bool fontStarted_ = false;
};

}  // namespace cvchars::test
