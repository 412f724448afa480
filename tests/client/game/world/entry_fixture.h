#pragma once
// The headless game object with a recording connection and loading dialog,
// a level table of two maps whose scenes report load units, and the world
// entry and teleport messages built by the connection's encoders.
#include <optional>
#include <string>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "game_fixture.h"
#include "orvix/netio/net_tcp.h"

namespace cvgame::world::test {

class WorldEntryTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    game_.reset();
    GameServices more = services();
    more.connection = &connection_;
    more.loading = &loading_;
    more.tickMs = [this] { return tickMs_; };
    more.levelOf = [](int32_t mapId) -> std::optional<LevelInfo> {
      if (mapId == 1) return LevelInfo{"/scene/world.xml", true, -2.0f};
      if (mapId == 2) return LevelInfo{"/scene/second.xml", false, 0.0f};
      return std::nullopt;
    };
    more.loadScene = [this](const std::string& file, orvix::engine::Node* level,
                            const std::function<void(int32_t)>& progress) {
      recorder_.note("scene:" + file);
      sceneLevel_ = level;
      if (fillScene_) fillScene_(level);
      for (int32_t units : sceneUnits_) progress(units);
      return true;
    };
    addServices(more);
    game_ = std::make_unique<CGame>(more);
    view_.game = game_.get();
    info_.handle = bxMPID{77, 88};
    log_.clear();
  }

  // What a test adds to the services before the game object is made.
  virtual void addServices(GameServices&) {}

  // A full entry to map 1 at (10, 0, 20).
  static msg::PlayerLogin entry(uint8_t kind, uint32_t entryCount) {
    msg::PlayerLogin login;
    login.user = {{5, 6}};
    login.role = {{7, 8}};
    login.kind = kind;
    login.setRecordU32(19, 4242);
    msg::setFieldText(reinterpret_cast<char*>(login.record) + 6, 31, "Hero");
    login.setRecordU8(56, 1);
    login.setRecordU8(57, 3);
    login.setRecordU16(228, 1);
    login.setRecordF32(230, 0.0f);
    login.setRecordF32(234, 10.0f);
    login.setRecordF32(238, 0.0f);
    login.setRecordF32(242, 20.0f);
    login.setRecordU32(294, entryCount);
    login.setRecordU32(402, 0);
    login.secondsLeftA = 100;
    login.secondsLeftB = ~0ull - 5;
    login.faction = 9;
    return login;
  }
  static msg::Bytes bytesOf(const msg::PlayerLogin& login) {
    msg::Bytes bytes;
    msg::encode(login, bytes);
    return bytes;
  }
  static msg::Bytes teleport(uint32_t mapId, uint32_t homeId, uint8_t kind, float x = 1.0f,
                             float y = 2.0f, float z = 3.0f) {
    msg::Teleport message;
    message.mapId = mapId;
    message.homeId = homeId;
    message.kind = kind;
    message.position[0] = x;
    message.position[1] = y;
    message.position[2] = z;
    msg::Bytes bytes;
    msg::encode(message, bytes);
    return bytes;
  }
  int receive(const msg::Bytes& bytes) {
    return game_->handleMessage(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), &info_,
                                bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  RecordingConnection connection_{recorder_};
  RecordingLoading loading_{recorder_};
  orvix::netio::NetInfo info_;
  uint32_t tickMs_ = 50000;
  std::vector<int32_t> sceneUnits_;
  // The level node the last scene was loaded into, and what a test puts
  // into it as the scene loads.
  orvix::engine::Node* sceneLevel_ = nullptr;
  std::function<void(orvix::engine::Node*)> fillScene_;
};

}  // namespace cvgame::world::test
