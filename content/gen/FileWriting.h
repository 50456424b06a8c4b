// Writing a generated file's bytes in one go, for the binary writers (DDS, RMSH), and
// running a generator step against the files the build expects from it. Says which file
// failed on stderr; knows nothing about the formats themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Runs `write`, a step whose files the build lists as `outputs`: removes them first, so
// that a file left by an earlier run cannot pass for this one's, and afterwards requires
// every one of them to exist. False when `write` fails or a listed file is missing (named
// on stderr: the step and the build's list disagree).
bool writeListedFiles(const std::vector<std::string>& outputs, const std::function<bool()>& write);
