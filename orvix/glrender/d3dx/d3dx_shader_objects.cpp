// Byte buffers and constant tables of the D3DX shader functions.
#include "d3dx_shader_objects.h"

#include <atomic>
#include <cstring>

namespace orvix::glrender::d3dx {

namespace {

using platform::shader::Constant;

// The reference count of an interface's object, which goes with its last
// reference.
template <typename Interface>
class Counted : public Interface {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is taken once into a local: after the delete the member is gone, and a second read
    // could see another thread's change.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  // Starts at one, so whoever creates the object owns a reference without calling AddRef.
  std::atomic<ULONG> refs_{1};
};

// The vector is never resized after construction, so the pointer handed out stays good until the
// last reference goes.
class Buffer : public Counted<ID3DXBuffer> {
 public:
  explicit Buffer(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  LPVOID GetBufferPointer() override { return bytes_.data(); }
  DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};

// Constants by their handles: a handle is the address of the constant's
// stored name, and a name given as a handle finds the constant too.
// Only the top level is kept; the setters are not used by this program's
// callers, which send values through the device's constant registers.
class ConstantTable : public Counted<ID3DXConstantTable> {
 public:
  // The binary form is built once here from the stored data, so the buffer calls only hand it out.
  explicit ConstantTable(ConstantTableData data)
      : data_(std::move(data)), bytes_(WriteConstantTable(data_)) {}

  LPVOID GetBufferPointer() override { return bytes_.data(); }
  DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

  HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    // Points into the table's own string and is good only while the table lives.
    desc->Creator = data_.creator.c_str();
    desc->Version = data_.version;
    desc->Constants = static_cast<UINT>(data_.constants.size());
    return D3D_OK;
  }
  // Gives at most one description, whatever room the caller has. With a null desc or a count of 0
  // nothing is described, yet the count still comes back as 1 and the call succeeds.
  HRESULT GetConstantDesc(D3DXHANDLE handle, D3DXCONSTANT_DESC* desc, UINT* count) override {
    const Constant* constant = find(handle);
    if (constant == nullptr || count == nullptr) return D3DERR_INVALIDCALL;
    if (desc != nullptr && *count >= 1) describe(*constant, *desc);
    *count = 1;
    return D3D_OK;
  }
  // An unknown handle and a constant that is no sampler give the same answer, UINT(-1), so a
  // caller cannot tell them apart.
  UINT GetSamplerIndex(D3DXHANDLE handle) override {
    const Constant* constant = find(handle);
    return constant != nullptr && constant->set == platform::shader::RegisterSet::Sampler
               ? static_cast<UINT>(constant->registerIndex)
               : UINT(-1);
  }
  // Any parent gives null, since constants have no children here. The index follows the order of
  // the stored constants, and the name's address returned is the handle that find looks for first.
  D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) override {
    if (parent != nullptr || index >= data_.constants.size()) return nullptr;
    return data_.constants[index].name.c_str();
  }
  // The name must match exactly, case included; of several constants with one name the first is
  // found.
  D3DXHANDLE GetConstantByName(D3DXHANDLE parent, LPCSTR name) override {
    if (parent != nullptr || name == nullptr) return nullptr;
    for (const Constant& constant : data_.constants)
      if (constant.name == name) return constant.name.c_str();
    return nullptr;
  }
  // Array elements have no handles of their own.
  D3DXHANDLE GetConstantElement(D3DXHANDLE, UINT) override { return nullptr; }

  // This and the setters below refuse every call, whatever the arguments, and touch neither the
  // device nor the table.
  HRESULT SetDefaults(IDirect3DDevice9*) override { return D3DERR_INVALIDCALL; }
  HRESULT SetValue(IDirect3DDevice9*, D3DXHANDLE, LPCVOID, UINT) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetBool(IDirect3DDevice9*, D3DXHANDLE, BOOL) override { return D3DERR_INVALIDCALL; }
  HRESULT SetBoolArray(IDirect3DDevice9*, D3DXHANDLE, const BOOL*, UINT) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetInt(IDirect3DDevice9*, D3DXHANDLE, INT) override { return D3DERR_INVALIDCALL; }
  HRESULT SetIntArray(IDirect3DDevice9*, D3DXHANDLE, const INT*, UINT) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetFloat(IDirect3DDevice9*, D3DXHANDLE, float) override { return D3DERR_INVALIDCALL; }
  HRESULT SetFloatArray(IDirect3DDevice9*, D3DXHANDLE, const float*, UINT) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetVector(IDirect3DDevice9*, D3DXHANDLE, const float*) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetVectorArray(IDirect3DDevice9*, D3DXHANDLE, const float*, UINT) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetMatrix(IDirect3DDevice9*, D3DXHANDLE, const D3DMATRIX*) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetMatrixArray(IDirect3DDevice9*, D3DXHANDLE, const D3DMATRIX*, UINT) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetMatrixTranspose(IDirect3DDevice9*, D3DXHANDLE, const D3DMATRIX*) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetMatrixTransposeArray(IDirect3DDevice9*, D3DXHANDLE, const D3DMATRIX*, UINT) override {
    return D3DERR_INVALIDCALL;
  }

 private:
  // Goes by address first, so a handle from this table finds its own constant even when another
  // has the same name. Only then is the handle read as text, so it must point to a NUL-terminated
  // string if it is not one of this table's.
  const Constant* find(D3DXHANDLE handle) const {
    if (handle == nullptr) return nullptr;
    for (const Constant& constant : data_.constants)
      if (constant.name.c_str() == handle) return &constant;
    for (const Constant& constant : data_.constants)
      if (constant.name == handle) return &constant;
    return nullptr;
  }
  static void describe(const Constant& constant, D3DXCONSTANT_DESC& desc) {
    // Zeroes the whole description first, so fields not set below read as 0 or null.
    desc = D3DXCONSTANT_DESC{};
    desc.Name = constant.name.c_str();
    // A plain cast, so the numbers of the translator's register sets must stay equal to D3DX's.
    // The class below relies on the same; the type goes through a switch instead.
    desc.RegisterSet = static_cast<D3DXREGISTER_SET>(constant.set);
    desc.RegisterIndex = static_cast<UINT>(constant.registerIndex);
    desc.RegisterCount = static_cast<UINT>(constant.registerCount);
    desc.Class = static_cast<D3DXPARAMETER_CLASS>(constant.constantClass);
    desc.Type = TypeCode(constant.type);
    desc.Rows = static_cast<UINT>(constant.rows);
    desc.Columns = static_cast<UINT>(constant.columns);
    desc.Elements = static_cast<UINT>(constant.elements);
    // Four bytes for each component: a 4 by 4 constant with 3 elements gives 4 * 4 * 4 * 3 = 192.
    // An element count of 0 counts as one, so a constant that is no array does not come out as 0
    // bytes.
    desc.Bytes = static_cast<UINT>(4 * constant.rows * constant.columns *
                                   (constant.elements > 0 ? constant.elements : 1));
  }
  static D3DXPARAMETER_TYPE TypeCode(platform::shader::ConstantType type) {
    using platform::shader::ConstantType;
    switch (type) {
      case ConstantType::Void: return D3DXPT_VOID;
      case ConstantType::Boolean: return D3DXPT_BOOL;
      case ConstantType::Int: return D3DXPT_INT;
      case ConstantType::Float: return D3DXPT_FLOAT;
      case ConstantType::Sampler: return D3DXPT_SAMPLER;
      case ConstantType::Sampler2D: return D3DXPT_SAMPLER2D;
      case ConstantType::Sampler3D: return D3DXPT_SAMPLER3D;
      case ConstantType::SamplerCube: return D3DXPT_SAMPLERCUBE;
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks switches can point out an enumerator added later.
    return D3DXPT_VOID;
  }

  // Must stay declared before bytes_: members are built in this order, and the constructor makes
  // bytes_ from data_. The constants must not change afterwards either, as handles are addresses
  // inside their names.
  ConstantTableData data_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

ID3DXBuffer* MakeBuffer(const void* data, size_t size) {
  const auto* begin = static_cast<const uint8_t*>(data);
  return new Buffer(std::vector<uint8_t>(begin, begin + size));
}

ID3DXBuffer* MakeErrorBuffer(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // Stops once the limit is reached, so a long list of errors does not build text that would be
    // cut off anyway.
    if (text.size() >= kLongestErrorText) break;
    text += line;
    text += '\n';
  }
  // Leaves room for the NUL: a text of 5000 characters is cut to 4095, and the buffer then has
  // 4096 bytes.
  if (text.size() > kLongestErrorText - 1) text.resize(kLongestErrorText - 1);
  // The extra byte is the string's own NUL, so the size reported by the buffer includes it.
  return MakeBuffer(text.c_str(), text.size() + 1);
}

ID3DXConstantTable* MakeConstantTable(ConstantTableData table) {
  return new ConstantTable(std::move(table));
}

}  // namespace orvix::glrender::d3dx
