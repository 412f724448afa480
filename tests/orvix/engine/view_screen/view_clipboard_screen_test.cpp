// The view's clipboard keys against an outside client of the X clipboard:
// a copy is read by xclip, and text that xclip holds is pasted into the
// focused edit control.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "orvix/engine/view.h"
#include "orvix/glrender/gl_device/device_fixture.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

class ClipboardEditStandIn : public orvix::engine::ClipboardEdit {
 public:
  std::u16string content;
  std::u16string selection;
  std::u16string inserted;
  bool acceptsInput() const override { return true; }
  void refreshText() override {}
  std::u16string text() const override { return content; }
  std::u16string removeSelection() override { return selection; }
  std::u16string selectedText() const override { return selection; }
  void insertText(const std::u16string& text) override { inserted += text; }
};

class EditSink : public orvix::engine::ViewInputSink {
 public:
  ClipboardEditStandIn edit;
  orvix::engine::ClipboardEdit* focusEdit() override { return &edit; }
};

bool haveXclip() { return platform::runProgram({"xclip", "-version"}, "", 5000).exitCode == 0; }

// Keeps SDL answering selection requests until done or ten seconds pass.
template <class Done>
void pumpUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    SDL_PumpEvents();
    std::this_thread::yield();
  }
}

using ClipboardScreen = GLDeviceTest;

TEST_F(ClipboardScreen, CopyAndPasteMeetAnOutsideClient) {
  if (!haveXclip()) {
    if (std::getenv("CI") != nullptr) FAIL() << "xclip is missing (scripts/install-deps)";
    GTEST_SKIP() << "xclip is missing";
  }
  EditSink sink;
  orvix::engine::SetViewInputSink(&sink);
  orvix::engine::View view;

  // Copy: the selection goes to the clipboard as UTF-16 text; xclip reads UTF-8.
  sink.edit.selection = u"h\u00e9llo \u4e16\u754c";
  EXPECT_TRUE(view.copy());
  // The copy's claim on the clipboard may still sit in this program's
  // output queue; a query that waits for the X server's answer puts it
  // before any request of the outside client, which starts only then.
  ASSERT_TRUE(SDL_HasClipboardText());
  platform::ChildProgram reader;
  ASSERT_TRUE(reader.start({"/usr/bin/xclip", "-selection", "clipboard", "-o"}));
  std::string copied;
  std::atomic<bool> read{false};
  std::thread waiter([&] {
    copied = reader.readOutputToEnd();
    read = true;
  });
  pumpUntil([&] { return read.load(); });
  waiter.join();
  reader.wait();
  EXPECT_EQ(copied, "h\xc3\xa9llo \xe4\xb8\x96\xe7\x95\x8c");

  // Paste: xclip owns the clipboard; the edit control gets its text.
  TempDir folder;
  const std::string file = (folder.path() / "clip.txt").string();
  std::ofstream(file) << "outside \xe2\x9c\x93";
  ASSERT_EQ(platform::runProgram({"xclip", "-selection", "clipboard", "-i", "-loops", "1", file},
                                 "", 5000)
                .exitCode,
            0);
  // xclip's background half takes the clipboard after its first half has
  // returned: until then a paste still finds this program's own text.
  const std::u16string outside = u"outside \u2713";
  pumpUntil([&] {
    sink.edit.inserted.clear();
    EXPECT_TRUE(view.paste());
    return sink.edit.inserted == outside;
  });
  EXPECT_EQ(sink.edit.inserted, outside);
  // Take the clipboard back, so that no xclip stays behind.
  sink.edit.selection = u"done";
  view.copy();
  orvix::engine::SetViewInputSink(nullptr);
}

}  // namespace
}  // namespace orvix::test
