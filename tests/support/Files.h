#pragma once
// A whole file as bytes: what a test compares or searches.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pellmoor {

// Empty when the file cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace pellmoor
