#version 330 core
// The one program of the game. Every colour is final when it reaches the GPU (lit, fogged,
// straight alpha); the stages only place each vertex and pass its colour on.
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

void scene_fragment() { fragmentColor = sceneColor; }

void main() { scene_fragment(); }
#endif
