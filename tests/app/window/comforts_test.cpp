// The window's comforts under Xvfb: the sound menu and its memory, F12 screenshots, Esc and
// the menu bar in full screen, the hand cursor, and the clock line over snow.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Cursor.h"
#include "XWindow.h"
#include "text/MenuTexts.h"

namespace pellmoor {
namespace {

using namespace windowtest;

// The folder's entries; hidden ones (a picture being written) only when asked for.
std::set<fs::path> filesIn(const fs::path& dir, bool hidden = false) {
    std::set<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (hidden || !it->path().filename().string().starts_with(".")) found.insert(it->path());
    }
    return found;
}

std::optional<Image> readPng(const fs::path& path) {
    const auto data = capture("convert '" + path.string() + "' -depth 8 ppm:- 2>/dev/null");
    return data ? parsePpm(*data) : std::nullopt;
}

// The share of a band's pixels lighter than the menu bar's text, which fills a menu bar (or
// an open menu, between x0 and x1).
double lightShare(const Picture& p, int y0, int y1, int x0 = 0, int x1 = -1) {
    int light = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < (x1 < 0 ? p.width() : x1); x += 3, ++all) light += p.at(x, y).luminance() > 200;
    return static_cast<double>(light) / all;
}

// WCAG contrast between the white text of the status line and the pixels right around it.
double linear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double relativeLuminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

double statusLineContrast(const Picture& p) {
    const int x0 = 16, x1 = 280, y0 = 14, y1 = 44;
    std::set<std::pair<int, int>> text, ring;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (isWhite(p.at(x, y))) text.insert({x, y});
    for (auto [x, y] : text)
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!text.contains({x + dx, y + dy})) ring.insert({x + dx, y + dy});
    if (text.empty() || ring.empty()) return 0;
    double lt = 0, lr = 0;
    for (auto [x, y] : text) lt += relativeLuminance(p.at(x, y));
    for (auto [x, y] : ring) lr += relativeLuminance(p.at(x, y));
    return (lt / text.size() + 0.05) / (lr / ring.size() + 0.05);
}

class ComfortsTest : public WindowTest {
protected:
    fs::path settingsFile() const { return home_ / "config" / "pellmoor" / "settings.ini"; }
    fs::path shots() const { return home_ / "shots" / "Pellmoor"; }
    void pointPicturesAtShots() const {
        fs::create_directories(home_ / "config");
        std::ofstream(home_ / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (home_ / "shots").string() << "\"\n";
    }
    // Whether a menu shows at a point of the window: light over the dark corner of the valley.
    // Menus are windows of their own, so this reads the screen: a strip above the point and
    // the pointer, which the virtual screen draws into its picture.
    bool menuAt(int x, int y) const {
        xdo("mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " + std::to_string(y));
        return eventually([&] { return lightAbovePointer(); });
    }
    // Whether the menu under the pointer has gone, as after a click on one of its entries.
    bool menuGone() const {
        return eventually([&] { return !lightAbovePointer(); });
    }
    bool lightAbovePointer() const {
        const std::string where = capture("xdotool getmouselocation --shell").value_or("");
        int sx = -1, sy = -1;
        std::sscanf(where.c_str(), "X=%d\nY=%d", &sx, &sy);
        const auto data = capture("import -window root -crop 30x1+" + std::to_string(sx - 15) + "+" +
                                  std::to_string(sy - 10) + " -depth 8 ppm:- 2>/dev/null");
        const auto strip = data ? parsePpm(*data) : std::nullopt;
        if (!strip || strip->width != 30) return false;
        int light = 0;
        for (int x = 0; x < 30; ++x) light += strip->at(x, 0).luminance() > 200;
        return light == 30;
    }
    bool settingsHold(const std::string& line) const {
        return readFile(settingsFile()).find(line) != std::string::npos;
    }
    // Light pixels of the notice, centred under the status line.
    int noticePixels() const {
        const auto p = picture();
        return p ? whitePixels(*p, 300, 52, 780, 66) : -1;
    }
};

TEST_F(ComfortsTest, SoundChoicesWorkWithoutASoundCardAndAreRememberedBesideTheOtherKeys) {
    fs::create_directories(settingsFile().parent_path());
    std::ofstream(settingsFile()) << "[Pellmoor]\npellmoorLanguage=en\npellmoorMuted=perhaps\n"
                                     "pellmoorMusicVolume=eleven\nmine=kept\n";
    launch();
    focus();
    // Each press of M says what the sound is now in a short notice, which then goes.
    xdo("key m");
    EXPECT_TRUE(eventually([&] { return settingsHold("pellmoorMuted=true"); })) << readFile(settingsFile());
    // Its few words light fewer pixels than a screenshot's notice; nothing else is white there.
    EXPECT_TRUE(eventually([&] { return noticePixels() > 40; }, 5s)) << "no notice after M";
    EXPECT_TRUE(eventually([&] { return noticePixels() == 0; }, 10s));
    xdo("key m");
    EXPECT_TRUE(eventually([&] { return settingsHold("pellmoorMuted=false"); })) << readFile(settingsFile());
    EXPECT_TRUE(eventually([&] { return noticePixels() > 40; }, 5s)) << "no notice after the second M";
    // Sound, then Music, then its 25 % entry, from the keyboard.
    ASSERT_TRUE(openMenu(3)) << "no Sound menu";
    ASSERT_TRUE(openSubmenu(1)) << "no Music choices";
    pressOnEntry(1);
    EXPECT_TRUE(eventually([&] { return settingsHold("pellmoorMusicVolume=25"); })) << readFile(settingsFile());
    EXPECT_TRUE(settingsHold("pellmoorLanguage=en"));
    EXPECT_TRUE(settingsHold("mine=kept"));
    EXPECT_NE(readFile(home_ / "stderr.txt").find("audio unavailable"), std::string::npos)
        << "this test expects a machine without sound";
}

// An entry chosen, the next click on a menu title opens that menu, again and again. The
// entries are where the fault showed: Music's 0 % lies over the first menu title as seen from
// inside its menu. A click on an entry that finds no menu would walk the figure, so the valley
// must not have moved at the end.
TEST_F(ComfortsTest, AMenuTitleOpensOnTheFirstClickAfterAnEntryWasChosen) {
    // With a sound output, so the Sound menu holds just its choices, as most players see it.
    launch({}, {"SDL_AUDIODRIVER=dummy"});
    focus();
    const Picture before = shot();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        click(230, 12);
        ASSERT_TRUE(menuAt(257, 75)) << "no Sound menu";
        click(257, 75);
        ASSERT_TRUE(menuAt(368, 81)) << "no Music choices";
        click(368, 81);
        // As a player does, the next click comes once the menu has gone.
        ASSERT_TRUE(menuGone());
        click(175, 12);
        ASSERT_TRUE(menuAt(200, 75)) << "View did not open at the first click after Music's 0 %";
        click(257, 75);  // Pixel-Perfect Picture
        ASSERT_TRUE(menuGone());
        click(230, 12);
        ASSERT_TRUE(menuAt(257, 75)) << "Sound did not open at the first click after Pixel-Perfect";
        xdo("key Escape");
        ASSERT_TRUE(menuGone());
    }
    EXPECT_TRUE(eventually([&] { return settingsHold("pellmoorMusicVolume=0"); })) << readFile(settingsFile());
    // The closing clicks and the entries' clicks all stayed in the menus.
    const Shift moved = contentShift(before, shot(), -90, 90, -60, 60);
    EXPECT_EQ(moved.dx, 0);
    EXPECT_EQ(moved.dy, 0);
    // A click on the valley while a menu is open only closes the menu.
    click(175, 12);
    ASSERT_TRUE(menuAt(200, 75));
    click(800, shot().top + 450);
    const auto menuLight = [](const Picture& p) { return lightShare(Picture{p.image, 0}, 50, 100, 160, 350); };
    EXPECT_TRUE(eventually([&] { return menuLight(shot()) < 0.2; })) << "the menu stayed open";
    // Once the clock line has turned a game minute (a second of frames) a walk would show.
    const Picture closed = shot();
    ASSERT_TRUE(eventually([&] { return whitePixels(shot(), 20, 16, 400, 40) != whitePixels(closed, 20, 16, 400, 40); }));
    const Shift after = contentShift(before, shot(), -90, 90, -60, 60);
    EXPECT_EQ(after.dx, 0);
    EXPECT_EQ(after.dy, 0);
}

// With a menu open, the pointer moved onto another title opens that title's menu instead.
TEST_F(ComfortsTest, WithAMenuOpenThePointerOnAnotherTitleOpensItsMenu) {
    launch({}, {"SDL_AUDIODRIVER=dummy"});
    focus();
    click(230, 12);
    ASSERT_TRUE(menuAt(257, 75)) << "no Sound menu";
    // Onto View's title and a little along it, as a hand moves the pointer.
    for (int x : {175, 179}) xdo("mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " 12");
    EXPECT_TRUE(menuAt(200, 75)) << "View did not open under the pointer";
    xdo("key Escape");
    EXPECT_TRUE(menuGone());
}

TEST_F(ComfortsTest, F12SavesThePictureAsSeenWithANoticeAndSurvivesAFolderThatIsAFile) {
    pointPicturesAtShots();
    launch();
    focus();
    const Picture window = shot();
    xdo("key F12");
    ASSERT_TRUE(eventually([&] { return filesIn(shots()).size() == 1; })) << readFile(home_ / "stderr.txt");
    const fs::path first = *filesIn(shots()).begin();
    EXPECT_TRUE(first.filename().string().starts_with("Pellmoor 2")) << first;
    EXPECT_EQ(first.extension(), ".png");
    const auto saved = readPng(first);
    ASSERT_TRUE(saved);
    // The picture at its device pixels, without the menu bar: the same scene with its labels.
    EXPECT_EQ(saved->width, areaWidth);
    EXPECT_EQ(saved->height, areaHeight);
    const Picture png{*saved, 0};
    EXPECT_TRUE(showsAScene(png));
    EXPECT_GT(whitePixels(png, 20, 16, 400, 40), 40) << "no status line";
    EXPECT_GT(whitePixels(png, 100, areaHeight - 66, 980, areaHeight - 24), 100) << "no caption";
    EXPECT_LT(contentShift(window, png, 0, 0, 0, 0).error, 6) << "not the picture the window shows";
    // The notice says so, then goes after two seconds.
    EXPECT_TRUE(eventually([&] { return noticePixels() > 100; }, 5s));
    EXPECT_TRUE(eventually([&] { return noticePixels() == 0; }, 10s));

    // Two in quick succession: two more files, none replaced.
    xdo("key F12 F12");
    ASSERT_TRUE(eventually([&] { return filesIn(shots()).size() == 3; })) << readFile(home_ / "stderr.txt");
    EXPECT_TRUE(eventually([&] { return filesIn(shots(), true).size() == 3; })) << "a partial file was left";
    EXPECT_TRUE(readPng(first));

    // The folder turned into a file: one line on standard error, nothing left, the game goes on.
    fs::remove_all(shots());
    std::ofstream(shots()) << "not a folder";
    xdo("key F12");
    EXPECT_TRUE(eventually([&] { return readFile(home_ / "stderr.txt").find("could not save a screenshot") != std::string::npos; }));
    const std::string errors = readFile(home_ / "stderr.txt");
    const auto line = errors.find("Pellmoor could not save a screenshot: ");
    EXPECT_NE(errors.find('\n', line), std::string::npos);
    EXPECT_EQ(errors.find("screenshot", errors.find('\n', line)), std::string::npos) << errors;
    EXPECT_TRUE(eventually([&] { return noticePixels() > 100; }, 5s));
    EXPECT_EQ(filesIn(home_ / "shots", true), (std::set<fs::path>{shots()}));
    EXPECT_EQ(readFile(shots()), "not a folder");
    EXPECT_FALSE(exitStatus(0ms).has_value());
}

TEST_F(ComfortsTest, F12WorksInBothArtistViews) {
    pointPicturesAtShots();
    for (const char* flag : {"--art-preview", "--scale-preview"}) {
        SCOPED_TRACE(flag);
        launch({flag});
        focus();
        const size_t before = filesIn(shots()).size();
        xdo("key F12");
        ASSERT_TRUE(eventually([&] { return filesIn(shots()).size() == before + 1; }));
        focus();
        xdo("key ctrl+q");
        EXPECT_EQ(exitStatus(5s), 0);
    }
    for (const fs::path& file : filesIn(shots())) {
        const auto image = readPng(file);
        ASSERT_TRUE(image) << file;
        const Picture p{*image, 0};
        EXPECT_TRUE(showsAScene(p, false)) << file;
        EXPECT_GT(whitePixels(p, 22, areaHeight - 73, areaWidth - 22, areaHeight - 12), 100) << file;
    }
}

TEST_F(ComfortsTest, FullScreenHidesTheMenuBarAndEscLeavesIt) {
    launch();
    focus();
    const auto windowed = size();
    EXPECT_GT(lightShare(shot(), -shot().top + 4, -shot().top + 16), 0.5) << "no menu bar";
    xdo("key Escape");  // not in full screen: nothing happens
    xdo("key F11");
    ASSERT_TRUE(eventually([&] { return size() == std::pair{1920, 1200}; }));
    // The picture reaches the top of the screen: no menu bar above it.
    EXPECT_TRUE(eventually([&] {
        const auto p = picture();
        return p && p->image.height == 1200 && lightShare(Picture{p->image, 0}, 2, 12) < 0.1;
    }));
    xdo("key Escape");
    ASSERT_TRUE(eventually([&] { return size() == windowed; }));
    EXPECT_TRUE(eventually([&] {
        const auto p = picture();
        return p && lightShare(*p, -p->top + 4, -p->top + 16) > 0.5;
    })) << "the menu bar did not come back";
    xdo("key F11");
    EXPECT_TRUE(eventually([&] { return size() == std::pair{1920, 1200}; })) << "F11 stopped working";
    xdo("key F11");
    EXPECT_TRUE(eventually([&] { return size() == windowed; }));
    EXPECT_FALSE(exitStatus(0ms).has_value());
}

// In full screen, where the menu bar hides, F10 lays the menu over the picture. Its Screenshot
// closes it and saves the picture without it; Esc closes it, and only the next Esc leaves full
// screen.
TEST_F(ComfortsTest, InFullScreenF10OpensTheMenuOverThePictureAndEscClosesIt) {
    pointPicturesAtShots();
    launch({"--fullscreen"});
    focus();
    ASSERT_TRUE(eventually([&] { return size() == std::pair{1920, 1200}; })) << "not full screen";
    // The valley does not fill a screen this large: much of it is the backdrop.
    const auto scene = [](const Picture& p) { return p.image.height == 1200 && showsAScene(p, false); };
    const Picture before = shotWhere(scene);
    ASSERT_TRUE(scene(before));
    ASSERT_FALSE(menuShown(before));
    xdo("key F10");
    EXPECT_TRUE(menuShown(shotWhere([](const Picture& p) { return menuShown(p); }))) << "F10 opened no menu";
    EXPECT_EQ(visibleWindows(), 1) << "the menu opened a window of its own";

    const auto at = std::find(valleyMenu.begin(), valleyMenu.end(), MenuEntry::screenshot) - valleyMenu.begin();
    std::string keys = "key --delay 50";
    for (int i = 0; i < at; ++i) keys += " Down";
    xdo(keys + " Return");
    ASSERT_TRUE(eventually([&] { return filesIn(shots()).size() == 1; })) << readFile(home_ / "stderr.txt");
    const auto saved = readPng(*filesIn(shots()).begin());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(scene(Picture{*saved, 0})) << saved->width << "x" << saved->height;
    EXPECT_FALSE(menuShown(Picture{*saved, 0})) << "the screenshot shows the menu";
    EXPECT_FALSE(menuShown(shotWhere([](const Picture& p) { return !menuShown(p); }))) << "the menu stayed";

    xdo("key F10");
    ASSERT_TRUE(menuShown(shotWhere([](const Picture& p) { return menuShown(p); }))) << "F10 opened no menu";
    xdo("key Escape");
    EXPECT_FALSE(menuShown(shotWhere([](const Picture& p) { return !menuShown(p); }))) << "Esc left the menu open";
    EXPECT_EQ(size(), (std::pair{1920, 1200})) << "the Esc that closed the menu left full screen";
    xdo("key Escape");
    EXPECT_TRUE(eventually([&] { return size().first < 1920; })) << "the next Esc did not leave full screen";
}

// Launchers on handhelds start the game full screen; F11 then leaves it as usual.
TEST_F(ComfortsTest, TheFullscreenFlagOpensTheWindowFullScreen) {
    launch({"--fullscreen"});
    focus();
    EXPECT_TRUE(eventually([&] { return size() == std::pair{1920, 1200}; })) << "not full screen";
    EXPECT_TRUE(eventually([&] {
        const auto p = picture();
        return p && p->image.height == 1200 && lightShare(Picture{p->image, 0}, 2, 12) < 0.1;
    })) << "the menu bar shows in full screen";
    xdo("key F11");
    EXPECT_TRUE(eventually([&] {
        const auto [width, height] = size();
        return width < 1920 && height < 1200;
    })) << "F11 did not leave full screen";
}

// Every F11 press counts, however far behind the window manager's answers are.
TEST_F(ComfortsTest, FifteenQuickF11PressesEndInFullScreenAndTheNextLeavesIt) {
    launch();
    focus();
    const auto windowed = size();
    xdo("key --delay 100 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11");
    EXPECT_TRUE(eventually([&] { return size() == std::pair{1920, 1200}; }));
    xdo("key F11");
    EXPECT_TRUE(eventually([&] { return size() == windowed; })) << "the sixteenth press did not leave full screen";
}

TEST_F(ComfortsTest, TheHandShowsOverWhatAClickWouldUse) {
    launch();
    const int top = shot().top;
    auto pointAt = [&](int x, int y) {
        xdo("mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " +
            std::to_string(top + y));
    };
    // The hearth just below and left of the figure, open ground to its right.
    pointAt(475, 392);
    EXPECT_TRUE(eventually([] { return cursorName() == "pointer"; })) << cursorName();
    pointAt(700, 280);
    EXPECT_TRUE(eventually([] { return cursorName() != "pointer"; })) << cursorName();
    pointAt(475, 392);
    EXPECT_TRUE(eventually([] { return cursorName() == "pointer"; })) << cursorName();
}

TEST_F(ComfortsTest, TheClockLineReadsOverWinterSnow) {
    launch();
    focus();
    const int top = shot().top;
    // Three days on to winter, then on to late morning, when the snow is brightest.
    xdo("key --delay 40 n n n");
    for (int i = 0; i < 19; ++i) xdo("key t");
    // A walk down to the right, after which snow lies all along under the clock line.
    click(1000, top + 480);
    xdo("mousemove --window " + std::to_string(window_) + " 1070 " + std::to_string(top + 600));
    std::optional<Picture> last;
    const bool settledOnSnow = eventually([&] {
        auto p = picture();
        if (!p) return false;
        int light = 0;
        for (int x = 16; x < 280; ++x) light += p->at(x, 10).luminance() > 140 && p->at(x, 46).luminance() > 140;
        const bool still = last && contentShift(*last, *p, 0, 0, 0, 0).error < 3;
        last = std::move(p);
        return light > 200 && still;
    }, 30s, 300ms);
    ASSERT_TRUE(settledOnSnow);
    const double contrast = statusLineContrast(*last);
    RecordProperty("statusLineContrastOverSnow", std::to_string(contrast));
    // Plain white text on this snow measures below 2.
    EXPECT_GT(contrast, 3.0);
}

}  // namespace
}  // namespace pellmoor
