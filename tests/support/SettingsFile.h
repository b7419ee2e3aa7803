#pragma once
// A settings file in a fresh directory of its own, written and read back byte for byte.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Files.h"
#include "support/TempDir.h"

namespace pellmoor {

struct SettingsFile {
    TempDir temp;
    const std::filesystem::path file = temp / "settings.ini";
    void write(const std::string& contents) const { std::ofstream(file, std::ios::binary) << contents; }
    std::string read() const { return readFile(file); }
};

}  // namespace pellmoor
