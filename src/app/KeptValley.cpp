/*
 * Turns a valley into text, one key=value line after another, and back again. keptText and read
 * must name the same keys in the same order, because Lines hands out lines strictly from top to
 * bottom. Reading goes from words to typed values to range checks, and the first failure throws
 * Refused, which readKept turns into a reason, so its caller gets a whole valley or none. Later
 * checks lean on earlier values: the minute bounds the sluice's opening and the hares' days.
 */
#include "app/KeptValley.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>

#include "app/GameState.h"
#include "world/World.h"

namespace pellmoor {

namespace {

// The first line, and the version every line after it is written by. A file with another
// version is never guessed at: the next version reads its own and says what it does with ours.
constexpr std::string_view header = "[Pellmoor Valley]";
// A change to the keys, their order or the way a value is written needs a new number here, since
// read compares it before it goes on to the lines below.
constexpr int64_t version = 1;

// The narration lines by the names the file gives them, in their own order.
constexpr std::array<std::string_view, allLines.size()> lineNames{
    "arrival", "sluiceOpened", "sluiceAlreadyOpen", "lakeRevived", "firstFruit",
    "hearthWarmth", "silentPortal", "oldPear", "ripePear",
};

// How far from the valley's picture a camera may be: further than any the game leaves, and
// near enough that easing it back never overflows.
constexpr float farthestCamera = 1e5f;
// Longer than any pause between two hops.
constexpr float longestPause = 60;

// Why a text is not a kept valley; caught where reading begins.
struct Refused {
    std::string reason;
};

std::string number(int64_t value) { return std::to_string(value); }

// The shortest hexadecimal form, which reads back to the same bits.
template <class Float>
std::string hex(Float value) {
    // Room to spare: the longest double, sign and exponent included, takes 22 characters.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex).ptr;
    return {buffer, end};
}

std::string number(float value) { return hex(value); }
std::string number(double value) { return hex(value); }

// The word "none" is what optionalNumber turns back into an empty value.
std::string number(std::optional<int64_t> value) { return value ? number(*value) : "none"; }

std::string explored(const std::set<Cell>& cells) {
    // One bit per valley cell, x * valleySize + y, four to a hexadecimal digit.
    std::vector<int> nibbles(valleySize * valleySize / 4, 0);
    for (Cell c : cells) {
        // A cell outside the square has no bit of its own, so it is left out and does not come
        // back on reading.
        if (!inValley(c)) continue;
        const auto bit = static_cast<size_t>(c.x * valleySize + c.y);
        // The highest bit of a digit is its first cell: bit 6 belongs to digit 1 and sets 8 >> 2 =
        // 2 there. The reading side must mirror this.
        nibbles[bit / 4] |= 8 >> (bit % 4);
    }
    std::string digits;
    for (int nibble : nibbles) digits += "0123456789abcdef"[nibble];
    return digits;
}

// The lines of a text, each with its key, read strictly in the order they were written.
class Lines {
public:
    // Holds only a view, so the text must outlive this object and the values it hands out.
    explicit Lines(std::string_view text) : text_(text) {}

    // The value of the next line, which must be `key`=value.
    std::string_view next(std::string_view key) {
        const std::string_view line = nextLine();
        // The character after the key must be checked too: "hares=3" starts with "hare", but its
        // next character is an s, so it does not pass for a hare's line.
        if (!line.starts_with(key) || line.substr(key.size(), 1) != "=") {
            throw Refused{"line " + number(int64_t(count_)) + " is not the " + std::string(key) + " it should be"};
        }
        return line.substr(key.size() + 1);
    }

    std::string_view nextLine() {
        if (text_.empty()) throw Refused{"it is cut short after line " + number(int64_t(count_))};
        const size_t end = text_.find('\n');
        // The last line needs its line break as well; without one the text counts as cut short,
        // even if the value looks complete.
        if (end == std::string_view::npos) throw Refused{"it is cut short in line " + number(int64_t(count_ + 1))};
        const std::string_view line = text_.substr(0, end);
        text_.remove_prefix(end + 1);
        ++count_;
        return line;
    }

    bool done() const { return text_.empty(); }

private:
    std::string_view text_;
    size_t count_ = 0;
};

// The space-separated words of a value, exactly `n` of them.
std::vector<std::string_view> words(std::string_view value, size_t n, std::string_view what) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t space = value.find(' ', start);
        // Without a further space the count is huge and substr takes all that is left. Two spaces
        // in a row give an empty word, which upsets the count or fails when it is read.
        out.push_back(value.substr(start, space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    if (out.size() != n) throw Refused{"the " + std::string(what) + " is garbled"};
    return out;
}

// A number exactly as this version writes it: no sign it would not write, no leading zeros,
// floats only in their shortest hexadecimal form.
template <class T>
T parsed(std::string_view word, std::string_view what) {
    T value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>) {
        result = std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::hex);
        // Asked before the comparison below, because "inf" is read without an error and would be
        // written back as the same word.
        if (result.ec == std::errc() && !std::isfinite(value)) {
            throw Refused{"the " + std::string(what) + " is not a number"};
        }
    } else {
        result = std::from_chars(word.data(), word.data() + word.size(), value);
    }
    // Three checks in one: the word was readable and in range, it was used up to its end, and
    // writing the value again gives the same text. So "12x" stops short of its end, and "007"
    // reads as 7 but is written "7".
    if (result.ec != std::errc() || result.ptr != word.data() + word.size() || number(value) != word) {
        throw Refused{"the " + std::string(what) + " is garbled"};
    }
    return value;
}

std::optional<int64_t> optionalNumber(std::string_view word, std::string_view what) {
    if (word == "none") return std::nullopt;
    return parsed<int64_t>(word, what);
}

float2 point(std::string_view value, std::string_view what) {
    const auto both = words(value, 2, what);
    return {parsed<float>(both[0], what), parsed<float>(both[1], what)};
}

bool flag(std::string_view word, std::string_view what) {
    if (word == "1") return true;
    if (word == "0") return false;
    throw Refused{"the " + std::string(what) + " is garbled"};
}

void require(bool holds, std::string reason) {
    if (!holds) throw Refused{std::move(reason)};
}

// Inside the valley's square, so that the cell it rounds to is worth asking about.
bool nearValley(float2 at) {
    return at.x > -1 && at.y > -1 && at.x < valleySize && at.y < valleySize;
}

// The eleven words stand in the order in which keptText writes them. `day` is the kept valley's
// own day, the latest on which a hare can have been born.
Hare hare(std::string_view value, int64_t day) {
    const auto w = words(value, 11, "hare");
    Hare h{.home = {parsed<int64_t>(w[0], "hare"), parsed<int64_t>(w[1], "hare")},
           .bornOn = parsed<int64_t>(w[2], "hare"),
           .position = {parsed<float>(w[3], "hare"), parsed<float>(w[4], "hare")},
           .destination = {parsed<int64_t>(w[5], "hare"), parsed<int64_t>(w[6], "hare")},
           .pause = parsed<float>(w[7], "hare"),
           .hops = parsed<int64_t>(w[8], "hare"),
           .moving = flag(w[9], "hare"),
           .facingLeft = flag(w[10], "hare")};
    const auto& homes = HarePopulation::homes;
    require(std::find(homes.begin(), homes.end(), h.home) != homes.end(), "a hare's home is not one of the valley's");
    require(h.bornOn >= -6 && h.bornOn <= day, "a hare was born on a day that never was");
    require(nearValley(h.position) && HarePopulation::habitat(h.destination), "a hare is off its ground");
    require(h.pause >= 0 && h.pause <= longestPause && h.hops >= 0, "a hare's hops are out of range");
    return h;
}

HarePopulation hares(Lines& lines, int64_t day) {
    HarePopulation population;
    const auto year = optionalNumber(lines.next("breedingYear"), "breeding year");
    // The division counts the full years up to `day`, with one more allowed: within the first four
    // seasons it gives 0, so 0 and 1 pass.
    require(!year || (*year >= 0 && *year <= day / (4 * daysPerSeason) + 1),
            "the breeding year is out of range");
    population.lastBreedingYear = year;
    const auto count = parsed<int64_t>(lines.next("hares"), "number of hares");
    // Each home's family stops at four.
    const auto most = static_cast<int64_t>(4 * HarePopulation::homes.size());
    require(count >= 0 && count <= most, "there are more hares than the valley holds");
    // The animals a new population may start with must not mix with those from the text.
    population.animals.clear();
    std::map<Cell, int64_t> families;
    for (int64_t i = 0; i < count; ++i) {
        population.animals.push_back(hare(lines.next("hare"), day));
        // The total alone would let five hares share a home while another home has fewer, so
        // families are counted as they come in. A home not met before starts at 0.
        require(++families[population.animals.back().home] <= 4, "a hare family is larger than any grows");
    }
    return population;
}

std::set<Cell> explored(std::string_view digits) {
    // The exact length keeps each bit worked out below within the square.
    require(digits.size() == valleySize * valleySize / 4, "the explored cells are garbled");
    std::set<Cell> cells;
    for (size_t i = 0; i < digits.size(); ++i) {
        const char d = digits[i];
        require((d >= '0' && d <= '9') || (d >= 'a' && d <= 'f'), "the explored cells are garbled");
        const int value = d <= '9' ? d - '0' : d - 'a' + 10;
        for (int b = 0; b < 4; ++b) {
            // The reverse of the writing side: a 2 in digit 1 matches 8 >> 2, so b is 2 and the
            // bit is 1 * 4 + 2 = 6. Dividing by valleySize then gives x, and the remainder y.
            if (value & (8 >> b)) {
                const auto bit = static_cast<int64_t>(i * 4) + b;
                cells.insert(Cell{bit / valleySize, bit % valleySize});
            }
        }
    }
    return cells;
}

PellmoorLine line(std::string_view name) {
    const auto found = std::find(lineNames.begin(), lineNames.end(), name);
    require(found != lineNames.end(), "the last line said is not one of the game's");
    return allLines[static_cast<size_t>(found - lineNames.begin())];
}

KeptValley read(Lines& lines) {
    require(lines.nextLine() == header, "it is not a kept valley");
    const std::string_view written = lines.next("version");
    // Compared as text, so "01" is refused as well.
    require(written == number(version), "it was kept by another version of the game");
    KeptValley valley;
    valley.minute = parsed<int64_t>(lines.next("minute"), "minute");
    require(valley.minute >= World::startMinute, "the minute is before the walk began");
    require(valley.minute <= lastMinute, "the minute is past the end of the calendar");
    valley.secondsIntoMinute = parsed<double>(lines.next("secondsIntoMinute"), "time into the minute");
    // A full second would already have become a minute in GameState::catchUp, so what is left over
    // stays below 1.
    require(valley.secondsIntoMinute >= 0 && valley.secondsIntoMinute < 1, "the time into the minute is out of range");
    valley.position = point(lines.next("position"), "position");
    // The order matters: nearValley rules out far-off positions before one is made into a cell and
    // looked up.
    require(nearValley(valley.position) && World::walkable(Cell(valley.position)), "the position is not on walkable ground");
    valley.facing = parsed<int64_t>(lines.next("facing"), "facing");
    require(valley.facing == 1 || valley.facing == -1, "the facing is neither way");
    valley.sluiceOpenedAt = optionalNumber(lines.next("sluiceOpenedAt"), "sluice's opening");
    require(!valley.sluiceOpenedAt || (*valley.sluiceOpenedAt >= World::startMinute && *valley.sluiceOpenedAt <= valley.minute),
            "the sluice's opening is out of range");
    valley.camera = point(lines.next("camera"), "camera");
    require(std::abs(valley.camera.x) <= farthestCamera && std::abs(valley.camera.y) <= farthestCamera,
            "the camera is far off the valley");
    valley.line = line(lines.next("line"));
    // Needs the day, so the minute has to be read and checked before the hares.
    valley.hares = hares(lines, dayNumber(valley.minute));
    valley.explored = explored(lines.next("explored"));
    require(lines.done(), "it goes on after the record's end");
    return valley;
}

}  // namespace

// Writes what it is given without checking it; the ranges are tested only on reading. A new field
// needs a line here and one at the same place in read.
std::string keptText(const KeptValley& valley) {
    std::string text;
    const auto add = [&text](std::string_view key, const std::string& value) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    };
    text += header;
    text += '\n';
    add("version", number(version));
    add("minute", number(valley.minute));
    add("secondsIntoMinute", number(valley.secondsIntoMinute));
    add("position", number(valley.position.x) + ' ' + number(valley.position.y));
    add("facing", number(valley.facing));
    add("sluiceOpenedAt", number(valley.sluiceOpenedAt));
    add("camera", number(valley.camera.x) + ' ' + number(valley.camera.y));
    // Indexed by the enum's own value, while line() goes through allLines, so both orders must
    // agree for a line to come back as itself.
    add("line", std::string(lineNames[static_cast<size_t>(valley.line)]));
    add("breedingYear", number(valley.hares.lastBreedingYear));
    // The count comes before the hares, because the reader takes exactly that many hare lines and
    // then expects the explored cells.
    add("hares", number(static_cast<int64_t>(valley.hares.animals.size())));
    for (const Hare& h : valley.hares.animals) {
        add("hare", number(h.home.x) + ' ' + number(h.home.y) + ' ' + number(h.bornOn) + ' ' +
                        number(h.position.x) + ' ' + number(h.position.y) + ' ' + number(h.destination.x) + ' ' +
                        number(h.destination.y) + ' ' + number(h.pause) + ' ' + number(h.hops) + ' ' +
                        (h.moving ? "1" : "0") + ' ' + (h.facingLeft ? "1" : "0"));
    }
    add("explored", explored(valley.explored));
    return text;
}

KeptReading readKept(std::string_view text) {
    if (text.empty()) return {std::nullopt, "it is empty"};
    // Asked before any line is split off, so a foreign text without a line break is called that
    // and not cut short.
    if (!text.starts_with(header)) return {std::nullopt, "it is not a kept valley"};
    Lines lines(text);
    try {
        // An empty reason goes with a valley that was read. Only Refused is caught below; other
        // exceptions, such as running out of memory, pass on to the caller.
        return {read(lines), {}};
    } catch (const Refused& refused) {
        return {std::nullopt, refused.reason};
    }
}

}  // namespace pellmoor
