// Whole-file reads with "$CFH" unpacking.
#include "orvix/kernel/load_cfh_file.h"

#include "orvix/kernel/vfs/cfh_container.h"

uint32_t LoadCfhFile(const char* path, int32_t, uint8_t** buffer) {
  return orvix::kernel::CfhLoadFile(path, false, buffer);
}
