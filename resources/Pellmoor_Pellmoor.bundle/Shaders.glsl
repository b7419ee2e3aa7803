#version 330 core
// The one program of the game. Every colour is final when it reaches the GPU (lit, fogged,
// straight alpha); the stages only place each vertex and pass its colour on, except in the
// silhouette pass, which mixes the figure's colour over what covers it.
// The renderer compiles this file once per stage, defining SCENE_VERTEX_STAGE or
// SCENE_FRAGMENT_STAGE on the line after #version.

#ifdef SCENE_VERTEX_STAGE
layout(location = 0) in vec2 position;  // clip space, byte 0 of each 32-byte vertex
layout(location = 1) in vec4 color;     // byte 16

// Scale (xy) and offset (zw) that fit the clip space onto a raster larger than the picture;
// identity when the picture is drawn straight into the window.
uniform vec4 clipTransform = vec4(1.0, 1.0, 0.0, 0.0);

out vec4 sceneColor;

void scene_vertex() {
    gl_Position = vec4(position * clipTransform.xy + clipTransform.zw, 0.0, 1.0);
    sceneColor = color;
}

void main() { scene_vertex(); }
#endif

#ifdef SCENE_FRAGMENT_STAGE
in vec4 sceneColor;

out vec4 fragmentColor;

// The silhouette pass: the player's figure drawn once more where something covers it. `cover`
// holds the picture as it stood before this pass, copied from the figure's box, whose bottom
// left pixel is coverOrigin in the framebuffer.
uniform bool silhouette = false;
uniform sampler2D cover;
uniform ivec2 coverOrigin;
uniform float silhouetteOpacity;
uniform float minimumContrast;

// The framebuffer holds sRGB-encoded colours; brightness is compared in linear light.
vec3 linearLight(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
vec3 encoded(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
float luminance(vec3 linear) { return dot(linear, vec3(0.2126, 0.7152, 0.0722)); }
// The ratio of the lighter to the darker luminance, with a little stray light on both, so that
// two dark colours count as close.
float contrast(float a, float b) { return (max(a, b) + 0.05) / (min(a, b) + 0.05); }

// A point on the way from the silhouette's even mix (s = 0) to white or black (s = 1): first
// to the figure's own colour in the framebuffer's encoding, as by more opacity, then on from it
// in linear light.
vec3 along(vec3 mixed, vec3 figure, float end, float s) {
    if (s < 0.5) return mix(mixed, figure, 2.0 * s);
    return encoded(mix(linearLight(figure), vec3(end), 2.0 * s - 1.0));
}

// The figure mixed over its cover at a fixed opacity. Where that mix is too close to the cover
// in brightness (a figure lit by the night in dark needles), it moves just far enough to stand
// out by the minimum contrast: by more of the figure where its own colour stands out, so the
// figure shows more strongly; otherwise through that colour on towards white or black,
// whichever stands out more from the cover (white in the dark).
vec3 silhouetteColor(vec3 figure, vec3 under) {
    vec3 mixed = mix(under, figure, silhouetteOpacity);
    float u = luminance(linearLight(under));
    if (contrast(luminance(linearLight(mixed)), u) >= minimumContrast) return mixed;
    float end = contrast(1.0, u) >= contrast(0.0, u) ? 1.0 : 0.0;
    // The contrast is below the minimum at the mix and not at the end (white or black stands
    // out from any cover by 4.5 or more): halve the way between until the step is finer than a
    // code value of the framebuffer.
    float low = 0.0, high = 1.0;
    for (int i = 0; i < 12; ++i) {
        float s = (low + high) / 2.0;
        if (contrast(luminance(linearLight(along(mixed, figure, end, s))), u) < minimumContrast) {
            low = s;
        } else {
            high = s;
        }
    }
    return along(mixed, figure, end, high);
}

void scene_fragment() {
    if (!silhouette) {
        fragmentColor = sceneColor;
        return;
    }
    vec4 under = texelFetch(cover, ivec2(gl_FragCoord.xy) - coverOrigin, 0);
    fragmentColor = vec4(silhouetteColor(sceneColor.rgb, under.rgb), under.a);
}

void main() { scene_fragment(); }
#endif
