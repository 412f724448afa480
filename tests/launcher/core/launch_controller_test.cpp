// The controller's states with a host that records what it is asked.
#include "launcher/core/launch_controller.h"

#include <gtest/gtest.h>

#include "support/capture_appender.h"

namespace launcher::core {
namespace {

using launcher::link::EncodeCommand;
using launcher::link::EncodeCopy;
using launcher::link::EncodeCopyValue;
using launcher::link::EncodePost;
using launcher::link::LinkRecord;
using launcher::link::QueuePost;

// Answers the controller from plain fields that a test sets beforehand, and counts or stores each
// order it gets. No window, process or thread is involved, so the states can be stepped by hand.
class RecordingHost : public ControllerHost {
 public:
  void repaint() override { ++repaints; }
  void quit() override { ++quits; }
  bool createBlock() override { return blockWorks; }
  void startWorker(const std::string& folder) override { workerFolders.push_back(folder); }
  void stopWorker() override { ++workerStops; }
  bool hasClient() override { return client; }
  bool clientEnded() override { return ended; }
  // Clears the flag so that hasClient() answers false from then on.
  void releaseClient() override { client = false; }
  bool hasEmbeddedChild() override { return embedded; }
  void detachGameFrame() override { ++detaches; }
  void focusGameWindow(uint32_t window) override { focused = window; }
  void setTitle(const std::string& text) override { title = text; }
  void showCacheFolderInput() override { ++inputs; }
  QueuePost postToGame(uint32_t wparam, uint32_t lparam) override {
    // Stored before the answer is given, so posts also holds messages the queue refused. Tests of
    // a refusal therefore look at modes instead.
    posts.emplace_back(wparam, lparam);
    return postResult;
  }
  void sendModeToGameWindow(uint32_t wparam, uint32_t lparam) override {
    modes.emplace_back(wparam, lparam);
  }
  // The two sizes differ so that an answer shows which one was used: the desktop for full screen,
  // the loading area for the way back.
  void desktopSize(int& width, int& height) override { width = 1920, height = 1080; }
  void loadingClientSize(int& width, int& height) override { width = 1024, height = 768; }

  int repaints = 0, quits = 0, workerStops = 0, detaches = 0, inputs = 0;
  bool blockWorks = true, client = false, ended = false, embedded = false;
  uint32_t focused = 0;
  std::string title;
  std::vector<std::string> workerFolders;
  std::vector<std::pair<uint32_t, uint32_t>> posts;
  std::vector<std::pair<uint32_t, uint32_t>> modes;  // sent to the game window
  QueuePost postResult = QueuePost::kWritten;
};

// Decodes through the real link code, so the tests feed the controller what a client's bytes would
// give. It uses EXPECT because ASSERT cannot stand in a function that returns a value.
LinkRecord record(const std::vector<uint8_t>& bytes) {
  LinkRecord out;
  EXPECT_TRUE(launcher::link::DecodeRecord(bytes.data(), bytes.size(), out));
  return out;
}

// The host is declared before the controller because the controller is built from it. Members are
// built in order and destroyed in reverse, so the host is there for the controller's whole life.
class ControllerTest : public ::testing::Test {
 protected:
  // Attached, started, the worker done and the client running.
  void startClient() {
    controller_.attach();
    controller_.tick();
    // Set by hand, because the recording host starts no client itself. The tick before it has
    // asked the host for the worker.
    host_.client = true;
    controller_.workerFinished("/c/", true);
    // A failed ASSERT leaves just this helper, and the calling test would go on.
    ASSERT_EQ(controller_.state(), kClientStarted);
  }
  RecordingHost host_;
  LaunchController controller_{host_};
};

// Walks the normal way: started, loading, ready, and then the launcher stays as the frame around
// the game. A tick before attach() must change nothing.
TEST_F(ControllerTest, EmbeddedAndReadyBecomesTheGameFrame) {
  controller_.tick();
  EXPECT_EQ(controller_.state(), kNotStarted) << "no window yet";
  // Has to come before the worker starts, since the worker receives this folder.
  controller_.setPresetFolder("/preset/");
  startClient();
  EXPECT_EQ(host_.workerFolders, (std::vector<std::string>{"/preset/"}));
  // Value 0 carries the game window's number, and the focus goes to it at once.
  controller_.onRecord(record(EncodeCopyValue(0, 0x4400002)));
  EXPECT_EQ(host_.focused, 0x4400002u);
  controller_.onRecord(record(EncodeCommand(7, 1)));
  EXPECT_EQ(controller_.state(), kClientLoading);
  controller_.onRecord(record(EncodeCommand(1, 1)));
  controller_.tick();
  EXPECT_EQ(controller_.state(), kClientReady);
  // The same ready post has two outcomes, and this flag decides: with an embedded child the frame
  // is detached and the launcher runs on, without one it quits.
  host_.embedded = true;
  controller_.onRecord(record(EncodePost(4000, 1, 0)));
  EXPECT_EQ(host_.detaches, 1);
  EXPECT_EQ(host_.quits, 0);
  controller_.tick();
  EXPECT_EQ(controller_.state(), kClientReady) << "the game frame runs on";
}

// The counterpart of the embedded case: the post is the same, but no child is embedded, so there
// is nothing to be the frame of.
TEST_F(ControllerTest, ReadyWithoutAChildEndsTheLauncher) {
  startClient();
  controller_.onRecord(record(EncodePost(4000, 1, 0)));
  EXPECT_EQ(host_.quits, 1);
  EXPECT_EQ(host_.detaches, 0);
}

// The end takes two ticks. The first sees the ended client, asks the host to quit and enters
// kEnding; the second stops the worker, releases the client, clears the window and enters
// kFinished.
TEST_F(ControllerTest, AClientThatEndsEarlyMovesToSixThenFinished) {
  startClient();
  host_.ended = true;
  controller_.tick();
  EXPECT_EQ(controller_.state(), kEnding);
  EXPECT_EQ(host_.quits, 1);
  controller_.tick();
  EXPECT_EQ(controller_.state(), kFinished);
  EXPECT_EQ(host_.workerStops, 1) << "state 6 joins the worker";
  EXPECT_FALSE(host_.client);
  EXPECT_EQ(controller_.gameWindow(), 0u);
}

// Command 8 sets the state directly, here to 5. The next tick finds no client to go with it and
// moves on to the end.
TEST_F(ControllerTest, StateFiveWithoutAClientEnds) {
  startClient();
  controller_.onRecord(record(EncodeCommand(8, 5)));
  host_.client = false;
  controller_.tick();
  EXPECT_EQ(controller_.state(), kEnding);
}

// A request holds width, height and a full-screen flag. The 4000 by 3000 asked for is answered
// with the desktop's 1920 by 1080, and going back gives the loading area's 1024 by 768.
TEST_F(ControllerTest, DisplayModesGoToTheQueueAndAnOverflowEnds) {
  startClient();
  // Without a known game window nothing would be posted, so the window comes first.
  controller_.onRecord(record(EncodeCopyValue(0, 77)));
  const uint32_t request[3] = {4000, 3000, 1};
  controller_.onRecord(record(EncodeCopy(5, request, sizeof request)));
  EXPECT_TRUE(controller_.fullScreen());
  controller_.onRecord(record(EncodeCommand(6, 0)));
  EXPECT_FALSE(controller_.fullScreen());
  // The first number is 1 for full screen and 0 for the way back. The second packs the height into
  // the high 16 bits and the width into the low ones: 1080 and 1920 give 0x04380780.
  const std::vector<std::pair<uint32_t, uint32_t>> answers{{1, 1080u << 16 | 1920},
                                                           {0, 768u << 16 | 1024}};
  EXPECT_EQ(host_.posts, answers);
  EXPECT_EQ(host_.modes, answers) << "the game window gets each answer too";

  orvix::test::CaptureAppender log;
  // From here the queue refuses the post, which must end the launcher's run instead of losing the
  // message quietly.
  host_.postResult = QueuePost::kOverflow;
  controller_.onRecord(record(EncodeCopy(5, request, sizeof request)));
  EXPECT_EQ(controller_.state(), kEnding);
  EXPECT_TRUE(log.contains("Msg queue over flow, terminate target process."));
  EXPECT_EQ(host_.modes, answers) << "an answer the queue refused is not sent";
}

// The game window's notice, not the request, says which mode it is in: a
// request it could not carry out leaves the flag where the notice puts it.
TEST_F(ControllerTest, TheGameWindowsModeNoticeSetsTheFullScreenFlag) {
  startClient();
  controller_.onRecord(record(EncodeCopyValue(0, 77)));
  const uint32_t request[3] = {800, 600, 1};
  controller_.onRecord(record(EncodeCopy(5, request, sizeof request)));
  ASSERT_EQ(host_.modes.size(), 1u);
  // The request had asked for full screen, yet the notice says windowed, and the notice wins.
  controller_.onModeNotice(false);
  EXPECT_FALSE(controller_.fullScreen());
  // Earlier steps may have repainted already, so the count is compared with this value and not
  // with zero.
  const int repaints = host_.repaints;
  controller_.onModeNotice(true);
  EXPECT_TRUE(controller_.fullScreen());
  EXPECT_EQ(host_.repaints, repaints + 1)
      << "the frame paints what lies under a full-screen window";
  // Repeating a notice changes nothing, so it must not paint again.
  controller_.onModeNotice(true);
  EXPECT_EQ(host_.repaints, repaints + 1);
  // Leaving works here because the notice put the flag back to true. With the flag false this
  // command would send nothing.
  controller_.onRecord(record(EncodeCommand(6, 0)));
  EXPECT_EQ(host_.modes.back(), (std::pair<uint32_t, uint32_t>{0, 768u << 16 | 1024}))
      << "leaving full screen asks for the frame's size";
}

// The command to leave full screen comes first and must not touch the queue, since the flag is
// false. The windowed request after it does post, meets the lock timeout and ends in kEnding, with
// nothing sent to the game window.
TEST_F(ControllerTest, ALockThatStaysTakenEnds) {
  startClient();
  controller_.onRecord(record(EncodeCopyValue(0, 77)));
  host_.postResult = QueuePost::kLockTimeout;
  controller_.onRecord(record(EncodeCommand(6, 0)));
  EXPECT_TRUE(host_.posts.empty()) << "not full screen: nothing to go back from";
  const uint32_t windowed[3] = {800, 600, 0};
  controller_.onRecord(record(EncodeCopy(5, windowed, sizeof windowed)));
  EXPECT_EQ(controller_.state(), kEnding);
  EXPECT_TRUE(host_.modes.empty());
}

// No window number has been received, so the request has nowhere to go. The flag still follows it.
TEST_F(ControllerTest, NothingIsPostedWithoutTheGameWindow) {
  startClient();
  const uint32_t request[3] = {800, 600, 1};
  controller_.onRecord(record(EncodeCopy(5, request, sizeof request)));
  EXPECT_TRUE(host_.posts.empty());
  EXPECT_TRUE(host_.modes.empty());
  EXPECT_TRUE(controller_.fullScreen());
}

// The client's progress commands 9, 10 and 11 and unknown states give it no
// power over the launcher.
TEST_F(ControllerTest, ProgressCommandsAndUnknownStatesChangeNothing) {
  startClient();
  // 0xFFFFFFFE is -2 as a signed number. Like 7 and 99 it is no state of the controller and is
  // dropped, while -1 further down is accepted.
  for (const uint32_t state : {7u, 99u, 0xFFFFFFFEu})
    controller_.onRecord(record(EncodeCommand(8, state)));
  EXPECT_EQ(controller_.state(), kClientStarted);
  controller_.onRecord(record(EncodeCopy(9, "/evil/", 6)));
  controller_.onRecord(record(EncodeCommand(10, 1)));
  controller_.onRecord(record(EncodeCopy(11, "/x", 2)));
  // Still the folder that workerFinished() gave, not the text carried by record 9.
  EXPECT_EQ(controller_.cacheFolder(), "/c/");
  EXPECT_EQ(controller_.state(), kClientStarted);
  EXPECT_TRUE(host_.client);
  controller_.onRecord(record(EncodeCommand(8, 0xFFFFFFFFu)));
  EXPECT_EQ(controller_.state(), kFinished) << "-1 is one of the states";
}

TEST_F(ControllerTest, HintsTitleSpeedAndTheFullScreenNotice) {
  orvix::test::CaptureAppender log;
  startClient();
  // The length is that of the text without its closing zero: 13 characters here and 10 for the
  // title.
  controller_.onRecord(record(EncodeCopy(2, "Mounting vfs.", 13)));
  controller_.addHint("second");
  controller_.onRecord(record(EncodeCopy(3, "Client: p1", 10)));
  controller_.onRecord(record(EncodeCommand(4, 2500000)));
  // Post 4001 with 1 sets the full-screen flag, without a mode request and without a message to
  // the game window.
  controller_.onRecord(record(EncodePost(4001, 1, 0)));
  EXPECT_EQ(host_.title, "Client: p1");
  EXPECT_EQ(controller_.speed(), 2500000u);
  EXPECT_TRUE(controller_.fullScreen());
  // The client's own speed reports come as 6 with a value that is never 0:
  // shown as the speed, the screen mode left alone.
  controller_.onRecord(record(EncodeCommand(6, 1200)));
  EXPECT_EQ(controller_.speed(), 1200u);
  EXPECT_TRUE(controller_.fullScreen());
  EXPECT_TRUE(host_.modes.empty());
  // Hints are shown one per take, in the order they came, whether from the client or from
  // addHint(). Two are waiting and three are taken, and the last one stays on show.
  controller_.takePendingHint();
  EXPECT_EQ(controller_.currentHint(), "Mounting vfs.");
  controller_.takePendingHint();
  controller_.takePendingHint();
  EXPECT_EQ(controller_.currentHint(), "second");
  EXPECT_TRUE(log.contains("Hint: Mounting vfs. \r\n"));
}

// An empty choice leaves the state as it is, so the user can choose again. A real folder is stored
// and moves the state on to kPreparing.
TEST_F(ControllerTest, StateOneShowsTheFolderInputUntilAFolderIsChosen) {
  controller_.setState(kChoosingFolder);
  controller_.tick();
  EXPECT_EQ(host_.inputs, 1);
  controller_.folderChosen("");
  EXPECT_EQ(controller_.state(), kChoosingFolder);
  controller_.folderChosen("/chosen/");
  EXPECT_EQ(controller_.state(), kPreparing);
  EXPECT_EQ(controller_.cacheFolder(), "/chosen/");
}

// The shared start helper is not used, because it expects the client to be running at its end. The
// block must exist before the worker starts, so its failure leaves the list of worker folders
// empty.
TEST_F(ControllerTest, ABlockThatCannotBeMadeStartsNothing) {
  orvix::test::CaptureAppender log;
  host_.blockWorks = false;
  controller_.attach();
  controller_.tick();
  EXPECT_TRUE(host_.workerFolders.empty());
  EXPECT_TRUE(log.contains("<Error>"));
}

}  // namespace
}  // namespace launcher::core
