#pragma once
// Refusing numbers that are no numbers where text and scripts hand values
// in: one NaN or infinity stored in a pose, a goal or a distance spreads
// through every matrix and clock that reads it afterwards.
#include <initializer_list>

namespace orvix::kernel {

// True when every value is a finite number that a float holds (no NaN, no
// infinity, nothing beyond the float range).
bool AllFiniteFloats(std::initializer_list<double> values);

// The guard of a setter fed from outside: true (refused) when a value is not
// a finite float, after one Error line "[<where>] refused ..." that lists the
// values; false when every value may be stored.
bool RefuseNonFinite(const char* where, std::initializer_list<double> values);

}  // namespace orvix::kernel
