// The pages' texts between the file's encoding and the internal code page.
#include "settings_text.h"

#include <tinyxml.h>

#include "client/config/config_document.h"
#include "orvix/kernel/codepage.h"
#include "platform/codepage.h"

namespace client::hud {
namespace {

// The declared encoding of the element's document, the system's for one
// not known here; UTF-8 for an element outside a document.
int elementCodePage(const TiXmlElement& element) {
  const TiXmlDocument* document = element.GetDocument();
  if (document == nullptr) return platform::CodePageUtf8;
  const int codePage = config::documentCodePage(*document);
  return codePage != 0 ? codePage : orvix::kernel::GetSystemCodePage();
}

}  // namespace

std::string textFromElement(const TiXmlElement& element, const char* value, size_t maxUnits,
                            bool* cut) {
  return config::convertText(value != nullptr ? value : "", elementCodePage(element),
                             orvix::kernel::GetInternalCodePage(), maxUnits, cut);
}

std::string textForFile(const std::string& text) {
  return config::convertText(text, orvix::kernel::GetInternalCodePage(), platform::CodePageUtf8);
}

}  // namespace client::hud
