#pragma once
// The cache-folder input of state 1 without its widgets: its texts, where
// its parts go, and what an accepted folder leads to.
#include <cstdint>
#include <string>

namespace launcher::core {

// The loading window's texts of our own wording, by their numbers.
const char* LoadingText(int number);
// Text 107 with the needed megabytes.
std::string LowSpaceQuestion(uint32_t neededMegabytes);
// Text 108, the product id, a double quote and a colon: the browse title.
std::string BrowseTitle(const std::string& productId);

struct WidgetPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
struct FolderInputLayout {
  WidgetPlace entry, browse, accept;
};
// The input area is the window's client rectangle narrowed to a centred
// 600 × 400 at most, then inset by 10 pixels where it is still wider
// (higher) than 20. The entry runs from its left edge to 50 pixels short of
// the right at the area's middle + 20, 20 high; "browse" sits right of it,
// "accept" at the area's bottom right, each 50 × 20.
FolderInputLayout LayOutFolderInput(int width, int height);

enum class ChosenFolder {
  kIgnore,  // empty text: nothing happens
  kAsk,     // less free space than needed: ask with LowSpaceQuestion
  kTake,    // the folder becomes the cache folder
};
// What accepting the text leads to; free space comes from the platform's
// free-space source (megabytes of 1,000,000 bytes).
ChosenFolder CheckChosenFolder(const std::string& text, uint32_t neededMegabytes);

}  // namespace launcher::core
