#pragma once
// The OpenGL occlusion query, on GL_ARB_occlusion_query.
#include <GL/gl.h>

#include "orvix/glrender/occlusion_query.h"

namespace orvix::glrender {

struct GLQueryCalls {
  void (*genQueries)(GLsizei, GLuint*) = nullptr;
  void (*deleteQueries)(GLsizei, const GLuint*) = nullptr;
  void (*beginQuery)(GLenum, GLuint) = nullptr;
  void (*endQuery)(GLenum) = nullptr;
  void (*getQueryObjectuiv)(GLuint, GLenum, GLuint*) = nullptr;

  // The extension's entry points; all null without it.
  static GLQueryCalls Load();
  bool present() const { return getQueryObjectuiv != nullptr; }
};

class IGLOccludeQuery : public IHardwareOccludeQuery {
 public:
  IGLOccludeQuery(IRenderDevice* device, const GLQueryCalls& calls)
      : IHardwareOccludeQuery(device), gl_(calls) {}
  // Deletes the query name.
  ~IGLOccludeQuery() override;

  // The query name is made at the first Begin; without one the query stays
  // not pending with the unknown count.
  void Begin() override;
  void End() override;
  bool GetResult(uint32_t* pixelsOut) override;
  // An answer not ready at the first look ends the query with the unknown
  // count, which counts as visible.
  bool Poll(uint32_t* pixelsOut) override;

 private:
  GLQueryCalls gl_;
  GLuint name_ = 0;
  bool begun_ = false;  // between Begin and End
};

}  // namespace orvix::glrender
