#pragma once
// The fakes of the headless game object, without a test framework (the
// fuzz targets use them too): a recorder of calls, a recording view port,
// figures that note their deletion, a recording connection and loading
// dialog, a dialog port that answers a dot map.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/characters/display_figure.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "orvix/engine/group.h"
#include "orvix/netio/net_tcp.h"
#include "support/scene_test_nodes.h"

namespace cvgame::world::test {

// Everything the fakes saw, in order.
struct Recorder {
  std::vector<std::string> calls;
  void note(std::string call) { calls.push_back(std::move(call)); }
  size_t count(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
  // The position of the first such call, or calls.size().
  size_t indexOf(const std::string& call) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return i;
    return calls.size();
  }
};

class RecordingViewPort : public GameViewPort {
 public:
  explicit RecordingViewPort(Recorder& recorder) : recorder_(recorder) {
    orvix::test::registerSceneTestClasses();
    scene_ = makeGroup("test::scene");
    effects_ = makeGroup("test::effects");
  }
  orvix::engine::Node* sceneRoot() override { return scene_.get(); }
  orvix::engine::Node* effectRoot() override { return effects_.get(); }
  void setLevel(orvix::engine::Node* level) override {
    level_ = level;
    recorder_.note(level != nullptr ? "view:setLevel" : "view:setLevel none");
  }
  void setCameraLookAt(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
                       const orvix::math::Vector3f&) override {
    eye_ = eye;
    target_ = target;
    recorder_.note("view:camera");
  }
  bool guiRootShown() override { return gui_; }
  void showGuiRoot(bool shown) override {
    gui_ = shown;
    recorder_.note(shown ? "view:gui shown" : "view:gui hidden");
  }
  void boxBackToLogin(const char* key) override {
    recorder_.note(std::string("view:boxBackToLogin ") + key);
  }
  void stopCameraPath() override { recorder_.note("view:stopCameraPath"); }
  void enterGame() override {
    recorder_.note("view:enterGame");
    if (game != nullptr) game->setInGame(true);
  }
  void resetFrameTimer() override { recorder_.note("view:resetFrameTimer"); }
  void quit() override { recorder_.note("view:quit"); }
  // The mouse ray the test gives (none until it sets one).
  bool pickRay(orvix::math::Vector3f& origin, orvix::math::Vector3f& direction,
               float& length) override {
    if (!rayGiven_) return false;
    origin = rayOrigin_;
    direction = rayDirection_;
    length = 300.0f;
    return true;
  }
  // The render window's services: warps and drag ends noted, the held
  // keys the test gives.
  void warpCursor(int32_t x, int32_t y) override {
    recorder_.note("view:warp " + std::to_string(x) + "," + std::to_string(y));
  }
  void endDrag() override { recorder_.note("view:endDrag"); }
  bool keyHeld(uint32_t key) override { return heldKeys_.count(key) != 0; }
  // The head layout's camera the test gives (none until it sets one).
  bool headProjection(client::characters::HeadScreenProjection& projection) override {
    if (!projectionGiven_) return false;
    projection = projection_;
    return true;
  }
  std::set<uint32_t> heldKeys_;
  bool projectionGiven_ = false;
  client::characters::HeadScreenProjection projection_;
  CGame* game = nullptr;
  bool rayGiven_ = false;
  orvix::math::Vector3f rayOrigin_, rayDirection_;

  orvix::engine::Group* scene() const { return dynamic_cast<orvix::engine::Group*>(scene_.get()); }
  orvix::engine::Group* effects() const {
    return dynamic_cast<orvix::engine::Group*>(effects_.get());
  }
  orvix::engine::Node* level_ = nullptr;
  orvix::math::Vector3f eye_, target_;
  bool gui_ = true;

 private:
  static CGame::NodeRef makeGroup(const char* name) {
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Group", name);
    return CGame::NodeRef(dynamic_cast<orvix::engine::Node*>(made.get()));
  }
  Recorder& recorder_;
  CGame::NodeRef scene_, effects_;
};

// Where the noted characters tell the head text and stall look refreshes
// and magic effects that the game asks of them; empty: nowhere.
inline std::function<void(const std::string& call)>& characterCallSink() {
  static std::function<void(const std::string& call)> sink;
  return sink;
}

// Where the noted characters tell the team title and shadow refreshes that
// the game asks of them, with the character's name and the shadow's
// setting; empty: nowhere.
using CharacterLabelSink =
    std::function<void(const std::string& name, const std::string& operation, int32_t value)>;
inline CharacterLabelSink& characterLabelSink() {
  static CharacterLabelSink sink;
  return sink;
}

// A character of the kind that tells the sinks what the game asks of it
// (its head text, stall look, team title and shadow refreshes and magic
// effects) before it does it.
template <class Base>
class SinkingCharacter : public Base {
 public:
  using Base::Base;
  void refreshHeadText() override {
    if (characterCallSink()) characterCallSink()("headText " + this->Name);
    Base::refreshHeadText();
  }
  void refreshStallLook() override {
    if (characterCallSink()) characterCallSink()("stallSign " + this->Name);
    Base::refreshStallLook();
  }
  void AddMagicEffect(int16_t func, int32_t value, int32_t func2,
                      const client::characters::AttackRecord* atk) override {
    if (characterCallSink())
      characterCallSink()("effect " + this->Name + " " + std::to_string(func));
    Base::AddMagicEffect(func, value, func2, atk);
  }
  void updateTeamTitle() override {
    if (characterLabelSink()) characterLabelSink()(this->Name, "teamLabel", 0);
    Base::updateTeamTitle();
  }
  void setShadowVisible(bool show) override {
    if (characterLabelSink()) characterLabelSink()(this->Name, "shadow", show ? 1 : 0);
    Base::setShadowVisible(show);
  }
};

// A figure that notes its deletion and what the game asks of it.
template <class Base>
class NotedCharacter : public SinkingCharacter<Base> {
 public:
  NotedCharacter(Recorder& recorder, std::string name, const bxMPID& id)
      : SinkingCharacter<Base>(0), recorder_(recorder), label_(std::move(name)) {
    this->MPID = id;
    this->Name = label_;
  }
  ~NotedCharacter() override { recorder_.note("delete " + label_); }

 private:
  Recorder& recorder_;
  std::string label_;
};
using NotedPlayer = NotedCharacter<client::characters::CClientCharPlayer>;
using NotedUser = NotedCharacter<client::characters::CClientCharUser>;
using NotedChar = NotedCharacter<client::characters::CClientCharBase>;

class RecordingConnection : public cvgame::net::CClientNetIO {
 public:
  explicit RecordingConnection(Recorder& recorder) : recorder_(recorder) {}
  bool Init() override { return true; }
  void Release() override {}
  void ProcessMessages() override { recorder_.note("net:process"); }
  bool ConnectToServer(int32_t, uint32_t) override { return true; }
  void Disconnect() override { ++disconnects; }
  bool Send(const void* data, uint32_t length, bool wrap) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    requests.push_back({std::vector<uint8_t>(bytes, bytes + length), wrap});
    return true;
  }
  bool SendWrapped(const void* data, uint32_t length, bool) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    sent.emplace_back(bytes, bytes + length);
    recorder_.note("net:send");
    return true;
  }
  bool SendVia1019(const void*, uint32_t, bool) override { return true; }
  bool SendVia1316(const void*, uint32_t, bool) override { return true; }
  bool SendVia1053(const void*, uint32_t, bool) override { return true; }
  bool SendVia1212(const void*, uint32_t, bool) override { return true; }
  bool SendVia1219(const void*, uint32_t, bool) override { return true; }
  bool IsHandle(const orvix::netio::NetInfo*) const override { return true; }
  void OnClose(orvix::netio::NetInfo*) override {}
  void OnConnected(orvix::netio::NetInfo*) override {}
  orvix::netio::NetInfo* getConnectionInfo() override { return nullptr; }
  void SetMode(int32_t value) override { mode = value; }

  int32_t mode = 0;
  int disconnects = 0;
  std::vector<std::vector<uint8_t>> sent;
  // What Send took, with its wrap flag.
  struct Request {
    std::vector<uint8_t> bytes;
    bool wrap = false;
  };
  std::vector<Request> requests;

 private:
  Recorder& recorder_;
};

class RecordingLoading : public GameLoading {
 public:
  explicit RecordingLoading(Recorder& recorder) : recorder_(recorder) {}
  void setCompletion(std::function<void()> completion) override {
    completion_ = std::move(completion);
  }
  bool shown() override { return shown_; }
  void show(int32_t mapId) override {
    shown_ = true;
    percent = 0;
    recorder_.note("loading:show " + std::to_string(mapId));
  }
  void advance(int32_t step) override {
    steps.push_back(step);
    percent = std::min(99, percent + step);
  }
  void finish() override {
    recorder_.note("loading:finish");
    percent = 100;
    shown_ = false;
    if (completion_) {
      auto completion = std::move(completion_);
      completion();
    }
  }
  void setMinimumTime(float seconds) override { minimum = seconds; }
  std::vector<int32_t> steps;
  int32_t percent = 0;
  float minimum = -1.0f;

 private:
  Recorder& recorder_;
  std::function<void()> completion_;
  bool shown_ = false;
};

// A figure of a maker of the test's own: it records the looks it is given
// and builds nothing. A ray meets it at the distance the test gives (none:
// below 0).
class LookRecordingFigure : public client::characters::DisplayFigure {
 public:
  LookRecordingFigure(client::characters::ClientCharKind kind, std::vector<uint32_t>* looks)
      : DisplayFigure(kind), looks_(looks) {}
  bool setLook(uint32_t lookId, int32_t) override {
    looks_->push_back(lookId);
    return true;
  }
  bool checkPositionCollision(const orvix::math::Vector3f&, const orvix::math::Vector3f&,
                              float& distance) override {
    if (metAt < 0.0f) return false;
    distance = metAt;
    return true;
  }
  float metAt = -1.0f;

 private:
  std::vector<uint32_t>* looks_;
};

// A dialog port whose maps group answers the world map's dot map given
// (none while null); every other group answers neutrally.
class DotMapDialogPort : public GameDialogPort {
 public:
  orvix::engine::GUI_dotmap* worldDotMap() override { return dots; }
  orvix::engine::GUI_dotmap* dots = nullptr;
};

}  // namespace cvgame::world::test
