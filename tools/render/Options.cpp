/*
 * Turns the command line into a RenderOptions, or throws a UsageError that names what is wrong.
 * parseOptions makes one pass over the arguments, reading each value through a helper that checks
 * its form and range. What depends on other options waits until the pass is over: the view, which
 * options fit it, and the limits of --frame and --sluice-opened. Options can therefore come in any
 * order.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <vector>

#include "world/Cell.h"

namespace pellmoor {

// The limits and choices are written out by hand here, so a change to the constants, the choice
// tables or the ranges in parseOptions needs the same change in this text.
const std::string_view renderUsage =
    "Usage: pellmoor-render -o FILE.png [options]\n"
    "Renders one frame of Pellmoor offscreen (no display needed) and writes it as a PNG.\n"
    "\n"
    "  -o, --output FILE       the PNG to write (required); replaced whole or not at all\n"
    "  --size WxH              window size in logical pixels, 1 to 8192 each (default 1080x612);\n"
    "                          the picture's viewport is this size / 3\n"
    "  --scale N               device scale, 1 to 8 (default 1); the PNG is size x scale pixels,\n"
    "                          at most 8192 per side\n"
    "  --frame N               animation frame: the world's frame counter, 0 to 1000000000,\n"
    "                          or the preview's frame, 0 to 47 (default 0)\n"
    "\n"
    "World view (the default):\n"
    "  --minute N              game minute, 0 to 1000000000 (default 6720: 16:00, day 5 of autumn);\n"
    "                          hares born in the springs since the start are included\n"
    "  --position X,Y          the player's position in cells, 0 to 47 each (default 4,9)\n"
    "  --sluice-opened N       the minute the sluice was opened, at most --minute\n"
    "                          (default: still closed)\n"
    "  --reveal player|all     reveal the disc around the player (default) or every cell\n"
    "  --silhouette            show the player's figure through what covers it, half\n"
    "                          see-through, as the game does (default: hidden there)\n"
    "\n"
    "Artist views:\n"
    "  --art-preview           the growth study of pine, spruce and hare\n"
    "  --scale-preview         the scale study of the player beside a pine and a hare\n"
    "  --lighting daylight|dusk|snow   the preview's lighting (default daylight)\n"
    "  --stage young|juvenile|mature   the growth study's stage (default mature)\n"
    "  --figure X,Y            the scale study's figure, x 90 to 270, y 98 to 148 (default 133,133)\n"
    "\n"
    "  -h, --help              show this help\n";

namespace {

constexpr int64_t largestCount = 1'000'000'000;
// Bounds each side twice: as given to --size, and again after scaling.
constexpr int largestPixels = 8192;

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Accepts the text only if the number fills it: for 12x parsing stops at the x, short of the end,
// and the text is refused. A minus sign is read, so -5 reaches the range check and gets the
// message about the range; a plus sign or a leading space is not a whole number.
int64_t wholeNumber(std::string_view option, std::string_view text, int64_t low, int64_t high) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Tested first, because digits too many for 64 bits also set an error and would otherwise be
    // reported as not a whole number.
    if (error == std::errc::result_out_of_range) {
        throw UsageError(std::string(option) + ": " + quoted(text) + " is out of range (" +
                         std::to_string(low) + " to " + std::to_string(high) + ")");
    }
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(std::string(option) + ": " + quoted(text) + " is not a whole number");
    }
    if (value < low || value > high) {
        throw UsageError(std::string(option) + ": " + quoted(text) + " is out of range (" +
                         std::to_string(low) + " to " + std::to_string(high) + ")");
    }
    return value;
}

// from_chars also reads inf and nan, so the result must be finite as well. This matters to point:
// every comparison with a NaN is false, so a NaN would pass its range test. A value too large for
// a float gets the same message as a malformed one.
float decimal(std::string_view option, std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        throw UsageError(std::string(option) + ": " + quoted(text) + " is not a number");
    }
    return value;
}

// "A<separator>B" split in two.
std::pair<std::string_view, std::string_view> split(std::string_view option, std::string_view text,
                                                    char separator, std::string_view shape) {
    // Splits at the first separator and leaves any other in the second half for the number parser
    // to refuse: 3,4,5 becomes 3 and 4,5, and 4,5 is not a number. The halves are views into the
    // given text and last no longer than it does.
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        throw UsageError(std::string(option) + ": " + quoted(text) + " is not of the form " +
                         std::string(shape));
    }
    return {text.substr(0, at), text.substr(at + 1)};
}

// Both bounds are included and fractions are allowed, so 4.5,9 is a valid position. The message
// cuts the bounds to whole numbers, so it is exact only for whole bounds.
float2 point(std::string_view option, std::string_view text, float2 low, float2 high) {
    const auto [xs, ys] = split(option, text, ',', "X,Y");
    const float2 value{decimal(option, xs), decimal(option, ys)};
    if (value.x < low.x || value.x > high.x || value.y < low.y || value.y > high.y) {
        throw UsageError(std::string(option) + ": " + quoted(text) + " is out of range (x " +
                         std::to_string(static_cast<int>(low.x)) + " to " +
                         std::to_string(static_cast<int>(high.x)) + ", y " +
                         std::to_string(static_cast<int>(low.y)) + " to " +
                         std::to_string(static_cast<int>(high.y)) + ")");
    }
    return value;
}

// Names must match exactly, capitals included. The message lists the table itself, so a new entry
// appears there without further work.
template <class Choice, size_t N>
Choice choice(std::string_view option, std::string_view text,
              const std::pair<std::string_view, Choice> (&choices)[N]) {
    for (const auto& [name, value] : choices) {
        if (text == name) return value;
    }
    std::string names;
    for (const auto& entry : choices) names += (names.empty() ? "" : ", ") + std::string(entry.first);
    throw UsageError(std::string(option) + ": " + quoted(text) + " is not one of " + names);
}

constexpr std::pair<std::string_view, Reveal> reveals[] = {{"player", Reveal::player},
                                                           {"all", Reveal::all}};
constexpr std::pair<std::string_view, PreviewLighting> lightings[] = {
    {"daylight", PreviewLighting::daylight},
    {"dusk", PreviewLighting::dusk},
    {"snow", PreviewLighting::snow}};
constexpr std::pair<std::string_view, GrowthStage> stages[] = {
    {"young", GrowthStage::young},
    {"juvenile", GrowthStage::juvenile},
    {"mature", GrowthStage::mature}};

// The options that take the next argument as their value. One left out would be handled with an
// empty value, and its real value would then be read as an option of its own.
const std::set<std::string_view> valueOptions = {
    "-o", "--output", "--size", "--scale", "--frame", "--minute", "--position",
    "--sluice-opened", "--reveal", "--lighting", "--stage", "--figure"};
const std::set<std::string_view> worldOptions = {"--minute", "--position", "--sluice-opened",
                                                 "--reveal", "--silhouette"};

// Whether an option fits the chosen picture; its one-line complaint otherwise.
void checkFits(const RenderOptions& options, const std::vector<std::string_view>& given) {
    // Goes through the options in the order given, so the first misfit is the one reported. Being
    // named is what counts, not the value: --reveal player is refused with a preview even though
    // it asks for the default.
    for (std::string_view option : given) {
        const bool world = options.view == GameView::valley;
        if (worldOptions.contains(option) && !world) {
            throw UsageError(std::string(option) + " applies to the world view, not the previews");
        }
        if ((option == "--lighting") && world) {
            throw UsageError("--lighting needs --art-preview or --scale-preview");
        }
        if (option == "--stage" && options.view != GameView::artPreview) {
            throw UsageError("--stage needs --art-preview");
        }
        if (option == "--figure" && options.view != GameView::scaleStudy) {
            throw UsageError("--figure needs --scale-preview");
        }
    }
}

}  // namespace

// Every entry is read as an option or a value, so the program's name must not be among them. A
// repeated option overrides the earlier one, though each value read in the loop must be valid. The
// views kept here point into the caller's text, which has to last until the call returns; the
// output name is copied.
RenderOptions parseOptions(std::span<const std::string_view> arguments) {
    RenderOptions options;
    bool artPreview = false;
    bool scalePreview = false;
    std::vector<std::string_view> given;
    std::string_view frameText;
    std::string_view sluiceText;

    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        std::string_view value;
        bool hasValue = false;
        // Cuts at the first equals sign, so --output=a=b.png names the file a=b.png. Only the long
        // form is split: -o=x stays whole and ends as an unknown option.
        if (option.starts_with("--") && option.find('=') != std::string_view::npos) {
            value = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
            hasValue = true;
        }
        if (valueOptions.contains(option)) {
            if (!hasValue) {
                if (i + 1 == arguments.size()) throw UsageError(std::string(option) + " needs a value");
                // Takes the next argument whatever it looks like, so --output --size makes --size
                // the file name.
                value = arguments[++i];
            }
        } else if (hasValue) {
            // A flag such as --silhouette takes no value, so --silhouette=yes stops here.
            throw UsageError("unknown option " + quoted(option));
        }
        given.push_back(option);

        if (option == "-h" || option == "--help") {
            // The loop goes on, so a bad argument after --help is still reported.
            options.help = true;
        } else if (option == "-o" || option == "--output") {
            if (value.empty()) throw UsageError(std::string(option) + " needs a file name");
            options.output = std::string(value);
        } else if (option == "--size") {
            const auto [w, h] = split(option, value, 'x', "WxH");
            options.width = static_cast<int>(wholeNumber(option, w, 1, largestPixels));
            options.height = static_cast<int>(wholeNumber(option, h, 1, largestPixels));
        } else if (option == "--scale") {
            options.scale = static_cast<int>(wholeNumber(option, value, 1, 8));
        } else if (option == "--frame") {
            // Kept as text, because the largest frame depends on the view, and a preview flag may
            // still follow.
            frameText = value;
        } else if (option == "--minute") {
            options.minute = wholeNumber(option, value, 0, largestCount);
        } else if (option == "--position") {
            // The largest position is the index of the last cell, one less than the valley's size.
            options.position = point(option, value, {0, 0}, {valleySize - 1.0f, valleySize - 1.0f});
        } else if (option == "--sluice-opened") {
            // Kept as text, because its upper limit is the minute, which may come later on the
            // command line.
            sluiceText = value;
        } else if (option == "--reveal") {
            options.reveal = choice(option, value, reveals);
        } else if (option == "--silhouette") {
            options.silhouette = true;
        } else if (option == "--art-preview") {
            artPreview = true;
        } else if (option == "--scale-preview") {
            scalePreview = true;
        } else if (option == "--lighting") {
            options.lighting = choice(option, value, lightings);
        } else if (option == "--stage") {
            options.stage = choice(option, value, stages);
        } else if (option == "--figure") {
            options.figure = point(option, value, {90, 98}, {270, 148});
        } else {
            throw UsageError("unknown option " + quoted(option));
        }
    }
    // Leaves before the checks that follow, so help can be asked for without an output file.
    if (options.help) return options;

    // The view is chosen from both flags together once all arguments are read, so their order does
    // not matter.
    options.view = askedView(artPreview, scalePreview);
    checkFits(options, given);
    // Looks for the option's name rather than for a non-empty text, so that --frame= with nothing
    // after it is refused as not a whole number instead of being passed over.
    if (std::ranges::find(given, "--frame") != given.end()) {
        const int64_t last = options.view == GameView::valley ? largestCount : 47;
        options.frame = wholeNumber("--frame", frameText, 0, last);
    }
    if (std::ranges::find(given, "--sluice-opened") != given.end()) {
        // The minute is final by now. With --sluice-opened 100 --minute 50 the limit is 50, and
        // 100 is out of range.
        options.sluiceOpenedAt = wholeNumber("--sluice-opened", sluiceText, 0, options.minute);
    }
    if (options.output.empty()) throw UsageError("no output file: give -o FILE.png");
    // Each side and the scale passed their own limits, but their product may not: 1080x612 at
    // scale 7 gives 7560x4284 and fits, while scale 8 gives 8640x4896 and is refused.
    if (static_cast<int64_t>(options.width) * options.scale > largestPixels ||
        static_cast<int64_t>(options.height) * options.scale > largestPixels) {
        throw UsageError("the picture of " + std::to_string(options.width * options.scale) + "x" +
                         std::to_string(options.height * options.scale) +
                         " pixels is larger than 8192 per side");
    }
    return options;
}

}  // namespace pellmoor
