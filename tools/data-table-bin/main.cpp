// data-table-bin FOLDER: turns the folder's item.xml and
// ManufactureRecipe.xml into the item.bin and ManufactureRecipe.bin the
// client reads first (each that is there), record by record in document order through the same
// element reader and record encoder as the client. The folder is mounted as
// the data folder, so a record without a name takes the text of
// "NAME_NULL" from the folder's stringres.xml as in the client. Problems
// are written by the logger; exits 1 on a failure or when neither file is
// there.
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/data/data_files.h"
#include "client/data/item_db.h"
#include "client/data/item_record.h"
#include "client/data/recipe.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/kernel/xml_text.h"

namespace {

// Writes FOLDER/<bin> from the "element" children of FOLDER/<xml>'s root,
// each read and encoded by the client's own functions. Missing: the file
// is not there (not a failure).
enum class Written { Done, Missing, Failed };

template <class Record, class Read, class Encode>
Written convert(const std::string& folder, const char* xml, const char* bin, const char* element,
                Read read, Encode encode) {
  const std::string source = folder + "/" + xml;
  if (!std::filesystem::exists(source)) return Written::Missing;
  TiXmlDocument document;
  if (!orvix::kernel::LoadXmlFile(document, source.c_str())) {
    orvix::kernel::LogError("[data-table-bin]%s does not parse\r\n", source.c_str());
    return Written::Failed;
  }
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) {
    orvix::kernel::LogError("[data-table-bin]%s has no root\r\n", source.c_str());
    return Written::Failed;
  }
  std::string bytes;
  for (const TiXmlElement* child = root->FirstChildElement(element); child != nullptr;
       child = child->NextSiblingElement(element)) {
    Record record;
    read(*child, record);
    if (!encode(record, bytes)) {
      orvix::kernel::LogError("[data-table-bin]%s: a text over 65535 bytes\r\n", source.c_str());
      return Written::Failed;
    }
  }
  const std::string target = folder + "/" + bin;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    orvix::kernel::LogError("[data-table-bin]cannot write %s\r\n", target.c_str());
    return Written::Failed;
  }
  return Written::Done;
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
  const Written items = convert<zephrin::ItemInfoClient>(
      argv[1], "item.xml", "item.bin", "item", cvdata::ReadItemElement, cvdata::EncodeItemRecord);
  const Written recipes = convert<cvdata::ManufactureRecipeInfo>(
      argv[1], "ManufactureRecipe.xml", "ManufactureRecipe.bin", "recipe",
      cvdata::ReadRecipeElement, cvdata::EncodeRecipeRecord);
  if (items == Written::Failed || recipes == Written::Failed) return 1;
  return items == Written::Done || recipes == Written::Done ? 0 : 1;
}
