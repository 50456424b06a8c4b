// The three fixed-function state records the device applies and state sets stack:
// blending with the colour mask, depth with stencil, and rasterization. Plain values,
// copied freely; the default of each is the device's initial mirror (which is also what
// a new GL context starts with). Applying them is the device's job.
#pragma once

#include "render/Enums.h"

#include <cstdint>

// The ready-made blend records, by what they do (source factor, destination factor):
enum class BlendPreset : int32_t {
    AlphaOver,              // SrcAlpha, OneMinusSrcAlpha
    PremultipliedOver,      // One, OneMinusSrcAlpha
    UnderDestination,       // OneMinusDstAlpha, One
    DestinationAlpha,       // DstAlpha, Zero
    ScaleBySourceAlpha,     // Zero, SrcAlpha
    Multiply,               // DstColor, Zero
    SubtractFromDestination, // One, OneMinusSrcAlpha with ReverseSubtract: what is there less the colour
    SubtractDestination,    // One, OneMinusSrcAlpha with Subtract: the colour less what is there
    AlphaAdd,               // SrcAlpha, One
    Add,                    // One, One
};

struct BlendState {
    bool enable = false;
    BlendOp op = BlendOp::Add;
    BlendFactor srcColor = BlendFactor::Zero;
    BlendFactor srcAlpha = BlendFactor::Zero;
    BlendFactor dstColor = BlendFactor::Zero;
    BlendFactor dstAlpha = BlendFactor::Zero;
    bool writeRed = true;
    bool writeGreen = true;
    bool writeBlue = true;
    bool writeAlpha = true;
    uint32_t targetMask = 0; // bit i (0..3): blending enabled on draw buffer i

    // A ready-made blend record: enabled, alpha following the colour factors (both alpha
    // factors Zero), all colours written, blending on draw buffer 0; Add unless the preset
    // says otherwise. A value outside the enumeration gives the disabled default record.
    static BlendState preset(BlendPreset which);
};

struct DepthStencilState {
    bool depthTest = false;
    bool depthWrite = true;
    bool depthClamp = false;
    CompareFunc depthFunc = CompareFunc::Less;
    bool stencilTest = false;
    int32_t stencilRef = 0;
    uint32_t stencilMask = 0xFFFFFFFF; // both the write mask and the comparison mask
    CompareFunc stencilFunc = CompareFunc::Always;
    StencilOp stencilFail = StencilOp::Keep;
    StencilOp depthFail = StencilOp::Keep; // stencil passes, depth fails
    StencilOp depthPass = StencilOp::Keep;
};

// Depth bias of filled polygons (GL_POLYGON_OFFSET_FILL, glPolygonOffset). The shadow
// maps use it against self-shadowing.
struct PolygonOffset {
    bool enable = false;
    float factor = 0.0f;
    float units = 0.0f;
};

struct RasterizerState {
    float pointSize = 1.0f;
    // Widths above 1 are not available on a forward-compatible core context (GL reports
    // an error and keeps 1); the show draws no wide lines.
    float lineWidth = 1.0f;
    bool cull = true;
    FrontFace frontFace = FrontFace::CounterClockwise;
    CullFace cullFace = CullFace::Back;
    bool scissor = false;
    // Colour clamping. A core context knows only the read target; turning the fragment or
    // vertex clamp off is an error there. The show keeps all three on, so the device never
    // sends them: the paths exist for compatibility contexts that honour them.
    bool clampFragmentColor = true;
    bool clampVertexColor = true;
    bool clampReadColor = true;
    PolygonOffset polygonOffset;
    // Shaders set the point size (gl_PointSize) instead of pointSize.
    bool programPointSize = false;
};
