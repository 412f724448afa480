/*
 * Defines two object classes whose attributes are plain stored values, and the code that makes
 * them known to the kernel. Each class has one script interface table, built on first use on top
 * of the q5Object table, and its accessors pair an attribute name with a setter and a getter of
 * the class. RegisterProbeClasses hands the kernel a class name, a create and a destroy function
 * and that table, so it has to run before the kernel is asked for either class by name. Defaults
 * are written twice, in the table and in the field initialisers, and the two have to agree.
 */
#pragma once
// Engine classes for tests and fuzz targets: AttribProbe publishes one
// persistent attribute of every type code (scalars with defaults), and
// "ProbeChild" is a small class that object attributes refer to.
// RegisterProbeClasses initialises the kernel when needed and registers both.
#include <atomic>
#include <string>
#include <vector>

#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object.h"

namespace orvix::test {

using namespace orvix::kernel;

// "Next" is itself an object reference, so children can be linked into chains as well as be the
// target of the probe's "Object" and "Objects".
class ProbeChild : public q5Object {
 public:
  class ProbeChild_ScriptInterface : public ScriptInterfaceTable {
   public:
    // The function-local static is built on the first call and then shared, so every caller gets
    // the same table address. The private constructor rules out a second table.
    static ProbeChild_ScriptInterface& Instance() {
      static ProbeChild_ScriptInterface instance;
      return instance;
    }

   private:
    ProbeChild_ScriptInterface() : ScriptInterfaceTable(&q5Object_ScriptInterface::Instance()) {
      add(std::make_unique<PersistentAttribAccessor<ProbeChild, int32_t>>(
          "Level", "", &ProbeChild::setLevel, &ProbeChild::level, 0));
      // No default is passed here, unlike "Level"; a new child starts with a default-constructed
      // reference.
      add(std::make_unique<PersistentAttribAccessor<ProbeChild, AutorefObject>>(
          "Next", "", &ProbeChild::setNext, &ProbeChild::next));
    }
  };

  // Counts across the whole process and is not reset here, so a test should compare with a value
  // it read beforehand rather than expect an absolute number. It is atomic, so children may be
  // destroyed on different threads.
  static inline std::atomic<int> destroyed{0};
  ~ProbeChild() override { ++destroyed; }

  int32_t level() const { return level_; }
  void setLevel(const int32_t& level) { level_ = level; }
  AutorefObject next() const { return next_; }
  void setNext(const AutorefObject& next) { next_ = next; }

 private:
  int32_t level_ = 0;
  AutorefObject next_;
};

// Setters store what they are given, with no clamping or checks, so a getter returns exactly the
// last value set.
class AttribProbe : public q5Object {
 public:
  class AttribProbe_ScriptInterface : public ScriptInterfaceTable {
   public:
    static AttribProbe_ScriptInterface& Instance() {
      static AttribProbe_ScriptInterface instance;
      return instance;
    }

   private:
    // The setters and getters named here are declared further down in AttribProbe. That compiles
    // because the body of a nested class's member function sees the complete outer class.
    AttribProbe_ScriptInterface() : ScriptInterfaceTable(&q5Object_ScriptInterface::Instance()) {
      using P = AttribProbe;
      // The last argument is the default and repeats the field's initialiser: 7 here and 7 in the
      // Int field below. Change both together, or a new probe no longer holds its declared
      // default.
      add(std::make_unique<PersistentAttribAccessor<P, int32_t>>("Int", "", &P::setInt, &P::getInt,
                                                                 7));
      add(std::make_unique<PersistentAttribAccessor<P, float>>("Float", "", &P::setFloat,
                                                               &P::getFloat, 1.0f));
      add(std::make_unique<PersistentAttribAccessor<P, std::string>>(
          "Text", "", &P::setText, &P::getText, std::string("none")));
      add(std::make_unique<PersistentAttribAccessor<P, std::u16string>>(
          "Wide", "", &P::setWide, &P::getWide, std::u16string()));
      add(std::make_unique<PersistentAttribAccessor<P, AttribVec2>>("Vec2", "", &P::setVec2,
                                                                    &P::getVec2, AttribVec2{}));
      add(std::make_unique<PersistentAttribAccessor<P, AttribVec3>>("Vec3", "", &P::setVec3,
                                                                    &P::getVec3, AttribVec3{}));
      add(std::make_unique<PersistentAttribAccessor<P, AttribVec4>>("Vec4", "", &P::setVec4,
                                                                    &P::getVec4, AttribVec4{}));
      add(std::make_unique<PersistentAttribAccessor<P, AttribMat22>>("Mat22", "", &P::setMat22,
                                                                     &P::getMat22, AttribMat22{}));
      add(std::make_unique<PersistentAttribAccessor<P, AttribMat33>>("Mat33", "", &P::setMat33,
                                                                     &P::getMat33, AttribMat33{}));
      add(std::make_unique<PersistentAttribAccessor<P, AttribMat44>>("Mat44", "", &P::setMat44,
                                                                     &P::getMat44, AttribMat44{}));
      add(std::make_unique<PersistentAttribAccessor<P, AutorefObject>>(
          "Object", "", &P::setObject, &P::getObject, AutorefObject()));
      // The array attributes from here on are given no default; their fields start as empty
      // vectors.
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<int32_t>>>(
          "Ints", "", &P::setInts, &P::getInts));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<float>>>(
          "Floats", "", &P::setFloats, &P::getFloats));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<std::string>>>(
          "Texts", "", &P::setTexts, &P::getTexts));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<std::u16string>>>(
          "Wides", "", &P::setWides, &P::getWides));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<AttribVec2>>>(
          "Vec2s", "", &P::setVec2s, &P::getVec2s));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<AttribVec3>>>(
          "Vec3s", "", &P::setVec3s, &P::getVec3s));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<AttribVec4>>>(
          "Vec4s", "", &P::setVec4s, &P::getVec4s));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<AttribMat22>>>(
          "Mat22s", "", &P::setMat22s, &P::getMat22s));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<AttribMat33>>>(
          "Mat33s", "", &P::setMat33s, &P::getMat33s));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<AttribMat44>>>(
          "Mat44s", "", &P::setMat44s, &P::getMat44s));
      add(std::make_unique<PersistentAttribAccessor<P, std::vector<AutorefObject>>>(
          "Objects", "", &P::setObjects, &P::getObjects));
      // Neither saved nor loaded: visible to scripts only.
      add(std::make_unique<AttribAccessor<P, int32_t>>("Transient", "", &P::setTransient,
                                                       &P::getTransient));
      // A flag published as an integer.
      add(std::make_unique<PersistentAttribAccessor<P, int32_t, bool, bool>>(
          "Flag", "", &P::setFlag, &P::getFlag, 1));
      // Has a null setter and shares its getter with "Transient": after 5 is written to
      // "Transient", "ReadOnly" reads 5 too.
      add(std::make_unique<AttribAccessor<P, int32_t>>("ReadOnly", "", nullptr, &P::getTransient));
    }
  };

// For (Int, int32_t, 7) this yields getInt, setInt and a public field Int_ that starts at 7.
// Getters return a copy, so changing a returned vector leaves the probe as it was. A type or
// initialiser containing a comma, such as a two-parameter template, would be split into extra
// macro arguments; give it an alias first.
#define ORVIX_PROBE_FIELD(Name, Type, initial)           \
 public:                                                 \
  Type get##Name() const { return Name##_; }             \
  void set##Name(const Type& value) { Name##_ = value; } \
  Type Name##_ = initial;

  // The first argument forms the names that the table refers to, so renaming a field means
  // changing its accessor as well.
  ORVIX_PROBE_FIELD(Int, int32_t, 7)
  ORVIX_PROBE_FIELD(Float, float, 1.0f)
  ORVIX_PROBE_FIELD(Text, std::string, "none")
  ORVIX_PROBE_FIELD(Wide, std::u16string, {})
  ORVIX_PROBE_FIELD(Vec2, AttribVec2, {})
  ORVIX_PROBE_FIELD(Vec3, AttribVec3, {})
  ORVIX_PROBE_FIELD(Vec4, AttribVec4, {})
  ORVIX_PROBE_FIELD(Mat22, AttribMat22, {})
  ORVIX_PROBE_FIELD(Mat33, AttribMat33, {})
  ORVIX_PROBE_FIELD(Mat44, AttribMat44, {})
  ORVIX_PROBE_FIELD(Object, AutorefObject, {})
  ORVIX_PROBE_FIELD(Ints, std::vector<int32_t>, {})
  ORVIX_PROBE_FIELD(Floats, std::vector<float>, {})
  ORVIX_PROBE_FIELD(Texts, std::vector<std::string>, {})
  ORVIX_PROBE_FIELD(Wides, std::vector<std::u16string>, {})
  ORVIX_PROBE_FIELD(Vec2s, std::vector<AttribVec2>, {})
  ORVIX_PROBE_FIELD(Vec3s, std::vector<AttribVec3>, {})
  ORVIX_PROBE_FIELD(Vec4s, std::vector<AttribVec4>, {})
  ORVIX_PROBE_FIELD(Mat22s, std::vector<AttribMat22>, {})
  ORVIX_PROBE_FIELD(Mat33s, std::vector<AttribMat33>, {})
  ORVIX_PROBE_FIELD(Mat44s, std::vector<AttribMat44>, {})
  ORVIX_PROBE_FIELD(Objects, std::vector<AutorefObject>, {})
  ORVIX_PROBE_FIELD(Transient, int32_t, 0)
#undef ORVIX_PROBE_FIELD

  bool getFlag() const { return flag_; }
  // Takes a bool by value instead of a const reference, so this pair is written by hand rather
  // than by the macro. A bool keeps only two states, so an integer such as 5 cannot be read back
  // as 5.
  void setFlag(bool flag) { flag_ = flag; }
  // Starts true to match the default of 1 given to the "Flag" accessor.
  bool flag_ = true;
};

// Being a template, this gives each class its own plain function whose address can be registered.
// T needs a public default constructor.
template <class T>
q5Object* createProbe() {
  return new T;
}
template <class T>
void destroyProbe(q5Object* object) {
  // The destructor is virtual, so deleting through the base pointer still runs ~ProbeChild and
  // raises its destroyed count.
  delete object;
}

// The kernel is initialised before the types are registered, and a false result is ignored so that
// tests sharing a process can each call this.
inline void RegisterProbeClasses() {
  q5Kernel_GetKernelServer()->Initialize();  // false when already done
  q5Kernel_RegisterObjectType("AttribProbe", &createProbe<AttribProbe>, &destroyProbe<AttribProbe>,
                              &AttribProbe::AttribProbe_ScriptInterface::Instance());
  q5Kernel_RegisterObjectType("ProbeChild", &createProbe<ProbeChild>, &destroyProbe<ProbeChild>,
                              &ProbeChild::ProbeChild_ScriptInterface::Instance());
}

}  // namespace orvix::test
