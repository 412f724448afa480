#pragma once
// D3DX 9 shader compilation: HLSL and assembly to shader byte code, with
// the constant table that tells where each uniform lives. Declared here
// for the engine's programs; the shader library implements them.
#include "platform/d3d9/d3d9.h"

using D3DXHANDLE = LPCSTR;

// Compile flags.
constexpr DWORD D3DXSHADER_DEBUG = 0x1;
constexpr DWORD D3DXSHADER_SKIPVALIDATION = 0x2;
constexpr DWORD D3DXSHADER_SKIPOPTIMIZATION = 0x4;
constexpr DWORD D3DXSHADER_PACKMATRIX_ROWMAJOR = 0x8;
constexpr DWORD D3DXSHADER_PACKMATRIX_COLUMNMAJOR = 0x10;
constexpr DWORD D3DXSHADER_PARTIALPRECISION = 0x20;

// A preprocessor definition; a list ends with {null, null}.
struct D3DXMACRO {
  LPCSTR Name;
  LPCSTR Definition;
};

enum D3DXINCLUDE_TYPE : uint32_t { D3DXINC_LOCAL = 0, D3DXINC_SYSTEM = 1 };

// Opens the files a source includes; the caller owns it.
struct ID3DXInclude {
  // The file's bytes, kept alive until Close.
  virtual HRESULT Open(D3DXINCLUDE_TYPE includeType, LPCSTR fileName, LPCVOID parentData,
                       LPCVOID* data, UINT* bytes) = 0;
  virtual HRESULT Close(LPCVOID data) = 0;

 protected:
  virtual ~ID3DXInclude() = default;
};

// A reference-counted block of bytes: byte code or error text.
struct ID3DXBuffer : IUnknown {
  virtual LPVOID GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
};

enum D3DXREGISTER_SET : uint32_t {
  D3DXRS_BOOL = 0,
  D3DXRS_INT4 = 1,
  D3DXRS_FLOAT4 = 2,
  D3DXRS_SAMPLER = 3,
};

enum D3DXPARAMETER_CLASS : uint32_t {
  D3DXPC_SCALAR = 0,
  D3DXPC_VECTOR = 1,
  D3DXPC_MATRIX_ROWS = 2,
  D3DXPC_MATRIX_COLUMNS = 3,
  D3DXPC_OBJECT = 4,
  D3DXPC_STRUCT = 5,
};

enum D3DXPARAMETER_TYPE : uint32_t {
  D3DXPT_VOID = 0,
  D3DXPT_BOOL = 1,
  D3DXPT_INT = 2,
  D3DXPT_FLOAT = 3,
  D3DXPT_STRING = 4,
  D3DXPT_TEXTURE = 5,
  D3DXPT_TEXTURE1D = 6,
  D3DXPT_TEXTURE2D = 7,
  D3DXPT_TEXTURE3D = 8,
  D3DXPT_TEXTURECUBE = 9,
  D3DXPT_SAMPLER = 10,
  D3DXPT_SAMPLER1D = 11,
  D3DXPT_SAMPLER2D = 12,
  D3DXPT_SAMPLER3D = 13,
  D3DXPT_SAMPLERCUBE = 14,
};

struct D3DXCONSTANTTABLE_DESC {
  LPCSTR Creator;
  DWORD Version;
  UINT Constants;
};

struct D3DXCONSTANT_DESC {
  LPCSTR Name;
  D3DXREGISTER_SET RegisterSet;
  UINT RegisterIndex;
  UINT RegisterCount;
  D3DXPARAMETER_CLASS Class;
  D3DXPARAMETER_TYPE Type;
  UINT Rows;
  UINT Columns;
  UINT Elements;
  UINT StructMembers;
  UINT Bytes;
  LPCVOID DefaultValue;
};

// Where a compiled shader's constants live, and setters that write them to
// a device's constant registers. Handles are valid while the table lives.
struct ID3DXConstantTable : ID3DXBuffer {
  virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) = 0;
  // count: in, room in desc; out, the descriptions written.
  virtual HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc, UINT* count) = 0;
  virtual UINT GetSamplerIndex(D3DXHANDLE constant) = 0;
  // Null when absent. parent null asks the top level.
  virtual D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) = 0;
  virtual D3DXHANDLE GetConstantByName(D3DXHANDLE parent, LPCSTR name) = 0;
  virtual D3DXHANDLE GetConstantElement(D3DXHANDLE parent, UINT index) = 0;
  virtual HRESULT SetDefaults(IDirect3DDevice9* device) = 0;
  virtual HRESULT SetValue(IDirect3DDevice9* device, D3DXHANDLE constant, LPCVOID data,
                           UINT bytes) = 0;
  virtual HRESULT SetBool(IDirect3DDevice9* device, D3DXHANDLE constant, BOOL value) = 0;
  virtual HRESULT SetBoolArray(IDirect3DDevice9* device, D3DXHANDLE constant, const BOOL* values,
                               UINT count) = 0;
  virtual HRESULT SetInt(IDirect3DDevice9* device, D3DXHANDLE constant, INT value) = 0;
  virtual HRESULT SetIntArray(IDirect3DDevice9* device, D3DXHANDLE constant, const INT* values,
                              UINT count) = 0;
  virtual HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE constant, float value) = 0;
  virtual HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE constant, const float* values,
                                UINT count) = 0;
  // A vector is four floats.
  virtual HRESULT SetVector(IDirect3DDevice9* device, D3DXHANDLE constant, const float* vector) = 0;
  virtual HRESULT SetVectorArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                 const float* vectors, UINT count) = 0;
  virtual HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE constant,
                            const D3DMATRIX* matrix) = 0;
  virtual HRESULT SetMatrixArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                 const D3DMATRIX* matrices, UINT count) = 0;
  virtual HRESULT SetMatrixTranspose(IDirect3DDevice9* device, D3DXHANDLE constant,
                                     const D3DMATRIX* matrix) = 0;
  virtual HRESULT SetMatrixTransposeArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                          const D3DMATRIX* matrices, UINT count) = 0;
};

// HLSL source to byte code for a profile ("vs_2_0", "ps_3_0", ...). Any of
// shader, errorMessages and constantTable may be null; each one given is
// set (null on failure), with a reference for the caller.
HRESULT D3DXCompileShader(LPCSTR sourceData, UINT sourceDataLength, const D3DXMACRO* defines,
                          ID3DXInclude* include, LPCSTR functionName, LPCSTR profile, DWORD flags,
                          ID3DXBuffer** shader, ID3DXBuffer** errorMessages,
                          ID3DXConstantTable** constantTable);
// Shader assembly to byte code.
HRESULT D3DXAssembleShader(LPCSTR sourceData, UINT sourceDataLength, const D3DXMACRO* defines,
                           ID3DXInclude* include, DWORD flags, ID3DXBuffer** shader,
                           ID3DXBuffer** errorMessages);
// The constant table carried in a shader's byte code.
HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** constantTable);
