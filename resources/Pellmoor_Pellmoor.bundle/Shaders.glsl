#version 330 core
// The programs of the game. Every colour is final when it reaches the GPU (lit, fogged,
// straight alpha); the scene's stages only place each vertex and pass its colour on. The
// silhouette's program shares the vertex stage and mixes the figure's colour over what covers
// it; it is a program of its own so that the scene's fragments do none of its work.
// The renderer compiles this file once per stage, defining SCENE_VERTEX_STAGE,
// SCENE_FRAGMENT_STAGE or SILHOUETTE_FRAGMENT_STAGE on the line after #version.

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

void scene_fragment() { fragmentColor = sceneColor; }

void main() { scene_fragment(); }
#endif

#ifdef SILHOUETTE_FRAGMENT_STAGE
in vec4 sceneColor;

out vec4 fragmentColor;

// The player's figure drawn once more where something covers it. `cover` holds the picture as
// it stood before, copied from the figure's box, whose bottom left pixel is coverOrigin in the
// framebuffer.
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

// The figure mixed over its cover at a fixed opacity. Where that mix is too close to the cover
// in brightness (a figure lit by the night in dark needles), it moves in linear light just far
// enough to stand out by the minimum contrast: towards the figure's own colour where that
// stands out, so the figure shows more strongly; otherwise from the figure's colour towards
// white or black, whichever stands out more from the cover (white in the dark; either stands
// out from any cover by 4.5 or more).
vec3 silhouetteColor(vec3 figure, vec3 under) {
    vec3 mixed = mix(under, figure, silhouetteOpacity);
    float u = luminance(linearLight(under));
    vec3 from = linearLight(mixed);
    float start = luminance(from);
    if (contrast(start, u) >= minimumContrast) return mixed;
    vec3 to = linearLight(figure);
    float end = luminance(to);
    if (contrast(end, u) < minimumContrast) {
        from = to;
        start = end;
        end = contrast(1.0, u) >= contrast(0.0, u) ? 1.0 : 0.0;
        to = vec3(end);
    }
    float target = end > u ? minimumContrast * (u + 0.05) - 0.05 : (u + 0.05) / minimumContrast - 0.05;
    return encoded(mix(from, to, (target - start) / (end - start)));
}

void silhouette_fragment() {
    vec4 under = texelFetch(cover, ivec2(gl_FragCoord.xy) - coverOrigin, 0);
    fragmentColor = vec4(silhouetteColor(sceneColor.rgb, under.rgb), under.a);
}

void main() { silhouette_fragment(); }
#endif
