/*
 * Declares the one query class for both types: type_ selects the path, and for an event query_
 * stays 0.
 */
#pragma once
// Queries: occlusion (GL_SAMPLES_PASSED) and event.
#include <GL/gl.h>

#include "resources.h"

namespace platform::d3d9::gl {

class Query final : public Counted<IDirect3DQuery9>, public DeviceChild {
 public:
  Query(Device* device, D3DQUERYTYPE type);
  ~Query() override;
  bool createGL();
  void releaseGL() override;
  std::function<void()> takeGLNames() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DQUERYTYPE GetType() override { return type_; }
  DWORD GetDataSize() override;
  HRESULT Issue(DWORD issueFlags) override;
  HRESULT GetData(void* data, DWORD size, DWORD getDataFlags) override;

 private:
  D3DQUERYTYPE type_;
  GLuint query_ = 0;
  // True between BEGIN and END; whoever deletes the name must end the query first.
  bool begun_ = false;
  // Set by END and cleared by a new BEGIN; GetData requires it.
  bool issued_ = false;
};

}  // namespace platform::d3d9::gl
