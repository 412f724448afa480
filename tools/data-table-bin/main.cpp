// data-table-bin FOLDER: turns the folder's item.xml into the item.bin the
// client reads first, record by record in document order through the same
// element reader and record encoder as the client. The folder is mounted as
// the data folder, so a record without a name takes the text of
// "NAME_NULL" from the folder's stringres.xml as in the client. Problems
// are written by the logger; exits 1 when nothing was written.
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "client/data/data_files.h"
#include "client/data/item_db.h"
#include "client/data/item_record.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/kernel/xml_text.h"

namespace {

bool writeItems(const std::string& folder) {
  TiXmlDocument document;
  const std::string source = folder + "/item.xml";
  if (!orvix::kernel::LoadXmlFile(document, source.c_str())) {
    orvix::kernel::LogError("[data-table-bin]%s does not parse\r\n", source.c_str());
    return false;
  }
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) {
    orvix::kernel::LogError("[data-table-bin]%s has no root\r\n", source.c_str());
    return false;
  }
  std::string bytes;
  for (const TiXmlElement* element = root->FirstChildElement("item"); element != nullptr;
       element = element->NextSiblingElement("item")) {
    zephrin::ItemInfoClient info;
    cvdata::ReadItemElement(*element, info);
    if (!cvdata::EncodeItemRecord(info, bytes)) {
      orvix::kernel::LogError("[data-table-bin]item %u has a text over 65535 bytes\r\n", info.nID);
      return false;
    }
  }
  const std::string target = folder + "/item.bin";
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    orvix::kernel::LogError("[data-table-bin]cannot write %s\r\n", target.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: data-table-bin FOLDER\n");
    return 2;
  }
  q5Kernel_GetKernelServer()->Initialize();
  q5Kernel_CreateDirectory("/data");
  q5Kernel_CreateDirectory("/data/config");
  if (!q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, argv[1])) {
    std::fprintf(stderr, "data-table-bin: cannot mount %s\n", argv[1]);
    return 1;
  }
  cvdata::SetDataDirectory("/data/config/");
  return writeItems(argv[1]) ? 0 : 1;
}
