// Whole-file reading into memory for the binary readers, so that every size a header
// claims can be checked against the bytes that really exist before it is used.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Reads the whole file in binary mode; false with a reason when it cannot be opened or read.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
// Reads what is left of an open binary stream.
bool readStreamBytes(std::istream& in, std::vector<uint8_t>& bytes, std::string& error);
