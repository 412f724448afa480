/*
 * Stores a material as one fixed-size run of raw values; write and read go through the fields in
 * the same order, and seek steps over a record without reading it.
 */
#include "orvix/glrender/material.h"

#include "binary_io.h"

namespace orvix::glrender {

namespace {
// 68 bytes for the whole record; it has to change together with the stored fields.
constexpr uint32_t kStoredSize = 17 * 4;
}

void Material::write(q5File* file) const {
  binary::Write(file, diffuse, sizeof(diffuse));
  binary::Write(file, specular, sizeof(specular));
  binary::Write(file, ambient, sizeof(ambient));
  binary::Write(file, emission, sizeof(emission));
  binary::WriteValue(file, shininess);
}

bool Material::read(StreamBuffer* buffer) {
  // Checked once before any field is touched, so a short buffer leaves the material unchanged.
  if (!binary::Fits(*buffer, kStoredSize, "Material::read")) return false;
  buffer->read(diffuse, sizeof(diffuse));
  buffer->read(specular, sizeof(specular));
  buffer->read(ambient, sizeof(ambient));
  buffer->read(emission, sizeof(emission));
  shininess = binary::Take<float>(buffer);
  return true;
}

bool Material::seek(StreamBuffer* buffer) {
  return binary::SkipFixed(buffer, kStoredSize, "Material::seek");
}

}  // namespace orvix::glrender
