/*
 * Turns a preset number into a full blend record by looking up its operation and colour factors in
 * a fixed table.
 */
#include "render/RenderStates.h"

BlendState BlendState::preset(BlendPreset which)
{
    const int32_t index = static_cast<int32_t>(which);
    struct Row {
        BlendOp op;
        BlendFactor src;
        BlendFactor dst;
    };
    using F = BlendFactor;
    // Row order must match BlendPreset, since the enum value is the index: Multiply is 5, so it
    // gets DstColor and Zero, which gives source times destination.
    static constexpr Row rows[10] = {
        {BlendOp::Add, F::SrcAlpha, F::OneMinusSrcAlpha},
        {BlendOp::Add, F::One, F::OneMinusSrcAlpha},
        {BlendOp::Add, F::OneMinusDstAlpha, F::One},
        {BlendOp::Add, F::DstAlpha, F::Zero},
        {BlendOp::Add, F::Zero, F::SrcAlpha},
        {BlendOp::Add, F::DstColor, F::Zero},
        // Premultiplied colour taken away from what is there, and what is there taken
        // away from the colour: darkening counterparts of PremultipliedOver.
        {BlendOp::ReverseSubtract, F::One, F::OneMinusSrcAlpha},
        {BlendOp::Subtract, F::One, F::OneMinusSrcAlpha},
        {BlendOp::Add, F::SrcAlpha, F::One},
        {BlendOp::Add, F::One, F::One},
    };
    BlendState state;
    // Tested before the table is read, as a cast integer can hold a value that no enumerator has.
    if (index < 0 || index >= 10)
        return state;
    state.enable = true;
    state.op = rows[index].op;
    state.srcColor = rows[index].src;
    state.dstColor = rows[index].dst;
    state.targetMask = 1;
    return state;
}
