#pragma once
// How deep a preprocessed HLSL text nests, bounded before glslang's HLSL
// grammar reads it: the grammar descends one call per parenthesis, brace
// and nested statement, its tree has a level per operator of a chain, and
// the tree is walked the same way, so a deep enough text (5,000
// parentheses, 2,000 chained `if` statements, a sum of 20,000 terms)
// overflows the stack.
#include <string>

namespace platform::shader {

// Open brackets of every kind, and the statements under `if`, `else`,
// `for`, `while`, `do` and `switch` that no brace has opened (each link of
// an `else if` chain counts): far above any real program, far below what
// the grammar survives.
inline constexpr int kDeepestHlslNesting = 256;

// The operators, member selections and closed groups of the expressions
// that the open brackets hold, counted together.
inline constexpr int kLongestHlslExpression = 2048;

// "" when the text stays within both bounds, else the error text. Both
// counts are upper bounds of the grammar's depth; comments, string
// literals and directive lines count nothing.
std::string NestingFault(const std::string& text);

}  // namespace platform::shader
