// Typing into a multi-line edit box with a byte limit: 10,000 steps of
// characters (some of them Chinese), line breaks, Backspaces and caret
// moves through Manager::processMouse actions 6 and 7, against the same
// steps applied to a plain vector of UTF-16 rows with a running byte count
// (target at most 5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::engine;

constexpr int kStepCount = 10000;
constexpr uint32_t kBackspace = 1, kEnter = 4, kLeft = 90, kRight = 91;

struct TypingStep {
  bool key;
  uint32_t value;  // the key code, or the unit typed
};

// Every 40th step a line break, every 13th a Backspace, every 29th a Left
// and the step after it a Right; every 50th character is Chinese.
const std::vector<TypingStep>& typingSteps() {
  static const std::vector<TypingStep> steps = [] {
    std::vector<TypingStep> made;
    for (int i = 1; made.size() < kStepCount; ++i) {
      if (i % 40 == 0)
        made.push_back({true, kEnter});
      else if (i % 13 == 0)
        made.push_back({true, kBackspace});
      else if (i % 29 == 0)
        made.push_back({true, kLeft});
      else if (i % 29 == 1 && i > 1)
        made.push_back({true, kRight});
      else
        made.push_back({false, i % 50 == 0 ? 0x4E2Du : static_cast<uint32_t>(u'a' + i % 26)});
    }
    return made;
  }();
  return steps;
}

class BenchEditManager : public Manager {
 public:
  void captureMouse() override {}
  void releaseMouse() override {}
};

void BM_EditTyping(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BenchEditManager manager;
    const int32_t rect[4] = {0, 0, 400, 300};
    orvix::utils::AutoRef<Widget> made =
        manager.createWidget("edit", "", nullptr, nullptr, rect, 3);
    auto* edit = dynamic_cast<GUI_edit*>(made.get());
    edit->setMultiLine(true);
    edit->setMaxBytes(100000);
    edit->setCaption(u"");
    manager.setFocus(edit);
    state.ResumeTiming();
    for (const TypingStep& step : typingSteps()) {
      const uint32_t value = step.key ? step.value : (step.value | (step.value << 16));
      manager.processMouse(MouseInput{step.key ? kActionKeyDown : kActionChar, value, 0, nullptr},
                           &manager);
    }
    benchmark::DoNotOptimize(edit->length());
    state.PauseTiming();
    manager.setFocus(nullptr);
    manager.destroyWidget(edit);
    made.reset();
    state.ResumeTiming();
  }
}

// The floor: rows of UTF-16 text, a caret and a running byte count.
void BM_RowsFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::u16string> rows(1);
    size_t row = 0, column = 0;
    int64_t bytes = 0;
    for (const TypingStep& step : typingSteps()) {
      if (!step.key) {
        if (bytes + (step.value > 255 ? 2 : 1) > 100000) continue;
        rows[row].insert(column++, 1, static_cast<char16_t>(step.value));
        bytes += step.value < 0x80 ? 1 : 2;
      } else if (step.value == kEnter) {
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(row) + 1, rows[row].substr(column));
        rows[row].resize(column);
        ++row;
        column = 0;
        bytes += 2;
      } else if (step.value == kBackspace) {
        if (column > 0) {
          bytes -= rows[row][column - 1] < 0x80 ? 1 : 2;
          rows[row].erase(--column, 1);
        } else if (row > 0) {
          column = rows[row - 1].size();
          rows[row - 1] += rows[row];
          rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
          --row;
          bytes -= 2;
        }
      } else if (step.value == kLeft) {
        if (column > 0) --column;
      } else if (step.value == kRight) {
        if (column < rows[row].size()) ++column;
      }
    }
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(rows.data());
  }
}

BENCHMARK(BM_EditTyping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowsFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  RegisterGUIClasses();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n10,000 typing steps into a multi-line edit box against plain rows (target at most 5)\n");
  reporter.printRatio("edit box typing", "BM_EditTyping", "BM_RowsFloor");
  benchmark::Shutdown();
  return 0;
}
