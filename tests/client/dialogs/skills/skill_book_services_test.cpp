// The skill book's services without installed functions and without a
// running game: no local player (the scripts are not told, no effect), no
// action bars, and the learned skill's custom event queued with the
// script event dispatcher for its next pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/event_dispatcher.h"
#include "skill_messages_fixture.h"

namespace client::dialogs::test {
namespace {

std::vector<std::string> g_learnEvents;
void NoteLearnEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
  g_learnEvents.push_back(std::to_string(event->data1) + " " + std::to_string(event->data2));
}

TEST_F(SkillMessagesTest, WithoutInstalledServicesTheEventGoesToTheScriptDispatcher) {
  SetSkillBookServices({});
  runScript(kCallBackStub);
  orvix::kernel::EventDispatcher& events = orvix::kernel::getScriptListenerRegistry();
  events.dispatchCustomEvents();
  g_learnEvents.clear();
  events.regCustomEventHandler(3, "learned skill test", &NoteLearnEvent, 0);
  events.dispatchCustomEvents();

  ASSERT_EQ(apply(SkillLearnMessage(6, 12, 2)), 0);
  EXPECT_EQ(book().findSkillIndex(12, 2), 6);
  EXPECT_EQ(takeCalls(), "");
  EXPECT_TRUE(g_learnEvents.empty());
  events.dispatchCustomEvents();
  EXPECT_EQ(g_learnEvents, (std::vector<std::string>{"12 2"}));

  events.regCustomEventHandler(3, "learned skill test", nullptr, 0);
  events.dispatchCustomEvents();
  g_learnEvents.clear();
}

}  // namespace
}  // namespace client::dialogs::test
