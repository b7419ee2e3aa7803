#pragma once
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pellmoor {

// A file that is written whole or not at all. The bytes go to a temporary file in the folder of
// the real destination, which then replaces it in one rename. The destination is the path, or
// the regular file a symbolic link at the path leads to; an existing path that is anything else
// (directory, FIFO, device, socket, a link to nothing) is refused. A replaced file keeps its
// permissions. Temporary files of earlier writes that were cut short are cleared once a write
// of the same file succeeds. Reasons are words, never an exception's raw text.
class OutputFile {
public:
    // `hidden`: the temporary files are named ".name.XXXXXX" instead of "name.XXXXXX".
    OutputFile(std::filesystem::path path, bool hidden);

    // Why nothing may be written here, or none.
    const std::optional<std::string>& refused() const { return refused_; }
    // Where the bytes land: the path itself or its link's target.
    const std::filesystem::path& destination() const { return destination_; }
    // A regular file is there already.
    bool exists() const { return mode_.has_value(); }

    // Fills a temporary file with `fill` (which returns a reason when it fails) and puts it in
    // place. The reason when nothing was replaced.
    std::optional<std::string> write(const std::function<std::optional<std::string>(FILE*)>& fill) const;

private:
    std::string temporaryPrefix() const;
    void clearLeftovers() const;

    std::filesystem::path destination_;
    bool hidden_;
    std::optional<mode_t> mode_;
    std::optional<std::string> refused_;
};

}  // namespace pellmoor
