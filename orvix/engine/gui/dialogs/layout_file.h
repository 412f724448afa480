#pragma once
// Reading a layout file whole into a parsed document, within the size and
// nesting bounds of dialog_layout.h.
#include <tinyxml.h>

#include <string>

namespace orvix::engine {

enum class LayoutRead { kOpened, kOpenFailed, kTooDeep };

// Opens the virtual file, refuses it when it is larger than the limit
// (kOpenFailed, as for a file that cannot be opened), and parses it unless
// its elements nest beyond the parse bound (kTooDeep, document left empty).
// Parse errors are not reported: a broken file has no elements.
LayoutRead ReadLayoutDocument(const char* path, TiXmlDocument& document);

// While it lives, the folder of the layout file is the file system's
// current directory (the one before is saved on the directory stack).
class LayoutFolderScope {
 public:
  explicit LayoutFolderScope(const char* path);
  ~LayoutFolderScope();
  LayoutFolderScope(const LayoutFolderScope&) = delete;
  LayoutFolderScope& operator=(const LayoutFolderScope&) = delete;
};

}  // namespace orvix::engine
