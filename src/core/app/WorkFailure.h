#pragma once
// Work that ends on an exception (out of memory, above all) ends as a failure to tell the user,
// never by ending the program: the workers of the window and the commands of the command line
// turn what they caught into an outcome here.

#include "core/app/Outcome.h"

#include <exception>

namespace kartotex {

// The failure `caught` stands for: out of memory told as such, anything else as an unexpected
// program error.
Outcome FailureOf(const std::exception_ptr& caught);

} // namespace kartotex
