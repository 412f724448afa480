// Script classes of the growable arrays that native functions take or
// return: of script values, of texts and of integers.
#include <luabind/luabind.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/kernel_script.h"
#include "script/registration_once.h"

namespace orvix::script {
namespace {

[[noreturn]] void subscriptError() { throw std::out_of_range("invalid vector<T> subscript"); }

template <class V>
void checkIndex(const V& v, int i) {
  // Valid indexes run from 0 to size() - 1: with three elements 2 passes and 3 throws, and an
  // empty vector refuses every index.
  if (i < 0 || static_cast<size_t>(i) >= v.size()) subscriptError();
}

using ObjectVector = std::vector<luabind::object>;
using IntVector = std::vector<int32_t>;

// A vector of text pointers. Each text pushed from a script is copied and the
// copy lives as long as its slot, so no pointer outlives its script string.
class CStrVector {
 public:
  void push_back(const std::string& text) { texts_.push_back(std::make_unique<std::string>(text)); }
  size_t size() const { return texts_.size(); }
  const char* get(int i) const {
    checkIndex(texts_, i);
    return texts_[i]->c_str();
  }
  // Replaces the text within its slot, so a pointer that get returned earlier for this index must
  // not be used afterwards.
  void set(int i, const std::string& text) {
    checkIndex(texts_, i);
    *texts_[i] = text;
  }

 private:
  // Each text has its own heap string, so growth moves only the owning pointers and a c_str()
  // already handed out stays valid. Strings stored directly would move, and short ones keep their
  // characters inside themselves.
  std::vector<std::unique_ptr<std::string>> texts_;
};

ObjectVector& objIter(ObjectVector& v) { return v; }
void objPush(ObjectVector& v, const luabind::object& value) { v.push_back(value); }
// pop_back on an empty std::vector is undefined, so an empty one is left alone.
void objPop(ObjectVector& v) {
  if (!v.empty()) v.pop_back();
}
size_t objSize(const ObjectVector& v) { return v.size(); }
// The copy refers to the same Lua value: a change to a table obtained here shows in the vector
// too.
luabind::object objGet(const ObjectVector& v, int i) {
  checkIndex(v, i);
  return v[i];
}
void objSet(ObjectVector& v, int i, const luabind::object& value) {
  checkIndex(v, i);
  v[i] = value;
}
luabind::object objBack(const ObjectVector& v) {
  // back() on an empty vector is undefined, so this throws the same error as a bad index.
  if (v.empty()) subscriptError();
  return v.back();
}
// Drops the references that kept the script values from being collected.
void objClear(ObjectVector& v) { v.clear(); }

void intPush(IntVector& v, int32_t value) { v.push_back(value); }
size_t intSize(const IntVector& v) { return v.size(); }
int32_t intGet(const IntVector& v, int i) {
  checkIndex(v, i);
  return v[i];
}
void intSet(IntVector& v, int i, int32_t value) {
  checkIndex(v, i);
  v[i] = value;
}

}  // namespace

void regStlVectors(lua_State* L) {
  // A second call for the same state stops here and keeps the classes already registered.
  if (!orvix::script::beginScriptRegistration(L, "regStlVectors")) return;
  using luabind::class_;
  using luabind::constructor;
  // "get" and "at" share one function, so both check the index.
  luabind::module(L)[class_<ObjectVector>("stl_vector_object")
                         .def(constructor<>())
                         .def("iter", &objIter)
                         .def("push_back", &objPush)
                         .def("pop_back", &objPop)
                         .def("size", &objSize)
                         .def("get", &objGet)
                         .def("set", &objSet)
                         .def("back", &objBack)
                         .def("clear", &objClear)
                         .def("at", &objGet),
                     class_<CStrVector>("stl_vector_cstr")
                         .def(constructor<>())
                         .def("push_back", &CStrVector::push_back)
                         .def("size", &CStrVector::size)
                         .def("get", &CStrVector::get)
                         .def("set", &CStrVector::set),
                     class_<IntVector>("stl_vector_int")
                         .def(constructor<>())
                         .def("push_back", &intPush)
                         .def("size", &intSize)
                         .def("get", &intGet)
                         .def("set", &intSet)];
}

}  // namespace orvix::script
