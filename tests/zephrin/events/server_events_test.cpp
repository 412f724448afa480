// Client events: registration, delivery in posting order in the next frame,
// records given back to the pool, and posting threads beside a dispatching
// main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "support/capture_appender.h"
#include "zephrin/server_events.h"

namespace zephrin::test {
namespace {

struct Delivered {
  int32_t type;
  uint32_t param1;
  uint32_t param2;
  bool operator==(const Delivered&) const = default;
};

struct RecordingCallback : ServerEventCallback {
  bool onEvent(ServerEvent& event) override {
    delivered.push_back({event.eventType, event.param1, event.param2});
    threads.push_back(std::this_thread::get_id());
    if (repost != nullptr && event.param1 == 1) repost->postEvent(event.eventType, 2, 0);
    return false;  // the result is not used
  }
  std::vector<Delivered> delivered;
  std::vector<std::thread::id> threads;
  ServerEventMgr* repost = nullptr;
};

class ServerEventsTest : public ::testing::Test {
 protected:
  ServerEventMgr events;
  RecordingCallback login;
  RecordingCallback back;
  orvix::test::CaptureAppender log;
};

TEST_F(ServerEventsTest, RegistrationRefusesBadTypesAndSecondCallbacks) {
  RecordingCallback other;
  struct Case {
    int32_t type;
    ServerEventCallback* callback;
    const char* line;
  };
  const Case cases[] = {
      {0, &login, nullptr},
      {0, &other, "[ServerEventMgr:RegiestEvent] event(0) regist more than once\r\n"},
      {64, &other, "[ServerEventMgr:RegiestEvent] event(64) >= SERVEREVENT_COUNT(64)\r\n"},
      {-1, &other, "[ServerEventMgr:RegiestEvent] event(-1) >= SERVEREVENT_COUNT(64)\r\n"},
      {63, &back, nullptr},
  };
  for (const Case& c : cases) {
    log.clear();
    events.RegiestEvent(c.type, c.callback);
    EXPECT_EQ(log.messages(),
              c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{})
        << c.type;
  }
  events.postEvent(0, 5, 6);
  events.postEvent(63, 7, 8);
  events.DispachEvent();
  EXPECT_EQ(login.delivered, (std::vector<Delivered>{{0, 5, 6}}));
  EXPECT_EQ(back.delivered, (std::vector<Delivered>{{63, 7, 8}}));
  EXPECT_TRUE(other.delivered.empty());
}

TEST_F(ServerEventsTest, EventsArriveOnceInPostingOrderInTheNextFrame) {
  events.RegiestEvent(CLIENTEVENT_STARTLOGIN, &login);
  events.RegiestEvent(CLIENTEVENT_SELECT_BACKTO_LOGIN, &login);
  login.repost = &events;
  events.postEvent(CLIENTEVENT_SELECT_BACKTO_LOGIN, 0, 0);
  events.postEvent(CLIENTEVENT_STARTLOGIN, 1, 0);
  events.postEvent(CLIENTEVENT_STARTLOGIN, 0, 9);
  EXPECT_TRUE(login.delivered.empty());
  events.DispachEvent();
  EXPECT_EQ(login.delivered, (std::vector<Delivered>{{1, 0, 0}, {0, 1, 0}, {0, 0, 9}}));
  EXPECT_EQ(events.pendingCount(), 1u) << "the callback's event waits for the next frame";
  events.DispachEvent();
  EXPECT_EQ(login.delivered.back(), (Delivered{0, 2, 0}));
  EXPECT_EQ(login.delivered.size(), 4u);
  events.DispachEvent();
  EXPECT_EQ(login.delivered.size(), 4u);
  EXPECT_EQ(events.pool().usedCount(), 0u);
}

TEST_F(ServerEventsTest, UnregisteredTypesAreLoggedAndTheirRecordsReturned) {
  for (int frame = 0; frame < 200; ++frame) {
    events.postEvent(5, 0, 0);
    events.postEvent(70, 0, 0);
    events.postEvent(-3, 0, 0);
    log.clear();
    events.DispachEvent();
    ASSERT_EQ(log.messages(),
              (std::vector<std::string>{
                  "[ ServerEventMgr::DispachEvent]dispatch unreg eventtype 5\r\n",
                  "[ ServerEventMgr::DispachEvent]dispatch unreg eventtype 70\r\n",
                  "[ ServerEventMgr::DispachEvent]dispatch unreg eventtype -3\r\n"}));
    ASSERT_EQ(events.pool().usedCount(), 0u) << frame;
  }
  EXPECT_EQ(events.pool().maxCount(), 64u) << "the pool never grew past its first block";
}

// Each thread posts half of its events, meets the others and the main
// thread at a barrier, and posts the rest while the main thread dispatches.
// The first dispatch after the barrier must deliver every event of the
// first halves; at the end every event has arrived once, each thread's in
// its posting order, all on the main thread.
TEST_F(ServerEventsTest, ThreadsPostWhileTheMainThreadDispatches) {
  constexpr int kThreads = 4;
  constexpr uint32_t kPerThread = 2000;
  events.RegiestEvent(CLIENTEVENT_STARTLOGIN, &login);
  std::barrier start(kThreads + 1);
  std::barrier middle(kThreads + 1);
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      start.arrive_and_wait();
      for (uint32_t i = 0; i < kPerThread; ++i) {
        if (i == kPerThread / 2) middle.arrive_and_wait();
        events.postEvent(CLIENTEVENT_STARTLOGIN, static_cast<uint32_t>(t), i);
      }
      finished.fetch_add(1);
    });
  }
  start.arrive_and_wait();
  events.DispachEvent();
  middle.arrive_and_wait();
  events.DispachEvent();
  EXPECT_GE(login.delivered.size(), kThreads * kPerThread / 2);
  while (finished.load() < kThreads) events.DispachEvent();
  for (std::thread& poster : posters) poster.join();
  events.DispachEvent();
  ASSERT_EQ(login.delivered.size(), kThreads * kPerThread);
  std::vector<uint32_t> next(kThreads, 0);
  for (const Delivered& d : login.delivered) {
    ASSERT_LT(d.param1, static_cast<uint32_t>(kThreads));
    ASSERT_EQ(d.param2, next[d.param1]) << "each thread's events arrive in its posting order";
    ++next[d.param1];
  }
  for (const std::thread::id& id : login.threads) ASSERT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(events.pool().usedCount(), 0u);
  EXPECT_EQ(events.pendingCount(), 0u);
}

TEST(ServerEventsInstance, OneManagerForTheProcess) {
  EXPECT_EQ(&ServerEventMgr::getInstance(), &ServerEventMgr::getInstance());
}

}  // namespace
}  // namespace zephrin::test
