#pragma once
// How a program words the box that shows an exception nobody caught. Plain data, so that a
// program can name its wording in a library below its windows.
#include <string_view>

namespace plat {

// What a program says when an operation ended with an exception nobody caught.
struct UnhandledErrorWording {
    std::string_view program;  // names the program on the console when even the box fails
    std::string_view lead;     // the line before the exception's text
    std::string_view closing;  // the line after it: what became of the operation and the program
};

}  // namespace plat
