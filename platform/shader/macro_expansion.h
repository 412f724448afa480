#pragma once
// Object-like macros put in place in a text without directives, as the
// preprocessor would put them: what the register pre-pass then reads is
// the text that the compiler reads, without a separate preprocessor pass.
#include <string>
#include <vector>

#include "platform/shader/shader_program.h"

namespace platform::shader {

// Replaces each identifier of `text` that names one of `macros` with its
// definition (newlines made blanks, a blank on either side so that no
// token joins its neighbours), outside comments. False, with `expanded`
// left as it is, for what a plain replacement might get wrong and only the
// preprocessor is sure of: a text with a directive, a quote or a
// backslash; a definition with one of those or with a macro's name in it;
// a name given twice, reserved ("GL_" or "__" at its start) or one of
// `reserved`.
bool ExpandObjectMacros(const std::string& text, const std::vector<Macro>& macros,
                        const std::vector<std::string>& reserved, std::string& expanded);

}  // namespace platform::shader
