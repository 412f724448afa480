// The chat keyword check with 5,000 keywords (half ASCII words, half CJK)
// over 200-character chat texts, one in eight holding a keyword. Measured
// in the same run: the filter's check (conversion, lowering and the
// automaton), the automaton alone over the lowered UTF-16 text, the plain
// per-keyword substring walk over that same lowered text, and the C
// library's POSIX regular expressions (one alternation of every keyword,
// case-blind, over the UTF-8 text). Prints the times and the ratios.
#include <benchmark/benchmark.h>
#include <regex.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "orvix/kernel/codepage.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"
#include "zephrin/filter_files.h"
#include "zephrin/filter_keyword.h"
#include "zephrin/keyword_automaton.h"
#include "zephrin/wide_text.h"

namespace {

constexpr int kKeywords = 5000;
constexpr int kTexts = 64;
constexpr int kTextLength = 200;

// Names code page 65001 (UTF-8) itself, because the Workload is built before the internal code
// page is set. One unit is a whole character here, since the values drawn, 0x4E00 to 0x9FA5, hold
// no surrogates.
std::string utf8(char16_t unit) { return zephrin::toMultiByte(std::u16string(1, unit), 65001); }

// Draws the keywords and texts from a fixed seed, so repeated runs of one build measure the same
// data. Only lowered is left empty, for Loaded to fill.
struct Workload {
  Workload() {
    std::mt19937 random(5000);
    auto letter = [&] { return static_cast<char>('a' + random() % 26); };
    auto cjk = [&] { return utf8(static_cast<char16_t>(0x4E00 + random() % 20902)); };
    // The set drops duplicates, and the loops run on its size rather than on a number of draws, so
    // a repeated word is drawn again until there are exactly 2,500 ASCII words and then 5,000 in
    // all.
    std::set<std::string> unique;
    while (unique.size() < kKeywords / 2) {
      std::string word;
      // Gives 5 to 8 letters.
      for (size_t n = 5 + random() % 4; n > 0; --n) word += letter();
      if (random() % 4 == 0)
        word[0] = static_cast<char>(word[0] - 'a' + 'A');  // capitals in the file
      unique.insert(word);
    }
    while (unique.size() < kKeywords) unique.insert(cjk() + cjk() + (random() % 2 ? cjk() : ""));
    keywords.assign(unique.begin(), unique.end());
    for (int t = 0; t < kTexts; ++t) {
      std::string text;
      for (int units = 0; units < kTextLength; ++units) {
        const uint32_t pick = random() % 10;
        // Of the ten picks, 0 to 4 give a letter, 5 and 6 a space and 7 to 9 a CJK character. At
        // three UTF-8 bytes for each of the last, 200 characters come to about 320 bytes.
        text += pick < 5 ? std::string(1, letter()) : pick < 7 ? std::string(" ") : cjk();
      }
      // Texts 0, 8 and so on to 56 get a keyword, 8 of the 64, and grow longer than kTextLength by
      // it.
      if (t % 8 == 0) text.insert(text.size() / 2, keywords[random() % keywords.size()]);
      texts.push_back(text);
    }
  }
  std::vector<std::string> keywords;
  std::vector<std::string> texts;
  std::vector<std::u16string> lowered;  // in the internal code page, once it is set
};

// The filter loaded from its file through the virtual file system.
struct Loaded {
  // The order matters: the log directory is set before the kernel starts, the code page before any
  // text is converted, and the folder is mounted and the file written before the filter loads it.
  // The folder and work members are already built when this body runs.
  Loaded() {
    orvix::kernel::CoreConfig::instance().setStringVar("logdir", folder.root().c_str());
    orvix::bench::SilenceConsoleLog();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::kernel::SetInternalCodePage(65001);
    q5Kernel_CreateDirectory("/bench");
    q5Kernel_MountVFS("/bench", orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str());
    folder.write("filterChatKeyword.xml", zephrin::test::chatFilterFile(work.keywords));
    filter.loadChatFilterString("/bench/filterChatKeyword.xml");
    for (const std::string& text : work.texts)
      work.lowered.push_back(zephrin::lowerForFilter(text.c_str()));
  }
  orvix::test::TempDir folder;
  Workload work;
  zephrin::FilterKeyword filter;
};

// The first benchmark to run pays for the setup, outside its timed loop, and the others reuse it.
Loaded& loaded() {
  static Loaded instance;
  return instance;
}

// Every way must find the same texts; a way that does not fails the run.
int expectedHits = -1;
bool disagreed = false;
int hitsOf(const char* name, int hits) {
  // The first count reported becomes the reference; in a full run that is the filter's. It is not
  // fixed at 8, because random text may also contain a keyword by chance. If the reference were 8
  // and a later way found 7, that would be printed and main would return 1.
  if (expectedHits < 0) expectedHits = hits;
  if (hits == expectedHits) return hits;
  std::fprintf(stderr, "%s found %d texts with keywords, not %d\n", name, hits, expectedHits);
  disagreed = true;
  return hits;
}

void BM_FilterCheck(benchmark::State& state) {
  Loaded& setup = loaded();
  if (setup.filter.chatKeywords().size() != kKeywords)
    state.SkipWithError("the filter file did not load");
  int hits = 0;
  for (auto _ : state) {
    // Reset on each pass, so the final value counts the texts of one pass, however many iterations
    // were run.
    hits = 0;
    for (const std::string& text : setup.work.texts)
      hits += setup.filter.hasChatKeyword(text.c_str());
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hitsOf("the filter", hits);
}
BENCHMARK(BM_FilterCheck)->Unit(benchmark::kMicrosecond);

void BM_AutomatonOnLoweredText(benchmark::State& state) {
  Loaded& setup = loaded();
  zephrin::KeywordAutomaton automaton;
  // Built ahead of the timed loop from the filter's own keywords, so only matching is timed. The
  // gap to BM_FilterCheck is then mostly conversion and lowering.
  automaton.build(setup.filter.chatKeywords());
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const std::u16string& text : setup.work.lowered) hits += automaton.matches(text);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hitsOf("the automaton", hits);
}
BENCHMARK(BM_AutomatonOnLoweredText)->Unit(benchmark::kMicrosecond);

void BM_PlainWalk(benchmark::State& state) {
  Loaded& setup = loaded();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    // Takes the same keywords and lowered texts as the automaton, so the two times differ by the
    // search method alone.
    for (const std::u16string& text : setup.work.lowered)
      hits += zephrin::containsAnyKeyword(setup.filter.chatKeywords(), text);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hitsOf("the plain walk", hits);
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMicrosecond);

void BM_PosixRegex(benchmark::State& state) {
  Loaded& setup = loaded();
  std::string pattern;
  // Joins the words as "one|two|three". They need no escaping, since the generated keywords hold
  // only letters and CJK characters, none of them special in a regular expression.
  for (const std::string& keyword : setup.work.keywords)
    pattern += (pattern.empty() ? "" : "|") + keyword;
  regex_t regex;
  // REG_NOSUB asks only whether there is a match, which is why regexec gets no match array.
  // Returning on failure skips both regfree and hitsOf, so a pattern that did not compile is not
  // counted as a disagreement.
  if (regcomp(&regex, pattern.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB) != 0) {
    state.SkipWithError("regcomp failed");
    return;
  }
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const std::string& text : setup.work.texts)
      hits += regexec(&regex, text.c_str(), 0, nullptr, 0) == 0;
    benchmark::DoNotOptimize(hits);
  }
  regfree(&regex);
  state.counters["hits"] = hitsOf("the regular expression", hits);
}
BENCHMARK(BM_PosixRegex)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d chat texts of %d characters against %d keywords (times in µs per pass):\n",
              kTexts, kTextLength, kKeywords);
  reporter.printRatio("plain walk / filter", "BM_PlainWalk", "BM_FilterCheck");
  reporter.printRatio("plain walk / automaton", "BM_PlainWalk", "BM_AutomatonOnLoweredText");
  reporter.printRatio("POSIX regex / filter", "BM_PosixRegex", "BM_FilterCheck");
  benchmark::Shutdown();
  // A disagreement between the ways makes the exit status non-zero, so a script can notice it
  // without reading the output.
  return disagreed ? 1 : 0;
}
