#pragma once
// The image as a kernel resource: loads itself from its source file through
// the codec of its extension and writes itself through a codec.
#include <cstdint>

#include "orvix/basic/base_image.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::kernel {
class q5File;
}

namespace orvix::basic {

class q5Image : public orvix::kernel::q5Resource, public BaseImage {
 public:
  class q5Image_ScriptInterface;

  q5Image() = default;
  ~q5Image() override = default;

  // Decodes the opened source; a file that does not decode fails the load.
  bool loadFromSource() override;
  bool WriteToFile(orvix::kernel::q5File* file);
  // Reverses the order of the rows.
  void Flip();

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

 protected:
  const char* decodeName() override { return getFileName(); }
};

class q5Image::q5Image_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static q5Image_ScriptInterface& Instance();

 private:
  q5Image_ScriptInterface();
};

// Registers "q5Image" and the codec classes with the object factory.
void RegisterImageClasses();

}  // namespace orvix::basic
