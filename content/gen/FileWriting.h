// Writing a generated file's bytes in one go, for the binary writers (DDS, RMSH). Says
// which file failed on stderr; knows nothing about the formats themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
