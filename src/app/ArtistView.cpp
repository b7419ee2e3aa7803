/*
 * Keeps one ArtPreview and changes it by key, pad and clock. Keys and pad buttons are both looked
 * up as commands for the current view and end in `act`, whose answer decides whether the labels
 * are written again. Walking keys take another path: they are only collected in `held_`, and
 * `update` turns them into movement on the next frame. `tick_` is the moment from which `update`
 * measures its time step.
 */
#include "app/ArtistView.h"

#include <algorithm>
#include <optional>

#include "app/Hud.h"
#include "app/Walking.h"
#include "preview/PreviewScene.h"
#include "text/ControlsSheet.h"

namespace pellmoor {

bool ArtistView::input(const KeyEvent& event) { return press(event, now_()); }

bool ArtistView::press(const KeyEvent& event, double now) {
    const std::optional<Command> command = keyCommand(view(), event.code);
    // Walking keys are sorted out before the test for releases below, because letting go has to
    // take the code out of `held_` again.
    if (command && walking(*command)) {
        if (event.down) {
            held_.insert(event.code);
        } else {
            held_.erase(event.code);
        }
        return false;
    }
    if (!event.down || event.repeat || !command || !act(*command)) return false;
    // The next `update` counts from this press: with a frame at 10.000 and a key at 10.010, a
    // frame at 10.016 advances by 0.006.
    tick_ = now;
    return true;
}

bool ArtistView::act(Command command) {
    ArtPreview& p = preview_;
    const auto light = static_cast<int>(p.lighting);
    switch (command) {
        case Command::daylight: p.lighting = PreviewLighting::daylight; break;
        case Command::dusk: p.lighting = PreviewLighting::dusk; break;
        case Command::snow: p.lighting = PreviewLighting::snow; break;
        // Adding 2 steps back without going negative: 0 becomes 2, and 2 becomes 1.
        case Command::lightPrevious: p.lighting = static_cast<PreviewLighting>((light + 2) % 3); break;
        case Command::lightNext: p.lighting = static_cast<PreviewLighting>((light + 1) % 3); break;
        case Command::playPause:
            p.playing = !p.playing;
            p.elapsed = 0;
            break;
        case Command::framePrevious:
        case Command::frameNext:
            // One frame on or back, round the loop.
            p.frame = (p.frame + (command == Command::frameNext ? 1 : ArtPreview::loopLength - 1)) %
                      ArtPreview::loopLength;
            p.playing = false;
            p.elapsed = 0;
            break;
        case Command::stagePrevious: p.stage = next(p.stage, -1); break;
        case Command::stageNext: p.stage = next(p.stage, 1); break;
        default: return false;
    }
    return true;
}

PadReply ArtistView::pad(const PadEvent& event, const PadTracker&) {
    const double now = now_();
    if (event.kind != PadEvent::Kind::pressed) return {};
    const auto command = padCommand(view(), event.button);
    if (!command || !act(*command)) return {};
    tick_ = now;
    return {.relabel = true};
}

bool ArtistView::update(float, float, const PadTracker& pads, const std::function<void(const World&)>&) {
    const double now = now_();
    const double delta = now - tick_;
    const int64_t shownFrame = preview_.frame;
    preview_.update(delta);
    if (preview_.scaleStudy) {
        float2 direction;
        for (uint16_t code : held_) {
            // Dereferenced without a check, which relies on `held_` taking in only codes that
            // `press` matched to a walking command.
            const float2 d = gridWay(*keyCommand(view(), code));
            // Turns a grid way by 45 degrees: (1, 0) and (0, 1) become (1, 1) and (-1, 1), which
            // add up to (0, 2).
            direction += float2{d.x - d.y, d.x + d.y};
        }
        direction += pads.direction();
        // Only the figure's step is capped after a long gap; the animation above gets the whole
        // delta.
        preview_.scaleStudy->move(direction, static_cast<float>(std::min(delta, longestStep)));
    }
    tick_ = now;
    return preview_.frame != shownFrame;
}

void ArtistView::compose(Scene& scene) const { scene = previewScene(preview_); }

void ArtistView::updateHUD(HudTexts& texts, const HudNames& names) const { texts.hud = hudText(names.keys); }

void ArtistView::layoutHUD(HudLayout& layout, float width, float, const std::function<float(HudLabel)>&,
                           float textScale) const {
    layout.hud = previewHudFrame(width, textScale);
}

std::string ArtistView::hudText(const ShortcutLabels& keys) const {
    const std::string head = preview_.scaleStudy ? std::string(scaleStudyTitle) : preview_.status();
    return head + "\n" + artistHelp(view(), keys);
}

}  // namespace pellmoor
