// The census of registration points: declaring, filling, points left empty
// on purpose, the listing's lines and the reset.
#include "orvix/kernel/points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/capture_appender.h"

namespace ok = orvix::kernel;

namespace {

// The census belongs to the whole process. It is emptied before each test, so that nothing
// declared earlier is counted, and after it, so that nothing is left for later code.
class Points : public ::testing::Test {
 protected:
  void SetUp() override { ok::ResetPointsForTest(); }
  void TearDown() override { ok::ResetPointsForTest(); }
};

// Keeps the order of the listing, so comparing the result checks the order too. The points
// compared in these tests are declared in alphabetical order, so both orders agree.
std::vector<std::string> names(const std::vector<ok::PointEntry>& entries) {
  std::vector<std::string> out;
  for (const ok::PointEntry& entry : entries) out.push_back(entry.name);
  return out;
}

// rfind with start position 0 can match only at the very beginning, which makes it a "starts with"
// test. Other lines in the log are passed over.
std::vector<std::string> censusLines(const orvix::test::CaptureAppender& log) {
  std::vector<std::string> out;
  for (const std::string& message : log.messages())
    if (message.rfind("[points] ", 0) == 0) out.push_back(message);
  return out;
}

// probe() takes no arguments, so its answer has to come from outside. The value outlives a test,
// which is why the test sets it before declaring the point.
std::atomic<bool> probeAnswer{false};
bool probe() { return probeAnswer.load(); }

TEST_F(Points, DeclaredPointsAreEmptyUntilTheirSetterMarksThem) {
  EXPECT_TRUE(ok::DeclarePoint("MessageSink", "the connection's script messages"));
  EXPECT_TRUE(ok::DeclarePoint("UserDialogs", "the in-game dialogs"));
  EXPECT_TRUE(ok::PointDeclared("MessageSink"));
  EXPECT_FALSE(ok::PointDeclared("Nothing"));
  EXPECT_EQ(names(ok::ListEmptyPoints()), (std::vector<std::string>{"MessageSink", "UserDialogs"}));

  ok::MarkPointFilled("MessageSink");
  EXPECT_EQ(names(ok::ListEmptyPoints()), (std::vector<std::string>{"UserDialogs"}));
  // A setter that empties its point again makes it listed again.
  ok::MarkPointFilled("MessageSink", false);
  // The emptied point comes back at its old place in the list, not at the end.
  EXPECT_EQ(names(ok::ListEmptyPoints()), (std::vector<std::string>{"MessageSink", "UserDialogs"}));

  // ListPoints gives filled and empty points alike; only ListEmptyPoints leaves some out.
  const std::vector<ok::PointEntry> all = ok::ListPoints();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].feature, "the in-game dialogs");
}

TEST_F(Points, AMarkBeforeTheDeclarationCountsAndUndeclaredMarksAreNotListed) {
  // Setters may run before the client declares its points.
  ok::MarkPointFilled("CharEffects");
  // Marks are kept by name, even without a declaration. "Stray" is never declared and so never
  // listed, which leaves two entries below. "CharEffects" is filled as soon as it is declared,
  // while for "Gone" the last mark counts and it starts empty.
  ok::MarkPointFilled("Stray");
  ok::MarkPointFilled("Gone");
  ok::MarkPointFilled("Gone", false);
  EXPECT_TRUE(ok::ListPoints().empty());
  ok::DeclarePoint("CharEffects", "the characters' effects");
  ok::DeclarePoint("Gone", "something emptied again");
  const std::vector<ok::PointEntry> all = ok::ListPoints();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0].filled);
  EXPECT_FALSE(all[1].filled);
}

TEST_F(Points, APointIsDeclaredOnce) {
  orvix::test::CaptureAppender log;
  // The result tells only whether this call made the declaration. A harmless repeat and a real
  // conflict both give false, and the error log tells them apart.
  EXPECT_TRUE(ok::DeclarePoint("GameDialogs.CDlgItem", "the inventory dialog"));
  // The same declaration again is harmless; another feature is a fault.
  EXPECT_FALSE(ok::DeclarePoint("GameDialogs.CDlgItem", "the inventory dialog"));
  EXPECT_TRUE(log.errorMessages().empty());
  EXPECT_FALSE(ok::DeclarePoint("GameDialogs.CDlgItem", "the skill book"));
  ASSERT_EQ(log.errorMessages().size(), 1u);
  EXPECT_NE(log.errorMessages()[0].find("GameDialogs.CDlgItem is declared already"),
            std::string::npos);
  ASSERT_EQ(ok::ListPoints().size(), 1u);
  // The first text stays; the refused one leaves no trace in the listing.
  EXPECT_EQ(ok::ListPoints()[0].feature, "the inventory dialog");
}

TEST_F(Points, NamesAndFeaturesMustHaveText) {
  orvix::test::CaptureAppender log;
  struct Case {
    const char* name;
    const char* feature;
  };
  for (const Case& c : {Case{nullptr, "x"}, Case{"", "x"}, Case{"x", nullptr}, Case{"x", ""}}) {
    EXPECT_FALSE(ok::DeclarePoint(c.name, c.feature));
    EXPECT_FALSE(ok::DeclarePointEmptyOnPurpose(c.name, c.feature));
  }
  ok::MarkPointFilled(nullptr);
  ok::MarkPointFilled("");
  EXPECT_FALSE(ok::PointDeclared(nullptr));
  EXPECT_TRUE(ok::ListPoints().empty());
  // Four bad pairs through two declaring functions make 8 errors. The two marks without a name and
  // the question about a null name add none.
  EXPECT_EQ(log.errorMessages().size(), 8u);
}

TEST_F(Points, PointsLeftEmptyOnPurposeAreNeverListedAsEmpty) {
  ok::DeclarePoint("Joystick", "the game pad");
  // Unlike a second DeclarePoint, this is accepted for a name already declared, and its reason
  // takes the place of the feature text.
  EXPECT_TRUE(ok::DeclarePointEmptyOnPurpose("Joystick", "the client never opens a game pad"));
  EXPECT_TRUE(ok::DeclarePointEmptyOnPurpose("Printer", "the client prints nothing"));
  EXPECT_TRUE(ok::ListEmptyPoints().empty());
  const std::vector<ok::PointEntry> all = ok::ListPoints();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0].emptyOnPurpose);
  EXPECT_EQ(all[0].feature, "the client never opens a game pad");
  EXPECT_FALSE(all[0].filled);
  // A later declaration of the same name is no fault.
  orvix::test::CaptureAppender log;
  // In this order the call gives false and the purpose stands. No error is written although the
  // texts differ, in contrast to two plain declarations.
  EXPECT_FALSE(ok::DeclarePoint("Printer", "printing"));
  EXPECT_TRUE(log.errorMessages().empty());
}

TEST_F(Points, AFilledTestReadsThePointAtEachListing) {
  probeAnswer = false;
  // No mark is made in this test. The census calls the function at each listing, so a change of
  // the answer shows at once, in both directions.
  ok::DeclarePoint("ViewFrameHooks.createGlowMaterials", "the highlight glow", &probe);
  EXPECT_EQ(ok::ListEmptyPoints().size(), 1u);
  probeAnswer = true;
  EXPECT_TRUE(ok::ListEmptyPoints().empty());
  EXPECT_TRUE(ok::ListPoints()[0].filled);
  probeAnswer = false;
  EXPECT_EQ(ok::ListEmptyPoints().size(), 1u);
}

// One member of each kind that can hold a function, a std::function and a plain pointer, as both
// must be recognised when empty.
struct Outputs {
  std::function<void(const char*)> chat;
  void (*hint)(const char*) = nullptr;
};
// The census is given this function and not a reference to the object, so it can fetch the current
// holder whenever it lists.
Outputs& outputs() {
  static Outputs held;
  return held;
}

TEST_F(Points, AMemberPointIsFilledWhileItsMemberHoldsAFunction) {
  // The holder is static and outlives the test, so it is emptied before the points are declared.
  outputs() = {};
  ok::DeclareMemberPoint("Outputs.chat", "the chat log", &outputs, &Outputs::chat);
  ok::DeclareMemberPoint("Outputs.hint", "the game hints", &outputs, &Outputs::hint);
  EXPECT_EQ(names(ok::ListEmptyPoints()),
            (std::vector<std::string>{"Outputs.chat", "Outputs.hint"}));
  outputs().chat = [](const char*) {};
  // A lambda without captures turns into a plain function pointer. It need not do anything, since
  // only its presence counts.
  outputs().hint = [](const char*) {};
  EXPECT_TRUE(ok::ListEmptyPoints().empty());
  // Plain assignment empties both members without any call to the census, and the next listing
  // still sees it.
  outputs() = {};
  EXPECT_EQ(ok::ListEmptyPoints().size(), 2u);
}

TEST_F(Points, EachListingWritesOneLinePerEmptyPoint) {
  orvix::test::CaptureAppender log;
  ok::DeclarePoint("BindingStep.04", "the interface's dot widgets (GUI_dot)");
  ok::DeclarePoint("MessageSink", "the connection's script messages");
  ok::DeclarePoint("CharKindPoints", "the characters' kind points");
  ok::DeclarePointEmptyOnPurpose("Printer", "the client prints nothing");
  ok::MarkPointFilled("MessageSink");
  // A name marked twice or declared twice still gives one line.
  ok::MarkPointFilled("MessageSink");
  ok::DeclarePoint("CharKindPoints", "the characters' kind points");

  // The result is the number of lines written. Of the four points MessageSink is filled and
  // Printer is empty on purpose, which leaves two.
  EXPECT_EQ(ok::WriteEmptyPoints(), 2u);
  const std::vector<std::string> first = censusLines(log);
  EXPECT_EQ(first,
            (std::vector<std::string>{
                "[points] BindingStep.04 is empty: the interface's dot widgets (GUI_dot)\r\n",
                "[points] CharKindPoints is empty: the characters' kind points\r\n"}));
  // The second listing writes the points still empty again, once each.
  ok::MarkPointFilled("BindingStep.04");
  // Clears the first listing's lines, so the comparison below sees the second listing alone.
  log.clear();
  EXPECT_EQ(ok::WriteEmptyPoints(), 1u);
  EXPECT_EQ(censusLines(log),
            (std::vector<std::string>{
                "[points] CharKindPoints is empty: the characters' kind points\r\n"}));
  // An empty point is news and not a fault, so its line has the information level.
  for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("<Info>", 0), 0u) << line;
}

TEST_F(Points, ResetForgetsDeclarationsAndMarks) {
  ok::DeclarePoint("A", "a");
  ok::MarkPointFilled("B");
  ok::ResetPointsForTest();
  EXPECT_TRUE(ok::ListPoints().empty());
  ok::DeclarePoint("B", "b");
  // "B" was marked before the reset. Had the mark survived, the new declaration would come out
  // filled, as with "CharEffects" above, and this list would be empty.
  EXPECT_EQ(ok::ListEmptyPoints().size(), 1u);
}

TEST_F(Points, DeclaringMarkingAndListingFromManyThreads) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        // The thread's number keeps the names apart, for example "P2.150", so no declaration meets
        // another and the totals are exact.
        const std::string name = "P" + std::to_string(t) + "." + std::to_string(i);
        ok::DeclarePoint(name.c_str(), "a feature");
        if (i % 2 == 0) ok::MarkPointFilled(name.c_str());
        // The result is dropped on purpose: the call is there to read the census while other
        // threads change it.
        if (i % 50 == 0) ok::ListEmptyPoints();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(ok::ListPoints().size(), static_cast<size_t>(kThreads * kPerThread));
  // Each thread marks its even numbers, 100 of 200, so 400 of the 800 points stay empty. The
  // counts hold only because all threads were joined first.
  EXPECT_EQ(ok::ListEmptyPoints().size(), static_cast<size_t>(kThreads * kPerThread / 2));
}

}  // namespace

namespace {

// An owner kept in a static made before the census is first used: its
// destructor runs after the census's would, at exit, and clears its point.
struct ExitOwner {
  // Statics end in the reverse order of their making, so this mark can come after the end of
  // statics made later.
  ~ExitOwner() { ok::MarkPointFilled("ExitOwner", false); }
};

// The child starts afresh (threadsafe style runs only this test in a new
// program), so the owner is made before the census and ends after it.
TEST(PointsAtExit, ASetterRunByAnotherStaticsDestructorFindsTheCensus) {
  // A plain TEST, not one of the Points fixture: that SetUp would use the census before the owner
  // exists and so turn the order of their ends round.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // std::exit runs the destructors of statics in the child. A crash in the owner's late mark would
  // end the child by a signal, not with code 0, and fail the test.
  EXPECT_EXIT(
      {
        static ExitOwner owner;
        ok::MarkPointFilled("ExitOwner");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
