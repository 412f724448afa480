// Character creation: newchar.xml and its failures, the first and later
// entries with the loading screen, the camera flown or set between races,
// the figures' looks, actions, highlight and turning; the dialog's look
// choices wrapping, the sex reset, the class the scripts allow but the
// file lacks, names of 30 and 31 bytes, and the create request 360 with
// the creation result 362 (whole and cut) through the game-server
// stand-in on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/net_pump.h"
#include "client/shell/new_char_dialog.h"
#include "client/shell/new_char_entry.h"
#include "client/shell/new_char_scene.h"
#include "client/shell/portrait_3d.h"
#include "client/shell/select_screen.h"
#include "login_road.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/netio/net_tcp.h"
#include "script/lua_manager.h"
#include "selection_fixtures.h"
#include "support/camera_path_writer.h"
#include "support/capture_appender.h"
#include "support/char_look_writer.h"
#include "support/data_config_mount.h"
#include "support/gui_test_fixture.h"
#include "support/layout_writer.h"
#include "support/new_char_fixtures.h"
#include "support/temp_dir.h"

namespace new_char_tests {

using client::shell::CDlgSelect_NewChar;
using client::shell::CSelect;
using client::shell::NewChar_Scene;
using client::shell::NewCharFigure;
using orvix::engine::CMsgBox;
using orvix::engine::GUIEvent;
using orvix::math::Vector3f;
using orvix::test::CameraPathWriter;
using orvix::test::PathFileWriter;

// Every call a figure gets, as "index:what".
class RecordingFigure : public NewCharFigure {
 public:
  RecordingFigure(std::vector<std::string>* log, int index, float* pick)
      : log_(log), index_(index), pick_(pick) {}
  void setLook(int32_t look) override { note("look=" + std::to_string(look)); }
  void applyChoice(client::shell::LookChoice kind, uint8_t index, bool helm) override {
    note("choice" + std::to_string(kind) + "=" + std::to_string(index) + (helm ? "h" : ""));
  }
  void resetAction() override { note("reset"); }
  void equip(int32_t position, int32_t item) override {
    note("equip" + std::to_string(position) + "=" + std::to_string(item));
  }
  void setBattleState(int32_t a, int32_t) override { note("battle=" + std::to_string(a)); }
  void playAction(int32_t action) override { note("action=" + std::to_string(action)); }
  void setPosition(const Vector3f& p) override {
    note("pos=" + std::to_string(static_cast<int>(p.x)) + "," +
         std::to_string(static_cast<int>(p.z)));
  }
  void update(float) override {}
  void turn(float radians) override { note(radians < 0 ? "turn-left" : "turn-right"); }
  bool pickDistance(int32_t, int32_t, float& distance) override {
    if (*pick_ < 0) return false;
    distance = *pick_;
    return true;
  }
  void setHighlight(bool on) override { note(on ? "lit" : "unlit"); }

 private:
  void note(const std::string& what) { log_->push_back(std::to_string(index_) + ":" + what); }
  std::vector<std::string>* log_;
  int index_;
  float* pick_;
};

class NewCharTest : public ::testing::Test {
 public:
  void SetUp() override {
    orvix::test::StartGuiKernel();
    orvix::engine::registerEngineObjectTypes();
    orvix::netio::NetIO_Init();
    codePage_ = orvix::kernel::GetInternalCodePage();
    orvix::kernel::SetInternalCodePage(65001);
    const int32_t screen[4] = {0, 0, 640, 480};
    orvix::engine::GUIManager::instance().setRect(screen);
    q5Kernel_CreateDirectory("/gui");
    ASSERT_TRUE(q5Kernel_MountVFS("/gui", orvix::kernel::VFS_TYPE_PHYSICS, gui_.root().c_str()));
    std::ofstream(gui_.root() + "/select_newchar.xml", std::ios::binary)
        << orvix::test::WriteAttributeLayout(orvix::test::NewCharControls());
    mount_ = std::make_unique<orvix::test::DataConfigMount>(data_.root());
    ASSERT_TRUE(mount_->mounted());
    client::characters::ResetCharModelConfigForTest();
    data_.write("charlook.xml", orvix::test::NewCharLooks());
    ASSERT_TRUE(client::characters::LoadCharModelConfig());
    writePath("fly_1_2.xml", 2);
    writePath("fly_1_4.xml", 4);
    data_.write("newchar.xml", orvix::test::NewCharXml({}));

    client::shell::NewCharServices s;
    s.loadCameraPath = [](const std::string& file) {
      return client::shell::LoadCameraPathFile(file);
    };
    s.levelExists = [this](int32_t map) { return map == levelId_; };
    s.loadLevel = [this](int32_t, const std::function<void(uint32_t)>& progress) {
      calls_.push_back("loadLevel");
      for (uint32_t ms : {300u, 300u, 400u, 700u}) progress(ms);
      return true;
    };
    s.showLevel = [this] { calls_.push_back("showLevel"); };
    s.clearLevel = [this] { calls_.push_back("clearLevel"); };
    s.addCharacterGroup = [this] { calls_.push_back("addGroup"); };
    s.removeCharacterGroup = [this] { calls_.push_back("removeGroup"); };
    s.showLoading = [this](int32_t map) { calls_.push_back("loading" + std::to_string(map)); };
    s.addLoadingProgress = [this](int32_t n) { progress_.push_back(n); };
    s.hideLoading = [this] { calls_.push_back("hideLoading"); };
    s.setCursorType = [this](int32_t t) { calls_.push_back("cursor" + std::to_string(t)); };
    s.renderOneFrame = [this] { calls_.push_back("frame"); };
    s.setBackgroundLoading = [this](bool on) {
      calls_.push_back(on ? "async-on" : "async-off");
      const bool old = async_;
      async_ = on;
      return old;
    };
    s.setCameraLookAt = [this](const Vector3f& eye, const Vector3f& target, const Vector3f& up) {
      camera_.push_back("at " + text(eye) + " " + text(target) + " " + text(up));
    };
    s.playCameraPath = [this](orvix::engine::CameraPath* path) {
      camera_.push_back("fly " + text(path->getEyePath()->keys().back().value));
    };
    s.stopCameraPath = [this] { calls_.push_back("stopPath"); };
    s.makeFigure = [this](const client::shell::NewCharClass&) -> std::unique_ptr<NewCharFigure> {
      const int index = made_++;
      return std::make_unique<RecordingFigure>(&figures_, index, &pick_[index]);
    };
    s.random = [this](uint32_t n) {
      draws_.push_back(n);
      return n - 1;
    };
    s.showDialog = [this] {
      CDlgSelect_NewChar* dialog = CDlgSelect_NewChar::Instance();
      dialog->setRace(dialog->race() < 0 ? 0 : dialog->race());
      dialog->Show(true, false);
    };
    s.selectDialogClass = [](int32_t c) { CDlgSelect_NewChar::Instance()->setClass(c); };
    NewChar_Scene::SetServices(s);

    net_ = std::make_unique<cvgame::net::CClientNetIO_M>();
    ASSERT_TRUE(net_->Init());
    net_->sServerIP = "127.0.0.1";
    client::shell::NewCharDialogServices d;
    d.connection = net_.get();
    d.scene = [this] { return &scene_; };
    d.getString = [](const char* key) -> const char* {
      static const std::map<std::string, std::string> table = {
          {"NAME_LEN_VALID", "%s: 1 to %d bytes"},
          {"NAME", "Name"},
          {"NEW_NAME_FIND_KEYWORD", "%s is not allowed"}};
      auto at = table.find(key);
      return at != table.end() ? at->second.c_str() : nullptr;
    };
    // Classes 0 and 1 for every race, and class 2 for race 0, which
    // newchar.xml does not give.
    d.checkRaceClasses = [](uint32_t race, uint32_t c) { return c <= 2 || (race == 1 && c == 4); };
    d.callRandomName = [this](const char* field) { scripts_.push_back(field); };
    d.randomName = [this](bool male) { scripts_.push_back(male ? "name-m" : "name-f"); };
    d.nameAllowed = [](const std::string& name) { return name.find('!') == std::string::npos; };
    d.nameFiltered = [](const std::string&) { return false; };
    d.freeSlot = [] { return uint8_t{2}; };
    d.macAddress = [](char* mac, int size) { std::strncpy(mac, "0a-0b-0c-0d-0e-0f", size); };
    d.random = [](uint32_t n) { return n - 1; };
    CDlgSelect_NewChar::SetServices(d);
    log_.clear();
  }

  void TearDown() override {
    CDlgSelect_NewChar::destroy();
    client::shell::NewCharEntry::release();
    NewChar_Scene::SetServices({});
    CDlgSelect_NewChar::SetServices({});
    CSelect::SetServices({});
    client::shell::RegisterSelectHandlers(nullptr);
    cvgame::handlers::setTargetHandler(cvgame::handlers::Target::MyView, nullptr);
    cvgame::handlers::setScriptListeners(nullptr);
    net_.reset();
    orvix::engine::CDlgMgr::instance().destroyAll();
    orvix::engine::GUIManager::destroyInstance();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/gui");
    mount_.reset();
    client::characters::ResetCharModelConfigForTest();
    orvix::kernel::SetInternalCodePage(codePage_);
  }

  static std::string text(const Vector3f& v) {
    return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) +
           "," + std::to_string(static_cast<int>(v.z));
  }
  // A flight ending at eye (race, 1, 5), target (race, 1, 0), up default.
  void writePath(const std::string& name, int race) {
    data_.write(name, CameraPathWriter()
                          .track("eye", PathFileWriter().key(0, 0, 0, 0).key(1000, race, 1, 5))
                          .track("at", PathFileWriter().key(0, 0, 0, 1).key(1000, race, 1, 0))
                          .text());
  }
  CDlgSelect_NewChar* dialog() { return CDlgSelect_NewChar::Instance(); }
  void click(orvix::engine::Widget* widget, uint32_t type = orvix::engine::kEventClick) {
    ASSERT_NE(widget, nullptr);
    GUIEvent event;
    event.type = type;
    event.widget = widget;
    dialog()->ProcessMsg(&event);
  }
  void typeName(const std::string& name) {
    ASSERT_NE(dialog()->nameEdit(), nullptr);
    dialog()->nameEdit()->clearText();
    dialog()->nameEdit()->setMaxLength(200);
    dialog()->nameEdit()->insertTextMB(name.c_str());
  }
  std::vector<std::string> figureCalls(int index) const {
    std::vector<std::string> out;
    const std::string prefix = std::to_string(index) + ":";
    for (const std::string& call : figures_)
      if (call.rfind(prefix, 0) == 0) out.push_back(call.substr(prefix.size()));
    return out;
  }
  bool logged(const std::string& line) const {
    for (const std::string& message : log_.messages())
      if (message == line) return true;
    return false;
  }
  void closeBoxes() {
    while (CMsgBox::openCount() > 0) orvix::engine::CDlgMgr::instance().destroyAll();
  }

  orvix::test::TempDir gui_;
  orvix::test::TempDir data_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
  orvix::test::CaptureAppender log_;
  std::unique_ptr<cvgame::net::CClientNetIO_M> net_;
  NewChar_Scene scene_;
  int32_t levelId_ = 9;
  int made_ = 0;
  float pick_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  bool async_ = false;
  int codePage_ = 0;
  std::vector<std::string> calls_, camera_, figures_, scripts_;
  std::vector<int32_t> progress_;
  std::vector<uint32_t> draws_;
};

// The failures of newchar.xml and its level, each with its line; a missing
// camera path is logged and skipped and the scene still opens.
// The scripts' "ChangeLook" makes the creation dialog once; its argument
// does not matter.
TEST_F(NewCharTest, ChangeLookMakesTheCreationDialogOnce) {
  static const bool registered = (client::shell::RegisterSelectScreenScripts(), true);
  (void)registered;
  CDlgSelect_NewChar::destroy();
  ASSERT_FALSE(CDlgSelect_NewChar::isCreated());
  LuaManager* lua = LuaManager::getInstance();
  ASSERT_TRUE(lua->DoString("ChangeLook(7)"));
  ASSERT_TRUE(CDlgSelect_NewChar::isCreated());
  CDlgSelect_NewChar* made = CDlgSelect_NewChar::Instance();
  ASSERT_TRUE(lua->DoString("ChangeLook(-1)"));
  EXPECT_EQ(CDlgSelect_NewChar::Instance(), made);
}

TEST_F(NewCharTest, ConfigFailuresAndTheirLines) {
  using orvix::test::NewCharPart;
  struct Case {
    const char* name;
    std::vector<NewCharPart> omit;
    int32_t level;
    bool opens;
    const char* line;
  };
  const std::string noConfig = "[NewChar_Scene::loadConfig]:读取配置文件newchar.xml发生错误！";
  const Case cases[] = {
      {"whole", {}, 9, true, nullptr},
      {"no action", {NewCharPart::Action}, 9, false, noConfig.c_str()},
      {"no scene", {NewCharPart::Scene}, 9, false, noConfig.c_str()},
      {"no root", {NewCharPart::Root}, 9, false, noConfig.c_str()},
      {"missing path",
       {NewCharPart::FlyFile},
       9,
       true,
       "[NewChar_Scene::loadConfig] - 飞行路径文件/data/config/missing.xml不存在\n"},
      {"unknown level",
       {},
       5,
       false,
       "[NewChar_Scene::enter] map 9 is not in the level table.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_.write("newchar.xml", orvix::test::NewCharXml(c.omit));
    levelId_ = c.level;
    log_.clear();
    calls_.clear();
    NewChar_Scene scene;
    EXPECT_EQ(scene.enter(), c.opens);
    EXPECT_EQ(scene.active(), c.opens);
    if (c.line != nullptr) EXPECT_TRUE(logged(c.line)) << c.line;
    if (!c.opens) EXPECT_FALSE(async_) << "background loading is set back";
    if (c.omit.empty() && c.opens) EXPECT_EQ(scene.flies().size(), 3u);
    if (!c.omit.empty() && c.omit[0] == NewCharPart::FlyFile) EXPECT_EQ(scene.flies().size(), 2u);
    CDlgSelect_NewChar::destroy();
  }
}

// The first entry advances the loading screen by 5, by the loader's
// milliseconds / 500, by 20 and 25; a later one by 10 and then about 90 in
// steps over 500 ms, and hides it at the end.
TEST_F(NewCharTest, FirstAndLaterEntriesAdvanceTheLoadingScreen) {
  ASSERT_TRUE(scene_.enter());
  EXPECT_EQ(progress_, (std::vector<int32_t>{5, 1, 2, 20, 25}));
  const std::vector<std::string> first = {"async-on",  "cursor0",  "loading9",
                                          "loadLevel", "addGroup", "hideLoading",
                                          "cursor1",   "frame",    "async-off"};
  EXPECT_EQ(calls_, first);
  EXPECT_EQ(made_, 3);
  EXPECT_EQ(figureCalls(0).front(), "look=101");
  scene_.leave();
  EXPECT_FALSE(scene_.active());
  calls_.clear();
  progress_.clear();
  ASSERT_TRUE(scene_.enter());
  EXPECT_EQ(made_, 3) << "the figures are made once";
  EXPECT_EQ(calls_, (std::vector<std::string>{"loading9", "showLevel", "addGroup"}));
  int32_t total = 0;
  for (int frame = 0; frame < 32; ++frame) scene_.update(0.016f);
  for (size_t i = 1; i < progress_.size(); ++i) total += progress_[i];
  EXPECT_EQ(progress_.front(), 10);
  EXPECT_GE(total, 80);
  EXPECT_LE(total, 95);
  EXPECT_EQ(calls_.back(), "hideLoading");
}

// The camera flies where a flight joins the two races, else stands where
// a flight to the race ends (the first "from" of 1 to 4), else at the
// default placement.
TEST_F(NewCharTest, TheCameraFliesOrJumps) {
  data_.write("newchar.xml", orvix::test::NewCharXml({orvix::test::NewCharPart::FlyFile}));
  ASSERT_TRUE(scene_.enter());
  struct Case {
    uint32_t from, to;
    const char* camera;
  };
  const Case cases[] = {
      {1, 2, "fly 2,1,5"},             // 1 -> 2 has its flight
      {4, 2, "at 2,1,5 2,1,0 0,1,0"},  // none from 4: the end of 1 -> 2
      {1, 4, "at 4,1,5 4,1,0 0,1,0"},  // its file is missing: the end of 2 -> 4
      {4, 8, "at 0,0,0 0,0,1 0,1,0"},  // no flight to race 8
  };
  for (const Case& c : cases) {
    scene_.selectRace(c.from);
    camera_.clear();
    scene_.selectRace(c.to);
    ASSERT_EQ(camera_.size(), 1u);
    EXPECT_EQ(camera_[0], c.camera) << c.from << " -> " << c.to;
    EXPECT_EQ(scene_.currentRace(), c.to);
  }
}

// Choosing a class brings its figure to the race's place and rebuilds it:
// look, first choices, its hands, its battle stance and its action; the
// others leave the view.
TEST_F(NewCharTest, ChoosingAClassRebuildsItsFigure) {
  ASSERT_TRUE(scene_.enter());
  figures_.clear();
  click(dialog()->classBox(1));
  EXPECT_EQ(dialog()->classIndex(), 1);
  ASSERT_EQ(dialog()->selectedModel(), 1);
  const std::vector<std::string> calls = figureCalls(1);
  auto has = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  };
  EXPECT_TRUE(has("pos=100,0")) << "the race's place";
  EXPECT_TRUE(has("equip7=0")) << "hands empty while it stands";
  EXPECT_TRUE(has("look=201"));
  EXPECT_TRUE(has("equip7=55"));
  EXPECT_TRUE(has("battle=1"));
  EXPECT_TRUE(has("action=6"));
  EXPECT_EQ(figureCalls(0), (std::vector<std::string>{"pos=1000,0"}));
  EXPECT_TRUE(dialog()->okButton()->isEnabled());
  EXPECT_FLOAT_EQ(scene_.actionCountdownMs(), 4000.0f);  // mintime 2 + drawn 2
  EXPECT_EQ(draws_.back(), 3u);
  // The countdown runs out: the action plays again.
  figures_.clear();
  for (int i = 0; i < 5; ++i) scene_.update(1.0f);
  EXPECT_EQ(figureCalls(1).size(), 1u);
  EXPECT_EQ(figureCalls(1)[0], "action=6");
  // Turning, left before right.
  figures_.clear();
  click(dialog()->findCtrl("select_newchar.button.left"), orvix::engine::kEventLeftDown);
  scene_.update(0.1f);
  scene_.setRotate(true, true);
  scene_.update(0.1f);
  click(dialog()->findCtrl("select_newchar.button.left"), orvix::engine::kEventMouseLeave);
  scene_.update(0.1f);
  EXPECT_EQ(figureCalls(1), (std::vector<std::string>{"turn-left", "turn-left"}));
}

// The pause between actions: the minimum plus a draw below the range;
// a maximum not above the minimum draws nothing.
TEST_F(NewCharTest, ActionPausesAndTheMaximumBelowTheMinimum) {
  ASSERT_TRUE(scene_.enter());
  struct Case {
    int32_t min, max;
    bool draws;
    float pauseMs;
  };
  const Case cases[] = {
      {2, 5, true, 4000}, {3, 3, false, 3000}, {6, 2, false, 6000}, {0, 0, false, 0}};
  for (const Case& c : cases) {
    auto& record = scene_.classRecord(0).sexes[0];
    record.minTime = c.min;
    record.maxTime = c.max;
    draws_.clear();
    scene_.playClassAction(0, true);
    EXPECT_EQ(!draws_.empty(), c.draws) << c.min << "/" << c.max;
    if (c.draws) EXPECT_EQ(draws_[0], static_cast<uint32_t>(c.max - c.min));
    EXPECT_FLOAT_EQ(scene_.actionCountdownMs(), c.pauseMs) << c.min << "/" << c.max;
  }
}

// Previous and next wrap at both ends within each kind's count; random
// stays below it.
TEST_F(NewCharTest, LookChoicesWrap) {
  ASSERT_TRUE(scene_.enter());
  click(dialog()->classBox(0));
  ASSERT_EQ(dialog()->selectedModel(), 0);
  struct Case {
    client::shell::DialogLook look;
    const char* part;
    int32_t count;
  };
  const Case cases[] = {{client::shell::kLookFace, "facestyle", 2},
                        {client::shell::kLookHairStyle, "hairstyle", 3},
                        {client::shell::kLookHairColor, "haircolor", 2},
                        {client::shell::kLookSkinColor, "skincolor", 1},
                        {client::shell::kLookEyeColor, "eyecolor", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    auto* next =
        dialog()->findCtrl(("select_newchar.button." + std::string(c.part) + "next").c_str());
    auto* prev =
        dialog()->findCtrl(("select_newchar.button." + std::string(c.part) + "prev").c_str());
    EXPECT_EQ(dialog()->lookIndex(c.look), 0);
    click(prev);
    EXPECT_EQ(dialog()->lookIndex(c.look), c.count - 1);
    for (int i = 0; i < c.count; ++i) click(next);
    EXPECT_EQ(dialog()->lookIndex(c.look), c.count - 1);
    click(next);
    EXPECT_EQ(dialog()->lookIndex(c.look), 0);
  }
  EXPECT_FALSE(scene_.setLookChoice(0, client::shell::kChoiceHairStyle, 3)) << "beyond the count";
  click(dialog()->findCtrl("select_newchar.button.random"));
  EXPECT_EQ(dialog()->lookIndex(client::shell::kLookHairStyle), 2);
  EXPECT_EQ(scene_.classRecord(0).look[client::shell::kChoiceHairStyle], 2);
  // The labels show the choices' descriptions from the look table.
  EXPECT_EQ(dialog()->lookLabel(client::shell::kLookHairStyle)->getCaption(), "style 2");
  EXPECT_EQ(dialog()->lookLabel(client::shell::kLookSkinColor)->getCaption(), "skin");
}

// Male to female rebuilds the figure with the female look and every
// choice back to 0, and asks for a name.
TEST_F(NewCharTest, ChangingSexResetsTheLookChoices) {
  ASSERT_TRUE(scene_.enter());
  click(dialog()->classBox(0));
  click(dialog()->findCtrl("select_newchar.button.hairstylenext"));
  click(dialog()->findCtrl("select_newchar.button.eyecolornext"));
  ASSERT_EQ(scene_.classRecord(0).look[client::shell::kChoiceHairStyle], 1);
  figures_.clear();
  scripts_.clear();
  click(dialog()->sexBox(false));
  EXPECT_EQ(dialog()->sex(), 1);
  EXPECT_TRUE(dialog()->sexBox(false)->isChecked());
  EXPECT_FALSE(dialog()->sexBox(true)->isChecked());
  EXPECT_EQ(scene_.classRecord(0).sex, 2u);
  for (int i = 0; i < client::shell::kLookCount; ++i)
    EXPECT_EQ(dialog()->lookIndex(static_cast<client::shell::DialogLook>(i)), 0) << i;
  for (uint8_t choice : scene_.classRecord(0).look) EXPECT_EQ(choice, 0);
  EXPECT_EQ(figureCalls(0).front(), "look=102");
  EXPECT_EQ(scripts_, (std::vector<std::string>{"name-f"}));
  // Choosing the same sex again does nothing.
  figures_.clear();
  click(dialog()->sexBox(false));
  EXPECT_TRUE(figureCalls(0).empty());
}

// A class that the scripts allow for the race but newchar.xml does not
// give stays unchosen, with an Info line; a class the scripts refuse has
// its box disabled.
TEST_F(NewCharTest, AClassWithoutAnEntryStaysUnchecked) {
  ASSERT_TRUE(scene_.enter());
  EXPECT_TRUE(dialog()->classBox(2)->isEnabled());
  EXPECT_FALSE(dialog()->classBox(3)->isEnabled());
  click(dialog()->classBox(0));
  log_.clear();
  dialog()->classBox(2)->setChecked(true);  // as the box's own click does
  click(dialog()->classBox(2));
  EXPECT_EQ(dialog()->classIndex(), 0);
  EXPECT_FALSE(dialog()->classBox(2)->isChecked());
  EXPECT_TRUE(dialog()->classBox(0)->isChecked());
  EXPECT_TRUE(logged(
      "[CDlgSelect_NewChar::setClass] race 0 has no class 2 in newchar.xml; not chosen.\r\n"));
}

// Names by bytes of UTF-8: 30 pass and 31 fail, also when made of
// three-byte characters; the refused ones show the box and send nothing.
TEST_F(NewCharTest, NamesOfThirtyAndThirtyOneBytes) {
  ASSERT_TRUE(scene_.enter());
  click(dialog()->classBox(0));
  const std::string cjk = "\xE5\x90\x8D";  // one character, three bytes
  std::string ten, eleven;
  for (int i = 0; i < 10; ++i) ten += cjk;
  eleven = ten + cjk;
  struct Case {
    const char* label;
    std::string name;
    bool accepted;
    const char* box;
  };
  const Case cases[] = {
      {"30 ascii", std::string(30, 'a'), true, nullptr},
      {"31 ascii", std::string(31, 'a'), false, "Name: 1 to 30 bytes"},
      {"ten wide", ten, true, nullptr},
      {"eleven wide", eleven, false, "Name: 1 to 30 bytes"},
      {"one more byte", "a" + ten, false, "Name: 1 to 30 bytes"},
      {"empty", "", false, "Name: 1 to 30 bytes"},
      {"refused by the name check", "bad!", false, "Name is not allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    typeName(c.name);
    dialog()->nameEdit()->prepareCaption();
    ASSERT_EQ(dialog()->nameEdit()->getCaption(), c.name);
    // Without a connection peer the send fails, so only the check is seen
    // here: a refusal opens its box.
    const int boxes = CMsgBox::openCount();
    cvgame::net::CClientNetIO* connection = CDlgSelect_NewChar::services().connection;
    CDlgSelect_NewChar::services().connection = nullptr;
    EXPECT_FALSE(dialog()->sendCreateRole());
    CDlgSelect_NewChar::services().connection = connection;
    EXPECT_EQ(CMsgBox::openCount() > boxes, !c.accepted);
    if (c.box != nullptr) ASSERT_NE(CMsgBox::openCount(), 0);
    closeBoxes();
  }
}

// 360 of 62 bytes reaches the stand-in with the choices, and its 362
// adds the role, closes the dialog and leaves the scene; a 362 of 78 bytes
// is refused with its line and changes nothing.
TEST_F(NewCharTest, CreateRequestAndItsResultThroughTheStandIn) {
  struct Case {
    uint32_t cut;
    bool added;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.cut);
    orvix::testpeer::LoginRoadConfig config;
    config.cutAnswers = c.cut;
    // The connect's login is answered with an error no one here reads.
    config.script = orvix::testpeer::LoginScript::LoginError;
    orvix::testpeer::LoginRoadPeer peer(config);
    client::shell::SelectServices selectServices;
    selectServices.connection = net_.get();
    int rowsSelected = 0;
    selectServices.selectRow = [&](int32_t) { ++rowsSelected; };
    CSelect::SetServices(selectServices);
    CSelect select;
    client::shell::NewCharEntry::SetServices({});
    ASSERT_NO_FATAL_FAILURE(
        selection_fixtures::ConnectWithSelectionHandlers(*net_, peer, [&] { return &select; }));

    NewChar_Scene* scene = client::shell::NewCharEntry::scene();
    CDlgSelect_NewChar::services().scene = [scene] { return scene; };
    ASSERT_TRUE(client::shell::NewCharEntry::start(select));
    EXPECT_EQ(client::shell::NewCharEntry::newRoleSlot(), 0);
    click(dialog()->raceBox(1));
    click(dialog()->classBox(1));
    click(dialog()->sexBox(false));
    click(dialog()->findCtrl("select_newchar.button.hairstylenext"));
    click(dialog()->findCtrl("select_newchar.button.facestylenext"));
    typeName("Maker");
    log_.clear();
    EXPECT_EQ(dialog()->ProcessKeyDown(client::shell::kNewCharKeyEnter), 1);
    EXPECT_FALSE(dialog()->okButton()->isEnabled());
    EXPECT_FALSE(dialog()->returnButton()->isEnabled());
    // Enter again while the answer is awaited sends nothing.
    dialog()->ProcessKeyDown(client::shell::kNewCharKeyEnter);
    ASSERT_TRUE(peer.step());  // the login message of the connect
    ASSERT_TRUE(peer.step());
    const cvgame::msg::Bytes* found = nullptr;
    for (const auto& got : peer.received())
      if (got.id == cvgame::msg::kCreateRole) found = &got.message;
    ASSERT_NE(found, nullptr);
    const cvgame::msg::Bytes& sent = *found;
    ASSERT_EQ(sent.size(), 62u);
    EXPECT_EQ(sent[0] | sent[1] << 8, 360);
    EXPECT_EQ(sent[2], 2) << "the slot the selection chose";
    EXPECT_STREQ(reinterpret_cast<const char*>(&sent[3]), "Maker");
    EXPECT_EQ(sent[34], 2) << "race bit";
    EXPECT_EQ(sent[35] | sent[36] << 8, 2) << "class bit";
    EXPECT_EQ(sent[37], 0);
    EXPECT_EQ(sent[38], 2) << "female";
    EXPECT_EQ(sent[39], 1) << "hair style";
    EXPECT_EQ(sent[41], 1) << "face style";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[44]), 17), "0a-0b-0c-0d-0e-0f");
    const bool answered = cvgame::test::pumpUntil(*net_, [&] {
      return select.roleCount() == 1 ||
             logged("[CSlect::OnS2CPlayerCreateRole]:数据包大小错误!\r\n");
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(select.roleCount(), c.added ? 1 : 0);
    if (c.added) {
      EXPECT_EQ(select.selected(), 2);
      EXPECT_EQ(cvgame::msg::fieldText(select.role(2).name, 31), "Maker");
      EXPECT_EQ(rowsSelected, 1);
      EXPECT_FALSE(dialog()->isShow());
      EXPECT_FALSE(scene->active());
      EXPECT_TRUE(dialog()->returnButton()->isEnabled());
    } else {
      EXPECT_TRUE(scene->active());
      EXPECT_FALSE(dialog()->okButton()->isEnabled()) << "still waiting";
    }
    net_->Disconnect();
    CDlgSelect_NewChar::destroy();
    client::shell::NewCharEntry::release();
    client::shell::RegisterSelectHandlers(nullptr);
    made_ = 0;
  }
}

// The pointer over a figure lights it (the nearest of those hit); a click
// chooses its class in the dialog; leaving the scene puts the light out.
TEST_F(NewCharTest, HoverAndClickPickTheNearestFigure) {
  ASSERT_TRUE(scene_.enter());
  figures_.clear();
  pick_[0] = 8.0f;
  pick_[2] = 3.0f;
  scene_.onMouseMove(10, 10);
  EXPECT_EQ(scene_.hovered(), 2);
  EXPECT_EQ(figureCalls(2), (std::vector<std::string>{"lit"}));
  pick_[2] = -1.0f;
  scene_.onMouseMove(10, 10);
  EXPECT_EQ(scene_.hovered(), 0);
  EXPECT_EQ(figureCalls(2), (std::vector<std::string>{"lit", "unlit"}));
  EXPECT_TRUE(scene_.onMouseClick(10, 10));
  EXPECT_EQ(dialog()->classIndex(), 0) << "figure 0 is class bit 1";
  scene_.leave();
  EXPECT_EQ(scene_.hovered(), -1);
  EXPECT_EQ(figureCalls(0).back(), "unlit");
}

// Return without a class goes back to the selection; with one it only
// clears the class. Escape does the same unless return is disabled.
TEST_F(NewCharTest, ReturnAndEscape) {
  int backs = 0;
  CDlgSelect_NewChar::services().backToSelection = [&] { ++backs; };
  ASSERT_TRUE(scene_.enter());
  click(dialog()->classBox(0));
  dialog()->ProcessKeyDown(client::shell::kNewCharKeyEscape);
  EXPECT_EQ(dialog()->classIndex(), -1);
  EXPECT_EQ(backs, 0);
  EXPECT_FALSE(dialog()->okButton()->isEnabled());
  EXPECT_EQ(dialog()->lookLabel(client::shell::kLookFace)->getCaption(), "STRING_HEAD");
  dialog()->ProcessKeyDown(client::shell::kNewCharKeyEscape);
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(dialog()->isShow());
  EXPECT_EQ(scripts_.back(), "cleanCache");
}

// While the creation scene is shown the selection's frame is the scene's:
// its countdowns run and the loading screen ends; the stage's end frees
// the scene.
TEST_F(NewCharTest, TheSelectionFrameRunsTheCreationScene) {
  std::unique_ptr<CSelect> select = client::shell::MakeSelectWithCreation();
  NewChar_Scene* scene = client::shell::NewCharEntry::scene();
  CDlgSelect_NewChar::services().scene = [scene] { return scene; };
  ASSERT_TRUE(client::shell::NewCharEntry::start(*select));
  click(dialog()->classBox(1));
  ASSERT_FLOAT_EQ(scene->actionCountdownMs(), 4000.0f);
  figures_.clear();
  select->update(1.5f);
  EXPECT_FLOAT_EQ(scene->actionCountdownMs(), 2500.0f);
  scene->leave();
  select->update(1.5f);
  EXPECT_FLOAT_EQ(scene->actionCountdownMs(), 2500.0f) << "a hidden scene stands still";
  ASSERT_TRUE(scene->enter());
  calls_.clear();
  for (int i = 0; i < 40; ++i) select->update(0.016f);
  EXPECT_EQ(calls_.back(), "hideLoading");
  select->end();
  EXPECT_FALSE(client::shell::NewCharEntry::sceneExists());
}

}  // namespace new_char_tests
