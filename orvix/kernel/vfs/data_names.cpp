#include "orvix/kernel/vfs/data_names.h"

#include "vfs/safe_path.h"

namespace orvix::kernel {

bool IsSafeDataFileName(std::string_view name) { return IsSafeRelativePath(name); }

}  // namespace orvix::kernel
