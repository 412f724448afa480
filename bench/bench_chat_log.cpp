// The chat log (CDlgChatLog) on a headless "chatlog.xml": 10,000 chat
// lines of 200 bytes from a named speaker, over the channels 0, 1, 2, 3
// and 9 in turn, each through AddChatLog: the blacklist asked (the scripts
// define none), the format key looked up and formatted by the checked
// formatter, the open codes counted, the line parsed into the main pane
// and stored in all five tabs (each keeping 24). The anchor in the same
// run: the same 10,000 lines printed with snprintf into a buffer and
// scanned once with memchr.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/chat_log_layout.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "headless_dialogs.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "support/data_config_mount.h"
#include "support/gui_style_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using client::dialogs::CDlgChatLog;

constexpr int kLines = 10000;
constexpr size_t kLineBytes = 200;
constexpr int32_t kChannels[] = {0, 1, 2, 3, 9};

struct ChatLog {
  ChatLog() : text(kLineBytes, 'x') {
    orvix::bench::StartHeadlessDialogs();
    std::ofstream(guiFolder.root() + "/chatlog.xml", std::ios::binary)
        << client::dialogs::test::ChatLogLayout();
    std::ofstream(dataFolder.root() + "/stringres.xml", std::ios::binary)
        << client::dialogs::test::ChatLogStrings();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    guiMounted =
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, guiFolder.root().c_str());
    data = std::make_unique<orvix::test::DataConfigMount>(dataFolder.root());
    cvdata::StringRes::instance().load();
    LuaManager::getInstance()->getMainState();
    // The shell fills the channel settings' question: every tab shows
    // every channel here.
    client::dialogs::Neighbours().chatChannels.tabShows = [](int32_t, int32_t) { return true; };
    // Every few lines carries a colour code, as players' lines do.
    for (size_t at = 0; at + 12 < kLineBytes; at += 50) text.replace(at, 12, "[^c=ff8000]");
  }

  void addLines() {
    CDlgChatLog* log = CDlgChatLog::Instance();
    for (int i = 0; i < kLines; ++i)
      log->AddChatLog(kChannels[i % 5], text.c_str(), "Speaker", 7, false, 2, -1);
  }

  // Whether the log came up with its panes and took the lines.
  bool ready() {
    CDlgChatLog* log = CDlgChatLog::Instance();
    addLines();
    return log->mainPane() != nullptr && log->publicPane() != nullptr &&
           log->tabLines(4).size() == CDlgChatLog::kLinesPerTab &&
           log->tabLines(0).back().text().size() > kLineBytes;
  }

  void release() {
    CDlgChatLog::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    data.reset();
    if (guiMounted) q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
  }

  orvix::test::TempDir guiFolder;
  orvix::test::TempDir dataFolder;
  std::unique_ptr<orvix::test::DataConfigMount> data;
  bool guiMounted = false;
  std::string text;
};

ChatLog& chatLog() {
  static ChatLog state;
  return state;
}

void BM_AddChatLog(benchmark::State& state) {
  ChatLog& b = chatLog();
  for (auto _ : state) b.addLines();
}
BENCHMARK(BM_AddChatLog)->Unit(benchmark::kMillisecond);

// The same lines printed and scanned once each.
void BM_PrintFloor(benchmark::State& state) {
  const std::string& text = chatLog().text;
  char line[1024];
  for (auto _ : state) {
    size_t found = 0;
    for (int i = 0; i < kLines; ++i) {
      const int length = std::snprintf(line, sizeof line, "NORMAL %06X|%s|%s|%s", 0xFFFFFFu,
                                       "Speaker", "Speaker", text.c_str());
      found += std::memchr(line, '[', static_cast<size_t>(length)) != nullptr;
    }
    benchmark::DoNotOptimize(found);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PrintFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ChatLog& b = chatLog();
  if (!b.guiMounted || !b.ready()) {
    std::fprintf(stderr, "the chat log did not come up: mounted %d\n", b.guiMounted);
    b.release();
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d chat lines of %zu bytes over five tabs against snprintf and memchr (ms):\n",
              kLines, kLineBytes);
  reporter.printRatio("AddChatLog / print floor", "BM_AddChatLog", "BM_PrintFloor");
  std::printf("aim: at most 2x\n");
  benchmark::Shutdown();
  b.release();
  return 0;
}
