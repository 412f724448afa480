// Whole-file reading of layout files.
#include "layout_file.h"

#include <cstring>
#include <vector>

#include "orvix/engine/gui/dialog_layout.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine {

// Reads a layout file completely into memory before parsing it, closing the file on each path once
// it is open, and offers a scope object that switches the current directory to the layout's
// folder.
LayoutRead ReadLayoutDocument(const char* path, TiXmlDocument& document) {
  if (path == nullptr) return LayoutRead::kOpenFailed;
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 1);
  if (file == nullptr) return LayoutRead::kOpenFailed;
  const int64_t size = file->GetSize();
  if (size < 0 || size > kMaxLayoutFileBytes) {
    q5Kernel_CloseFile(file);
    return LayoutRead::kOpenFailed;
  }
  std::string text(static_cast<size_t>(size), '\0');
  const uint32_t got =
      size > 0 ? q5Kernel_ReadFile(file, text.data(), static_cast<uint32_t>(size)) : 0;
  // Cuts the buffer to the bytes really read, so a short read leaves no trailing zero bytes for
  // the parser.
  text.resize(got);
  q5Kernel_CloseFile(file);
  orvix::kernel::ParseXmlText(document, text, path);
  return orvix::kernel::XmlTextRefused(document) ? LayoutRead::kTooDeep : LayoutRead::kOpened;
}

LayoutFolderScope::LayoutFolderScope(const char* path) {
  q5Kernel_PushCurrentDirectory();
  const uint32_t size = q5Kernel_GetFileDir(path, nullptr, 0);
  // The push above has already happened, so the destructor's pop stays balanced even when no
  // folder could be worked out.
  if (size == 0) return;
  std::vector<char> folder(size + 1, '\0');
  if (q5Kernel_GetFileDir(path, folder.data(), size + 1) != 0 || folder[0] != '\0')
    q5Kernel_SetCurrentDirectory(folder.data());
}

LayoutFolderScope::~LayoutFolderScope() { q5Kernel_PopCurrentDirectory(); }

}  // namespace orvix::engine
