#pragma once
// The file the player's valley is kept in between launches. It holds bytes only; what they
// mean is the game's business. Every write is whole or nothing; a file the game cannot use is
// never written over or removed, only moved aside under a name that says so.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/OutputFile.h"

namespace pellmoor {

class KeptFile {
public:
    explicit KeptFile(std::filesystem::path file);
    // $XDG_DATA_HOME/pellmoor/valley.ini (~/.local/share/... when unset).
    static KeptFile standard();

    const std::filesystem::path& file() const { return file_; }

    // The file's bytes; a FIFO, device or directory is never opened, and a file larger than
    // any kept valley is not read through.
    FileContents read() const;
    // Replaces the file with `bytes` in one step, creating its folder. The reason, naming the
    // path in one line, when nothing was written; the old file is then as it was.
    std::optional<std::string> write(std::string_view bytes) const;
    // Moves whatever is at the path, of any kind, to a free name beside it ending in
    // ".unusable" (then ".unusable-2" and on); nothing is ever replaced. The new path, or the
    // reason it stayed where it is.
    struct Aside {
        std::optional<std::filesystem::path> movedTo;
        std::string reason;
    };
    Aside moveAside() const;

private:
    std::filesystem::path file_;
};

// The right to keep the valley, held by one running game at a time: a second game started
// alongside reads the kept valley but writes nothing, so two games never mix their walks.
class KeepingClaim {
public:
    // Claims the lock file beside `file` without waiting.
    explicit KeepingClaim(const std::filesystem::path& file);
    ~KeepingClaim();
    KeepingClaim(const KeepingClaim&) = delete;
    KeepingClaim& operator=(const KeepingClaim&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace pellmoor
