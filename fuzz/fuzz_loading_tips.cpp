// The loading screen's "tips.xml" on arbitrary bytes, read from a private
// folder mounted in the virtual file system as the data folder. Oracle: no
// more tips than "tip" texts in the input and no more text than the input
// holds; reading the same bytes again gives the same tips; and the list is
// kept once it holds a tip, while an empty list reads the file again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/hud/common/loading_screen.h"
#include "data_folder_fuzz.h"

namespace {

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

constexpr const char* kKnown = "<root><tip str=\"known\"/></root>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = folder().mount("/fuzztips");
  if (!mounted) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  folder().write("tips.xml", input);
  client::hud::ClearLoadingTips();
  const std::vector<std::string> tips = client::hud::LoadingTips();
  if (tips.size() > wordCount(input, "tip")) std::abort();
  size_t text = 0;
  for (const std::string& tip : tips) text += tip.size();
  if (text > input.size()) std::abort();
  client::hud::ClearLoadingTips();
  if (client::hud::LoadingTips() != tips) std::abort();
  // Another file: read only while the list is empty.
  folder().write("tips.xml", kKnown);
  const std::vector<std::string>& after = client::hud::LoadingTips();
  if (tips.empty() ? after != std::vector<std::string>{"known"} : after != tips) std::abort();
  client::hud::ClearLoadingTips();
  return 0;
}
