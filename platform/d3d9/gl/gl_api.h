#pragma once
// The GL entry points the layer calls beyond OpenGL 1.1, fetched through
// the window layer once a context is current, and the extensions the layer
// cannot draw without.
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

namespace platform::d3d9::gl {

// clang-format off
#define ORVIX_D3D9GL_FUNCTIONS(X) \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture) \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers) \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers) \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage) \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) \
  X(PFNGLDRAWBUFFERSPROC, DrawBuffers) \
  X(PFNGLCLIPCONTROLPROC, ClipControl) \
  X(PFNGLGENSAMPLERSPROC, GenSamplers) \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers) \
  X(PFNGLBINDSAMPLERPROC, BindSampler) \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri) \
  X(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf) \
  X(PFNGLSAMPLERPARAMETERFVPROC, SamplerParameterfv) \
  X(PFNGLCREATESHADERPROGRAMVPROC, CreateShaderProgramv) \
  X(PFNGLGENPROGRAMPIPELINESPROC, GenProgramPipelines) \
  X(PFNGLDELETEPROGRAMPIPELINESPROC, DeleteProgramPipelines) \
  X(PFNGLBINDPROGRAMPIPELINEPROC, BindProgramPipeline) \
  X(PFNGLUSEPROGRAMSTAGESPROC, UseProgramStages) \
  X(PFNGLUSEPROGRAMPROC, UseProgram) \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv) \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog) \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram) \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) \
  X(PFNGLPROGRAMUNIFORM1IPROC, ProgramUniform1i) \
  X(PFNGLPROGRAMUNIFORM1FPROC, ProgramUniform1f) \
  X(PFNGLPROGRAMUNIFORM4FVPROC, ProgramUniform4fv) \
  X(PFNGLPROGRAMUNIFORM4IVPROC, ProgramUniform4iv) \
  X(PFNGLPROGRAMUNIFORM1IVPROC, ProgramUniform1iv) \
  X(PFNGLPROGRAMUNIFORMMATRIX4FVPROC, ProgramUniformMatrix4fv) \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) \
  X(PFNGLVERTEXATTRIBFORMATPROC, VertexAttribFormat) \
  X(PFNGLVERTEXATTRIBBINDINGPROC, VertexAttribBinding) \
  X(PFNGLBINDVERTEXBUFFERPROC, BindVertexBuffer) \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f) \
  X(PFNGLGENBUFFERSPROC, GenBuffers) \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) \
  X(PFNGLBINDBUFFERPROC, BindBuffer) \
  X(PFNGLBUFFERDATAPROC, BufferData) \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData) \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex) \
  X(PFNGLPROVOKINGVERTEXPROC, ProvokingVertex) \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate) \
  X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate) \
  X(PFNGLBLENDCOLORPROC, BlendColor) \
  X(PFNGLSTENCILFUNCSEPARATEPROC, StencilFuncSeparate) \
  X(PFNGLSTENCILOPSEPARATEPROC, StencilOpSeparate) \
  X(PFNGLSTENCILMASKSEPARATEPROC, StencilMaskSeparate) \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap) \
  X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D) \
  X(PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, CompressedTexSubImage2D) \
  X(PFNGLGENQUERIESPROC, GenQueries) \
  X(PFNGLDELETEQUERIESPROC, DeleteQueries) \
  X(PFNGLBEGINQUERYPROC, BeginQuery) \
  X(PFNGLENDQUERYPROC, EndQuery) \
  X(PFNGLGETQUERYOBJECTUIVPROC, GetQueryObjectuiv)
// clang-format on

struct GLApi {
#define ORVIX_D3D9GL_MEMBER(type, name) type name = nullptr;
  ORVIX_D3D9GL_FUNCTIONS(ORVIX_D3D9GL_MEMBER)
#undef ORVIX_D3D9GL_MEMBER
};

// The table, filled by LoadGLApi.
const GLApi& Gl();

// Fills the table for the current context (Mesa's entry points serve every
// context of the process).
void LoadGLApi();

// The extensions the layer needs: clip control, sampler objects,
// framebuffer objects, separate shader objects, attribute bindings,
// provoking vertex, base-vertex draws and BGRA attributes. `extensions` is
// the context's extension text; the result lists those missing (the ones
// hidden for tests counted as missing).
std::vector<std::string> MissingExtensions(const std::string& extensions);

}  // namespace platform::d3d9::gl
