// Opening the skill book's XML files.
#include "skill_xml_file.h"

#include <tinyxml.h>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

// The element returned belongs to document, so the caller must keep document alive while walking
// it.
const TiXmlElement* OpenXmlRoot(const std::string& path, TiXmlDocument& document, const char* root,
                                const char* openLabel, const char* noRootLabel) {
  cvdata::FileFailureLog log;
  // Results other than Missing go on to the root lookup.
  if (cvdata::LoadVirtualXml(path.c_str(), document, log) == cvdata::ReadResult::Missing) {
    orvix::kernel::LogError("%sopen %s failed\r\n", openLabel, path.c_str());
    return nullptr;
  }
  const TiXmlElement* element = document.FirstChildElement(root);
  // A null noRootLabel silences this line alone; the answer is null either way.
  if (element == nullptr && noRootLabel != nullptr && !document.Error())
    orvix::kernel::LogError("%s<%s> is invalid, no root <%s>\r\n", noRootLabel, path.c_str(), root);
  return element;
}

}  // namespace client::dialogs
