#pragma once
// What a picture drawn at twice the device pixels must show, on either display system.
#include <algorithm>
#include <optional>
#include <utility>

#include "XWindow.h"

namespace pellmoor::windowtest {

// The share of runs of one colour (along rows and along columns, counting only runs with
// another colour at both ends) whose length is a whole number of `unit` device pixels.
// Sprites drawn in whole art pixels score near 1 with the art pixel's size as the unit;
// blurring breaks every edge into short runs, and rows or columns of uneven size leave
// runs of other lengths.
inline double wholeRuns(const Picture& p, int unit, int x0, int y0, int x1, int y1) {
    const auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    int runs = 0, whole = 0;
    const auto line = [&](int count, auto at) {
        int start = 0;
        for (int i = 1; i <= count; ++i) {
            if (i < count && same(at(i), at(i - 1))) continue;
            if (start > 0 && i < count) {
                ++runs;
                whole += (i - start) % unit == 0;
            }
            start = i;
        }
    };
    for (int y = y0; y < y1; ++y) line(x1 - x0, [&](int i) { return p.at(x0 + i, y); });
    for (int x = x0; x < x1; ++x) line(y1 - y0, [&](int i) { return p.at(x, y0 + i); });
    return runs ? static_cast<double>(whole) / runs : 0.0;
}

// Pixels of the picture that are not the clear colour.
inline int drawnPixels(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) n += !isClear(p.at(x, y));
    return n;
}

// The scale study's help text at the bottom, in logical pixels.
constexpr int helpX0 = 22, helpY0 = areaHeight - 73, helpX1 = areaWidth - 22, helpY1 = areaHeight - 12;

// Takes pictures of the scale study at scale 2 until one shows it wholly redrawn: more than
// three times the drawn pixels of `one` and the help text as in the picture before.
template <class Shot>
std::optional<Picture> redrawnAtTwo(const Picture& one, Shot shot) {
    std::optional<Picture> two;
    int lastText = -1;
    const bool settled = eventually([&] {
        two = shot();
        if (!two || two->width() != 2 * areaWidth || drawnPixels(*two) <= 3 * drawnPixels(one)) return false;
        const int text = whitePixels(*two, 2 * helpX0, 2 * helpY0, 2 * helpX1, 2 * helpY1);
        return std::exchange(lastText, text) == text;
    });
    return settled ? two : std::nullopt;
}

// The scale study (--scale-preview) at scale 1 and at scale 2: the pine's crown stands on
// the clear colour above the rest, in art pixels of 3 logical pixels (its trunk and branch
// below are slanted, so they stay out of the count); the help text is white.
inline void expectDrawnAtTwiceThePixels(const Picture& one, const Picture& two) {
    const int x0 = helpX0, y0 = helpY0, x1 = helpX1, y1 = helpY1;
    const int textAtOne = whitePixels(one, x0, y0, x1, y1);
    ASSERT_GT(textAtOne, 100) << "no help text";
    ASSERT_GT(wholeRuns(one, 3, 0, 40, areaWidth, 135), 0.95) << "no sprite of whole art pixels";
    EXPECT_EQ(two.width(), 2 * areaWidth);
    // The same picture over four times the pixels...
    const double drawnAtOne = drawnPixels(one);
    EXPECT_NEAR(drawnPixels(two), 4 * drawnAtOne, 0.1 * 4 * drawnAtOne);
    // ... in blocks of twice the size, with no blurred or uneven edge ...
    EXPECT_GT(wholeRuns(two, 6, 0, 80, 2 * areaWidth, 270), 0.95);
    // ... and text drawn at the new scale, not enlarged: more than four times the pure white
    // pixels, where an enlarged or blurred text would have four times as many or fewer.
    EXPECT_GT(whitePixels(two, 2 * x0, 2 * y0, 2 * x1, 2 * y1), 5 * textAtOne);
}

}  // namespace pellmoor::windowtest
