#include "app/ArtistView.h"

#include <algorithm>
#include <optional>

#include "app/Hud.h"
#include "app/Walking.h"
#include "preview/PreviewScene.h"

namespace pellmoor {
namespace {

// The keys that choose the lights, in the order the shoulders cycle through them.
constexpr uint16_t lightingKeys[] = {key::one, key::two, key::three};

// What a pad button does in the artist views, as the key that does the same; none for
// buttons they do not use. The D-pad is the arrow keys, as in the valley; in the scale study
// it walks instead.
std::optional<uint16_t> previewKey(PadButton button, PreviewLighting lighting, bool scaleStudy) {
    const auto light = static_cast<size_t>(lighting);
    switch (button) {
        case PadButton::south: return key::space;
        case PadButton::leftShoulder: return lightingKeys[(light + 2) % 3];
        case PadButton::rightShoulder: return lightingKeys[(light + 1) % 3];
        case PadButton::left:
        case PadButton::right:
        case PadButton::up:
        case PadButton::down: return scaleStudy ? std::nullopt : padKey(button);
        default: return std::nullopt;
    }
}

}  // namespace

bool ArtistView::input(const KeyEvent& event) { return press(event, now_()); }

bool ArtistView::press(const KeyEvent& event, double now) {
    const std::optional<KeyAction> action = keyAction(event.code);
    if (preview_.scaleStudy && action && walking(*action)) {
        if (event.down) {
            held_.insert(event.code);
        } else {
            held_.erase(event.code);
        }
        return false;
    }
    if (!event.down || event.repeat) return false;
    ArtPreview& p = preview_;
    switch (event.code) {
        case key::one: p.lighting = PreviewLighting::daylight; break;
        case key::two: p.lighting = PreviewLighting::dusk; break;
        case key::three: p.lighting = PreviewLighting::snow; break;
        case key::space:
            p.playing = !p.playing;
            p.elapsed = 0;
            break;
        case key::left:
            p.frame = (p.frame + 47) % 48;
            p.playing = false;
            p.elapsed = 0;
            break;
        case key::right:
            p.frame = (p.frame + 49) % 48;
            p.playing = false;
            p.elapsed = 0;
            break;
        case key::down: p.stage = next(p.stage, -1); break;
        case key::up: p.stage = next(p.stage, 1); break;
        default: return false;
    }
    tick_ = now;
    return true;
}

PadReply ArtistView::pad(const PadEvent& event, const PadTracker&) {
    const double now = now_();
    if (event.kind != PadEvent::Kind::pressed) return {};
    const auto code = previewKey(event.button, preview_.lighting, preview_.scaleStudy.has_value());
    return {.relabel = code && press({.code = *code, .down = true}, now)};
}

bool ArtistView::update(float, float, const PadTracker& pads, const std::function<void(const World&)>&) {
    const double now = now_();
    const double delta = now - tick_;
    const int64_t shownFrame = preview_.frame;
    preview_.update(delta);
    if (preview_.scaleStudy) {
        float2 direction;
        for (uint16_t code : held_) {
            const float2 d = gridWay(*keyAction(code));
            direction += float2{d.x - d.y, d.x + d.y};
        }
        direction += pads.direction();
        preview_.scaleStudy->move(direction, static_cast<float>(std::min(delta, longestStep)));
    }
    tick_ = now;
    return preview_.frame != shownFrame;
}

void ArtistView::compose(Scene& scene) const { scene = previewScene(preview_); }

void ArtistView::updateHUD(HudTexts& texts, const HudNames&) const { texts.hud = hudText(); }

void ArtistView::layoutHUD(HudLayout& layout, float width, float, const std::function<float(HudLabel)>&) const {
    layout.hud = previewHudFrame(width);
}

std::string ArtistView::hudText() const {
    return preview_.scaleStudy ? std::string(scaleStudyText) : preview_.status() + std::string(artPreviewKeys);
}

}  // namespace pellmoor
