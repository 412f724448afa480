// The render classes the kernel factory creates by name.
#include "d3d9_device/d3d9_device.h"
#include "d3d9_device/d3d9_gpu_program.h"
#include "gl_device/gl_device.h"
#include "gl_device/gl_gpu_program.h"
#include "orvix/glrender/cursor_image.h"
#include "orvix/glrender/d3d9_window.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader_text.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/tex_map_text.h"
#include "orvix/kernel/flat_objects.h"
#include "texture/d3d9_texture.h"

namespace orvix::glrender {
namespace {

// Hands out the object as its q5Object base, the form the factory's function pointers need. T must
// have a default constructor.
template <class T>
orvix::kernel::q5Object* create() {
  return new T();
}

// Both classes reach q5Object through a virtual base, so the object is cast
// back to its class before it is deleted.
template <class T>
void destroy(orvix::kernel::q5Object* object) {
  // A null object, or one that is not a T, gives a null pointer here, and deleting null does
  // nothing.
  delete dynamic_cast<T*>(object);
}

// Ties a name to create and destroy functions for the same T, so an object is deleted as the class
// it was made as. The name is a plain string, and the compiler does not check it against T.
template <class T>
void registerClass(const char* name) {
  q5Kernel_RegisterObjectType(name, &create<T>, &destroy<T>,
                              &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

}  // namespace

// Kept apart from RegisterRenderClasses(), so the texture-map classes can be registered without
// the window and device classes.
bool RegisterTexMapClasses() {
  registerClass<INormalTexMap>("INormalTexMap");
  registerClass<INormalizationCubeMap>("INormalizationCubeMap");
  registerClass<IAnimatedTexMap>("IAnimatedTexMap");
  registerClass<ILightingTexMap>("ILightingTexMap");
  registerClass<TexMapGroup>("TexMapGroup");
  return true;
}

bool RegisterRenderClasses() {
  registerClass<q5RenderGL>("q5RenderGL");
  registerClass<IGLWindow>("IGLWindow");
  registerClass<IGLDevice>("IGLDevice");
  registerClass<OGL_GPUProgram2>("OGL_GPUProgram2");
  registerClass<IGLTexture>("IGLTexture");
  registerClass<TextureDDS>("TextureDDS");
  registerClass<Pbuffer>("Pbuffer");
  registerClass<ID3D9Window>("ID3D9Window");
  registerClass<ID3D9Device>("ID3D9Device");
  registerClass<ID3D9Texture>("ID3D9Texture");
  registerClass<ID3D9CubeTexture>("ID3D9CubeTexture");
  registerClass<D3D9_GPUProgram2>("D3D9_GPUProgram2");
  // Besides the classes, this call installs the cursor image reader, the shader text writer and
  // the texture-map text reader.
  SetCursorImageReader(&ReadImageResource);
  InstallShaderTextWriter();
  InstallTexMapTextReader();
  return RegisterTexMapClasses();
}

}  // namespace orvix::glrender
