#pragma once
// The Direct3D 9 layer over OpenGL: the product behind Direct3DCreate9's
// creation hook. One adapter (the GL renderer of the display), devices on
// windows of the window layer with a compatibility context each, and the
// hooks that the layers above fill: where log lines go, and the translator
// that turns shader code into GLSL of the program interface
// (docs/shader-programs.md).
//
// A device's GL work runs on the thread that holds its context: the thread
// that created it, until the program hands the context to another thread
// (a view's render thread) and back. Other threads (resource loaders under
// D3DCREATE_MULTITHREADED) may create, lock and release resources: they
// work on the copies in memory, and their GL work waits for the holder's
// next entry. Draws, clears, Present, Reset, read-backs, copies, queries
// and shader creation are refused from other threads.
#include <functional>
#include <string>

#include "platform/d3d9/d3d9.h"

namespace platform::d3d9::gl {

// Where the layer's log lines go (one line each, without the line end);
// the render layer fills it. None by default: lines are dropped.
using LogSink = std::function<void(const std::string& line)>;
void SetLogSink(LogSink sink);

// Installs the layer as Direct3DCreate9's creation hook.
void InstallDirect3D9OverGL();
// The layer's Direct3D 9 object for that SDK version, as the hook gives
// it; null (with a log line) when the window system cannot start.
IDirect3D9* CreateDirect3D9OverGL(UINT sdkVersion);

// Turns a shader's function into GLSL for a separable program of its stage
// that meets the program interface. False with the reason in *error.
enum class ShaderStage { Vertex, Pixel };
struct ShaderTranslation {
  std::string glsl;
  // The shader model's major and minor version of the function.
  int major = 0;
  int minor = 0;
};
using ShaderTranslator = std::function<bool(ShaderStage stage, const DWORD* function,
                                            ShaderTranslation* result, std::string* error)>;
// Installs the translator (an empty one removes it). Without one,
// CreateVertexShader and CreatePixelShader answer D3DERR_INVALIDCALL and
// the capabilities claim no shader versions.
void SetShaderTranslator(ShaderTranslator translator);

// The hand-over of a device's context. AcquireDeviceContext makes the
// calling thread the holder, with the context current there and the GL
// work other threads queued run; false (with a log line) while another
// thread holds it. ReleaseDeviceContext, on the holder, leaves the device
// without a holder until the next acquire: meanwhile every thread's GL work
// waits. HoldsDeviceContext tells whether the calling thread holds it. A
// device that is not the layer's has no context to hand over: acquiring
// and the question answer true.
bool AcquireDeviceContext(IDirect3DDevice9* device);
void ReleaseDeviceContext(IDirect3DDevice9* device);
bool HoldsDeviceContext(IDirect3DDevice9* device);

// Test hooks.
// Makes the device's next Present report D3DERR_DEVICELOST; it then reports
// D3DERR_DEVICENOTRESET until Reset. False when the device is not one of
// the layer's.
bool ForceDeviceLoss(IDirect3DDevice9* device);
// Treats the GL extension as absent on every later check (empty: none).
void HideGLExtensionForTests(const std::string& name);
// How many fixed-function programs the device made, and how many draws
// found theirs in its cache.
struct ProgramCacheCounts {
  unsigned made = 0;
  unsigned hits = 0;
};
ProgramCacheCounts FixedFunctionCacheCounts(IDirect3DDevice9* device);

}  // namespace platform::d3d9::gl
