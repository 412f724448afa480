// The launcher's side of the link, with the client's stand-in as the other
// process: the block it reads, the records it sends, its end.
#include "launcher/core/client_session.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "launcher/core/launch_controller.h"
#include "launcher/link/link_layout.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

using launcher::link::LinkRecord;
using launcher::link::QueuePost;

// The controller's host over a real session; the window parts are counted.
class SessionHost : public ControllerHost {
 public:
  // Holds a reference only, so the session must outlive this host. The fixture keeps that by
  // declaring session_ before host_.
  explicit SessionHost(ClientSession& session) : session_(session) {}
  void repaint() override {}
  void quit() override { ++quits; }
  bool createBlock() override { return session_.createBlock(); }
  void startWorker(const std::string&) override {}
  void stopWorker() override {}
  bool hasClient() override { return session_.hasClient(); }
  bool clientEnded() override { return session_.clientEnded(); }
  void releaseClient() override { session_.releaseClient(); }
  // With no embedded window to show, a ready client makes the controller call quit(), which the
  // ready test waits for.
  bool hasEmbeddedChild() override { return false; }
  void detachGameFrame() override {}
  void focusGameWindow(uint32_t) override {}
  void setTitle(const std::string& text) override { title = text; }
  void showCacheFolderInput() override {}
  // The session's result goes back unchanged, because the controller acts on a post that found the
  // queue full.
  QueuePost postToGame(uint32_t wparam, uint32_t lparam) override {
    return session_.postToGame(wparam, lparam);
  }
  void sendModeToGameWindow(uint32_t, uint32_t) override {}
  void desktopSize(int& width, int& height) override { width = 1920, height = 1080; }
  void loadingClientSize(int& width, int& height) override { width = 1024, height = 768; }
  int quits = 0;
  std::string title;

 private:
  ClientSession& session_;
};

// Joins a real session, the counting host and a real controller. Members are built in the order
// they are declared and each uses an earlier one: the journal path needs the folder, the host the
// session, the controller the host.
class ClientSessionTest : public ::testing::Test {
 protected:
  // Starts the stand-in with the script through a controller in state 3.
  void start(const std::string& script,
             const launcher::link::LinkStrings& strings = {"account=a;", "/c/", "http://d/"}) {
    ::setenv("ORVIX_STANDIN_SCRIPT", script.c_str(), 1);
    ::setenv("ORVIX_STANDIN_RECORD", journal_.c_str(), 1);
    controller_.attach();
    controller_.tick();
    ASSERT_EQ(controller_.state(), kPreparing);
    int error = 0;
    ASSERT_TRUE(session_.start(ORVIX_CLIENT_STANDIN, folder_.root(), 0x1234, true, strings, error))
        << error;
    // The host's startWorker() does nothing, so the end of the worker's job is reported by hand.
    controller_.workerFinished("/c/", true);
    ::unsetenv("ORVIX_STANDIN_SCRIPT");
    ::unsetenv("ORVIX_STANDIN_RECORD");
  }
  // Serves the records until the stand-in's end closes (every wait bounded).
  void serveToTheEnd() {
    for (int turn = 0; turn < 2000; ++turn) {
      pollfd entry{session_.recordDescriptor(), POLLIN, 0};
      ASSERT_GE(::poll(&entry, 1, 30000), 1) << "the stand-in went silent";
      // pump() returns false once the other end has closed, which is the normal way out. Only
      // records it accepts reach the callback, so records_ leaves out dropped ones.
      if (!session_.pump([&](const LinkRecord& record) {
            ++records_;
            controller_.onRecord(record);
          }))
        return;
    }
  }
  // The link can close shortly before the process is gone. A test that expects tick() to notice
  // the end waits here first.
  void waitForClientEnd() {
    pollfd entry{session_.processDescriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&entry, 1, 30000), 1);
  }
  std::string journal() const { return orvix::test::TempDir::readFile(journal_); }

  orvix::test::TempDir folder_;
  // Must stay below folder_, which its initialiser uses.
  std::string journal_ = folder_.file("standin.txt");
  ClientSession session_;
  SessionHost host_{session_};
  LaunchController controller_{host_};
  int records_ = 0;
};

TEST_F(ClientSessionTest, TheClientReadsItsBlockAndTheNameGoesOnceItReported) {
  // Steps are split at semicolons and a step's name ends at its first colon, so the title arrives
  // as "Client: p1".
  start("startup;title:Client: p1;exit:0");
  const std::string name = session_.blockName();
  struct stat info {};
  EXPECT_EQ(::stat(("/dev/shm" + name).c_str(), &info), 0);
  serveToTheEnd();
  // The name existed right after the start and must be gone once the records are served.
  EXPECT_NE(::stat(("/dev/shm" + name).c_str(), &info), 0)
      << "no later process can open the launch parameters";
  const std::string seen = journal();
  EXPECT_NE(seen.find("argv 1 " + name + "\n"), std::string::npos);
  EXPECT_NE(seen.find("header window=4660 host=1 queue="), std::string::npos);
  EXPECT_NE(seen.find("string1 account=a;\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("string3 http://d/\n"), std::string::npos);
  EXPECT_NE(seen.find("string2 /c/\n"), std::string::npos);
  // The title step sends one record and exit none, so startup accounts for the other 16.
  EXPECT_EQ(records_, 17);
  EXPECT_EQ(host_.title, "Client: p1");
  EXPECT_EQ(controller_.state(), kClientStarted) << "progress commands 9 to 11 changed nothing";
}

TEST_F(ClientSessionTest, AClientThatEndsEarlyMovesTheControllerToSix) {
  start("text:Mounting vfs.;exit:3");
  serveToTheEnd();
  waitForClientEnd();
  // The first tick finds the process ended and asks to quit; the second one finishes.
  controller_.tick();
  EXPECT_EQ(controller_.state(), kEnding);
  EXPECT_EQ(host_.quits, 1);
  controller_.tick();
  EXPECT_EQ(controller_.state(), kFinished);
  EXPECT_EQ(session_.exitCode(), 3);
}

TEST_F(ClientSessionTest, ReadyWithoutAnEmbeddedWindowEndsTheLauncher) {
  start("startup;ready;waitclose;exit:0");
  while (host_.quits == 0) {
    pollfd entry{session_.recordDescriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&entry, 1, 30000), 1);
    ASSERT_TRUE(session_.pump([&](const LinkRecord& record) { controller_.onRecord(record); }));
  }
  controller_.tick();
  EXPECT_EQ(controller_.state(), kClientReady);
  session_.closeLink();  // the loading window goes with the launcher
  waitForClientEnd();
  EXPECT_NE(journal().find("launcher closed"), std::string::npos)
      << "the client sees the launcher leave";
}

TEST_F(ClientSessionTest, The257thDisplayModeEndsTheClient) {
  std::string script = "cmd:0,77";
  for (int entry = 0; entry < 257; ++entry) script += ";mode:800,600,1";
  start(script + ";exit:0");
  // Early enough although the client already runs: the overflow is found in this process, while
  // the records are served.
  orvix::test::CaptureAppender log;
  serveToTheEnd();
  // Reached by the records alone, with no tick() in between.
  EXPECT_EQ(controller_.state(), kEnding);
  EXPECT_TRUE(log.contains("Msg queue over flow, terminate target process."));
  // All 257 modes are counted, including the one that ended the client. The block is still
  // readable after the client's end.
  EXPECT_EQ(launcher::link::LoadWord(session_.blockData() + launcher::link::kQueueCountOffset),
            257u);
}

TEST_F(ClientSessionTest, MalformedRecordsAreDroppedAndTheNextOnesCount) {
  orvix::test::CaptureAppender log;
  start("bad;title:after;exit:0");
  serveToTheEnd();
  // The 7-byte record never reaches the callback, and the link stays open for the title after it.
  EXPECT_EQ(records_, 1);
  EXPECT_EQ(host_.title, "after");
  EXPECT_TRUE(log.contains("dropped a record of 7 bytes"));
}

TEST_F(ClientSessionTest, StringsThatDoNotFitStartNothing) {
  orvix::test::CaptureAppender log;
  // No controller runs here, so the block is created directly. The refusal below is then due to
  // the 65536-character string and not to a missing block.
  ASSERT_TRUE(session_.createBlock());
  int error = 0;
  EXPECT_FALSE(session_.start(ORVIX_CLIENT_STANDIN, folder_.root(), 1, false,
                              {std::string(65536, 'a'), "/c/", ""}, error));
  EXPECT_FALSE(session_.hasClient());
  EXPECT_FALSE(folder_.exists("standin.txt"));
  EXPECT_TRUE(log.contains("<Error>"));
}

}  // namespace
}  // namespace launcher::core
