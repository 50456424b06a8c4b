// printf-style formatting into a std::string, for the reasons the readers give when
// they reject a file. Messages are short; longer ones are cut.
#pragma once

#include <string>

std::string message(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
