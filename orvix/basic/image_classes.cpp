/*
 * Registers the image class and the codec classes with the object kernel, each with a creator, a
 * destroyer and a script interface. The names given here are the keys under which objects are
 * later created. Codec names must therefore match the ones image_codec.cpp uses.
 */
#include "codec_base.h"
#include "orvix/basic/any_codec.h"
#include "orvix/basic/bmp_codec.h"
#include "orvix/basic/dds_codec.h"
#include "orvix/basic/gif_codec.h"
#include "orvix/basic/jpeg_codec.h"
#include "orvix/basic/png_codec.h"
#include "orvix/basic/q5_image.h"
#include "orvix/basic/tga_codec.h"
#include "orvix/basic/tiff_codec.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::basic {
namespace {

template <class T>
orvix::kernel::q5Object* createObject() {
  return new T;
}
// Deletes through the base pointer, so one destroyer serves all the classes; this relies on
// q5Object having a virtual destructor.
void destroyObject(orvix::kernel::q5Object* object) { delete object; }

template <class Codec>
void registerCodec(const char* className) {
  q5Kernel_RegisterObjectType(className, &createObject<Codec>, &destroyObject,
                              &CodecScriptInterface<Codec>());
}

}  // namespace

void RegisterImageClasses() {
  q5Kernel_RegisterObjectType("q5Image", &createObject<q5Image>, &destroyObject,
                              &q5Image::q5Image_ScriptInterface::Instance());
  registerCodec<IJpegCodec>("IJpegCodec");
  registerCodec<IPNGCodec>("IPNGCodec");
  registerCodec<IBmpCodec>("IBmpCodec");
  registerCodec<IGifCodec>("IGifCodec");
  registerCodec<ITiffCodec>("ITiffCodec");
  registerCodec<IAnyCodec>("IAnyCodec");
  registerCodec<IDDSCodec>("IDDSCodec");
  registerCodec<ITgaCodec>("ITgaCodec");
}

}  // namespace orvix::basic
