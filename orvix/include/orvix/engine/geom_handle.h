#pragma once
// GeomHandle: the holder of one collision geometry. The creating
// constructors make a ray of a length outside any space, or a geometry
// transform in a space; the destructor destroys the held geometry, so a
// geometry made for one query is freed on every way out of the function
// that holds it. Main thread only, like the collision library's use.
struct dxGeom;
struct dxSpace;

namespace orvix::engine {

class GeomHandle {
 public:
  struct Ray {
    float length;
  };
  struct Transform {
    dxSpace* space;
  };

  GeomHandle() = default;
  // A ray of the length outside any space (the collision library is
  // started when needed).
  explicit GeomHandle(Ray ray);
  // A geometry transform in the space (null: outside any space).
  explicit GeomHandle(Transform transform);
  // Takes over a geometry made elsewhere.
  explicit GeomHandle(dxGeom* geometry) : geom(geometry) {}
  ~GeomHandle();
  GeomHandle(const GeomHandle&) = delete;
  GeomHandle& operator=(const GeomHandle&) = delete;

  // A geometry transform in the space (null: outside any space) around the
  // inner geometry, which its owner keeps and destroys; contacts through it
  // name the transform, so a query reads the transform's user data.
  static dxGeom* wrapInTransform(dxGeom* inner, dxSpace* space);

  // Sets the held ray's origin and direction (the library normalises the
  // direction); nothing without a geometry.
  void setRay(float px, float py, float pz, float dx, float dy, float dz);

  dxGeom* geom = nullptr;
};

}  // namespace orvix::engine
