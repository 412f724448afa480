#pragma once
// glslang's HLSL grammar reads through a null pointer on a postfix step of
// an undeclared name on the right of an operator ("c + cc++"): the failed
// name leaves no operand behind. In parentheses ("c + (cc++)") it reports
// the name instead. Each postfix step of a bare name goes in parentheses
// before glslang reads the text, which changes nothing for a program that
// compiles.
#include <string>

namespace platform::shader {

// The preprocessed text with each "name++" and "name--" (not a member's)
// in parentheses; lines and everything else as they were.
std::string ParenthesizePostfixSteps(const std::string& text);

}  // namespace platform::shader
