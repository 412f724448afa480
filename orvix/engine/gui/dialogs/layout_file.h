#pragma once
// Reading a layout file whole into a parsed document, within the size bound
// of dialog_layout.h and the nesting bound of the kernel's XML reading.
#include <tinyxml.h>

#include <string>

namespace orvix::engine {

enum class LayoutRead { kOpened, kOpenFailed, kTooDeep };

// Opens the virtual file, refuses it when it is larger than the limit
// (kOpenFailed, as for a file that cannot be opened), and parses it unless
// the kernel refuses its nesting (kTooDeep, document left empty).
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
