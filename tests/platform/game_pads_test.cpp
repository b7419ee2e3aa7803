// The SDL adapter, driven by virtual pads: no device needed.
#include "platform/GamePads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "support/PadDrain.h"
#include "support/VirtualPad.h"

namespace pellmoor {
namespace {

// Vendor and product numbers of real pads, as SDL knows them.
constexpr uint16_t microsoft = 0x045e, xboxOne = 0x02ea;
constexpr uint16_t sony = 0x054c, dualShock4 = 0x09cc;
constexpr uint16_t nintendo = 0x057e, switchPro = 0x2009;

struct PadsFixture : testing::Test {
    std::ostringstream log;
    GamePads pads{log};

    // Everything the pads did, read as the game reads it: in frames of a few events.
    std::vector<PadEvent> read() {
        std::vector<PadEvent> events;
        drainPads<4>(pads, [&events](const PadEvent& event) { events.push_back(event); });
        return events;
    }
    // The events of one pad, leaving out any real device on the machine.
    std::vector<PadEvent> readFrom(int32_t pad) {
        std::vector<PadEvent> mine;
        for (const PadEvent& event : read()) {
            if (event.pad == pad) mine.push_back(event);
        }
        return mine;
    }
};

TEST_F(PadsFixture, PluggedPadsArriveWithTheirFamilyAndLeaveWhenUnplugged) {
    ASSERT_TRUE(pads.started()) << log.str();
    const struct {
        uint16_t vendor, product;
        PadFamily family;
    } cases[] = {
        {microsoft, xboxOne, PadFamily::lettered},
        {sony, dualShock4, PadFamily::playStation},
        {nintendo, switchPro, PadFamily::nintendo},
        {0, 0, PadFamily::lettered},
    };
    for (const auto& c : cases) {
        VirtualPad pad(c.vendor, c.product);
        const auto arrived = readFrom(pad.id());
        ASSERT_FALSE(arrived.empty()) << c.vendor;
        EXPECT_EQ(arrived.front().kind, PadEvent::Kind::added);
        EXPECT_EQ(arrived.front().family, c.family) << c.vendor;
        pad.unplug();
        const auto left = readFrom(pad.id());
        ASSERT_EQ(left.size(), 1u) << c.vendor;
        EXPECT_EQ(left[0].kind, PadEvent::Kind::removed);
    }
    EXPECT_EQ(log.str(), "");
}

TEST_F(PadsFixture, ButtonsAreNamedByPlaceAndOnlyTheGamesOnesComeThrough) {
    // A Nintendo pad too: the bottom button is the south one, whatever it says on it.
    for (uint16_t vendor : {microsoft, nintendo}) {
        VirtualPad pad(vendor, vendor == nintendo ? switchPro : xboxOne);
        readFrom(pad.id());
        const struct {
            SDL_GameControllerButton sdl;
            PadButton button;
        } buttons[] = {
            {SDL_CONTROLLER_BUTTON_A, PadButton::south},
            {SDL_CONTROLLER_BUTTON_B, PadButton::east},
            {SDL_CONTROLLER_BUTTON_X, PadButton::west},
            {SDL_CONTROLLER_BUTTON_Y, PadButton::north},
            {SDL_CONTROLLER_BUTTON_BACK, PadButton::back},
            {SDL_CONTROLLER_BUTTON_START, PadButton::start},
            {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::leftShoulder},
            {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::rightShoulder},
            {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::up},
            {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::down},
            {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::left},
            {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::right},
        };
        for (const auto& b : buttons) {
            // A virtual pad reports its state once a frame, so each change gets its own frame.
            pad.button(b.sdl, true);
            auto events = readFrom(pad.id());
            pad.button(b.sdl, false);
            for (const PadEvent& event : readFrom(pad.id())) events.push_back(event);
            ASSERT_EQ(events.size(), 2u) << b.sdl << " vendor " << vendor;
            EXPECT_EQ(events[0].kind, PadEvent::Kind::pressed);
            EXPECT_EQ(events[1].kind, PadEvent::Kind::released);
            EXPECT_EQ(events[0].button, b.button) << b.sdl;
            EXPECT_EQ(events[1].button, b.button) << b.sdl;
        }
        // The stick presses and the guide button mean nothing to the game.
        for (auto unused : {SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_GUIDE}) {
            pad.button(unused, true);
            EXPECT_TRUE(readFrom(pad.id()).empty()) << unused;
        }
    }
}

TEST_F(PadsFixture, TheLeftStickComesThroughAsOnePointTheOtherAxesDoNot) {
    VirtualPad pad(microsoft, xboxOne);
    readFrom(pad.id());
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    auto events = readFrom(pad.id());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PadEvent::Kind::stick);
    EXPECT_EQ(events[0].stick, (float2{1, 0}));
    // Both axes in one frame: the last event carries the whole point.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -16384);
    events = readFrom(pad.id());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NEAR(events[1].stick.x, -0.5f, 1e-3);
    EXPECT_EQ(events[1].stick.y, -1);
    for (auto other : {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT}) {
        pad.axis(other, 30000);
        EXPECT_TRUE(readFrom(pad.id()).empty()) << other;
    }
}

TEST_F(PadsFixture, AJoystickWithoutAMappingIsNamedOnceAndIgnored) {
    VirtualPad wheel(0, 0, "Odd Wheel 3000", SDL_JOYSTICK_TYPE_WHEEL);
    wheel.button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(readFrom(wheel.id()).empty());
    EXPECT_EQ(log.str(), "Pellmoor ignores the joystick \"Odd Wheel 3000\": there is no gamepad mapping for it\n");
}

// A loose plug: the same devices come and go again and again while the game reads them every
// frame. Each kind without a mapping is named once a run, and a mapped pad never is.
TEST_F(PadsFixture, APlugBurstNamesNoMappedPadAndEachUnmappedKindOnce) {
    for (int i = 0; i < 30; ++i) {
        VirtualPad pad(microsoft, xboxOne);
        VirtualPad wheel(0, 0, "Odd Wheel 3000", SDL_JOYSTICK_TYPE_WHEEL);
        read();
    }
    VirtualPad last(microsoft, xboxOne);
    read();
    EXPECT_EQ(log.str(), "Pellmoor ignores the joystick \"Odd Wheel 3000\": there is no gamepad mapping for it\n");
    // The pad that stayed is there and works.
    last.button(SDL_CONTROLLER_BUTTON_A, true);
    const auto events = readFrom(last.id());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].button, PadButton::south);
}

TEST(GamePadsSetup, AMappingThatCannotBeReadIsNamedInOneLine) {
    struct Case {
        const char* config;
        bool named;
    } cases[] = {
        {"not a mapping at all", true},
        {"# a comment\n\n", false},
        {"03000000de2800000112000001000000,Home-made pad,a:b0,b:b1,\nnonsense", true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(setenv("SDL_GAMECONTROLLERCONFIG", c.config, 1), 0);
        std::ostringstream log;
        { GamePads pads(log); }
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        const std::string text = log.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.named ? 1 : 0) << c.config << ": " << text;
        EXPECT_EQ(text.find("SDL_GAMECONTROLLERCONFIG") != std::string::npos, c.named) << c.config;
    }
}

// A player's own mapping in SDL_GAMECONTROLLERCONFIG makes a plain joystick a pad.
TEST(GamePadsSetup, ThePlayersOwnMappingMakesAJoystickAPad) {
    std::ostringstream log;
    char guid[64] = {};
    {
        GamePads pads(log);
        VirtualPad plain(0x1234, 0x5678, "Home-made pad", SDL_JOYSTICK_TYPE_WHEEL);
        std::array<PadEvent, 8> ignored;
        EXPECT_EQ(pads.poll(ignored), 0u);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == plain.id()) {
                SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
            }
        }
    }
    ASSERT_NE(guid[0], 0);
    const std::string mapping = std::string(guid) + ",Home-made pad,a:b0,b:b1,leftx:a0,lefty:a1,";
    ASSERT_EQ(setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1), 0);
    GamePads pads(log);
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    VirtualPad plain(0x1234, 0x5678, "Home-made pad", SDL_JOYSTICK_TYPE_WHEEL);
    std::vector<PadEvent> mine;
    std::array<PadEvent, 8> events;
    for (int frame = 0; frame < 2; ++frame) {
        const size_t count = pads.poll(events);
        for (size_t i = 0; i < count; ++i) {
            if (events[i].pad == plain.id()) mine.push_back(events[i]);
        }
        // Its button 0 is the pad's A.
        plain.button(static_cast<SDL_GameControllerButton>(0), true);
    }
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].kind, PadEvent::Kind::added);
    EXPECT_EQ(mine[1].kind, PadEvent::Kind::pressed);
    EXPECT_EQ(mine[1].button, PadButton::south);
    // Only the first run, before the mapping, named it as a joystick without one.
    EXPECT_EQ(log.str(), "Pellmoor ignores the joystick \"Home-made pad\": there is no gamepad mapping for it\n");
}

}  // namespace
}  // namespace pellmoor
