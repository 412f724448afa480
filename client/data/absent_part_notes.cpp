// The one Info line per missing part and notes object.
#include "client/data/absent_part_notes.h"

#include "orvix/kernel/logger.h"

namespace cvdata {

bool AbsentPartNotes::note(std::string_view name, std::string_view operation) {
  if (!noted_.emplace(name).second) return false;
  orvix::kernel::LogInfo("[%s] %.*s is not there yet: %.*s does nothing.\r\n", point_,
                         static_cast<int>(name.size()), name.data(),
                         static_cast<int>(operation.size()), operation.data());
  return true;
}

}  // namespace cvdata
