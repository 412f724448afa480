#pragma once
// The text forms of attribute values in XML elements. Scalars other than
// object references are one XML attribute named after the attribute; an
// object reference is a child element that the object fills itself; arrays
// are one child element per item (its "value" holds the item's scalar form,
// or the child is the object for arrays of objects). Numbers are written
// with "%f" and ", " between components and read back over the type's
// default.
#include <cstdint>
#include <string>

#include "orvix/kernel/attrib_value.h"

class TiXmlElement;

namespace orvix::kernel {

enum class AttribReadResult {
  Absent,  // nothing for the attribute: the caller keeps its value
  Loaded,  // the value holds what the element says
  // The value holds what could be read; an object inside could not be
  // created or read fully (an Error line was logged).
  LoadedWithErrors,
  Malformed,  // the text could not be read (an Error line was logged)
};

// Writes the value under the attribute name. Null object references write
// nothing; an object already being saved further up (a cycle) is logged and
// not written again.
void WriteAttribXml(TiXmlElement& element, const char* name, const AttribValue& value);
// Reads the attribute into the value, which must already carry the code to
// read. Objects named by a child's "class" are created through the factory.
AttribReadResult ReadAttribXml(const TiXmlElement& element, const char* name, AttribValue& value);

// The scalar text form of codes 2 to 11 (the value's single element).
// Empty for other codes.
std::string AttribScalarToText(const AttribValue& value);
// Reads a scalar text of the value's code (2 to 11) into it. Number texts
// are read as far as they go. False, the value unchanged, for a malformed
// hexadecimal form and for a number that no float holds (NaN, an infinity,
// a number beyond the float range), written out or in the hexadecimal bits.
bool AttribScalarFromText(const char* text, AttribValue& value);

// Wide texts: two lowercase hexadecimal digits per 16-bit unit when every
// unit is at most 0xFF (the form older files hold, which older readers
// read), otherwise "#" followed by four lowercase hexadecimal digits per
// unit. The old form never begins with "#", so the two cannot be confused.
std::string EncodeWideAttribText(const std::u16string& text);
// Reads both forms; the old form pair by pair, as older readers did. False
// (and the text unchanged) for a character that is not a lowercase
// hexadecimal digit or a "#" form whose length is not a multiple of four.
bool DecodeWideAttribText(const char* encoded, std::u16string& text);

}  // namespace orvix::kernel
