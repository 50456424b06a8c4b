// The render layer's enumerations: small integers stored in records and objects, with
// the values fixed (other code and data rely on them). Turning them into GL constants
// is GLTables.h's job; nothing here includes GL.
#pragma once

#include <cstdint>

// Blend, depth-stencil and rasterizer records.
enum class BlendFactor : int32_t {
    Zero, One, SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha,
    SrcColor, OneMinusSrcColor, DstColor, OneMinusDstColor,
};
enum class BlendOp : int32_t { Add, Min, Max, Subtract, ReverseSubtract };
enum class CompareFunc : int32_t { Always, Less, LessEqual, Equal, NotEqual, GreaterEqual, Greater, Never };
enum class StencilOp : int32_t { Zero, Keep, Replace, Increment, Decrement, Invert, IncrementWrap, DecrementWrap };
enum class FrontFace : int32_t { Clockwise, CounterClockwise };
enum class CullFace : int32_t { Front, Back, FrontAndBack };

// Buffers and queries.
enum class BufferTarget : int32_t { Array, ElementArray, PixelPack, PixelUnpack };
enum class BufferAccess : int32_t { ReadOnly, WriteOnly, ReadWrite };
enum class BufferUsage : int32_t {
    StreamDraw, StreamRead, StreamCopy, StaticDraw, StaticRead, StaticCopy, DynamicDraw, DynamicRead, DynamicCopy,
};
// Vertex streams meet shader inputs through these names: "POSITION", "NORMAL", ...
enum class VertexSemantic : int32_t { Position, Normal, Color, Tangent, TexCoord, Unknown };
enum class QueryType : int32_t { PrimitivesGenerated, FeedbackPrimitivesWritten, SamplesPassed, AnySamplesPassed };

// Textures and framebuffers.
enum class TextureTarget : int32_t { Texture1D, Texture2D, Texture3D, CubeMap, Renderbuffer, TextureBuffer };
enum class TextureFilter : int32_t {
    Nearest, Linear, NearestMipmapNearest, LinearMipmapNearest, NearestMipmapLinear, LinearMipmapLinear,
};
enum class TextureWrap : int32_t { ClampToEdge, Repeat, ClampToBorder, MirroredRepeat };
enum class TextureSwizzle : int32_t { Red, Green, Blue, Alpha, One, Zero };
// Below DXT1 every format is uncompressed; DXT1..DXT5 are 4x4 block formats.
enum class TextureFormat : int32_t {
    R8, RG8, RGB8, RGBA8, Depth16, Depth24, Depth32, Depth24Stencil8, R16F, R32F, Depth32F,
    RGBA16F, RGBA32F, Depth32FStencil8, DXT1, DXT3, DXT5, None,
};
enum class AttachmentPoint : int32_t { Color0, Color1, Color2, Color3, Depth, Stencil, DepthStencil };

// Shaders.
enum class ShaderType : int32_t { Vertex, Fragment, Geometry };

constexpr int32_t vertexSemanticCount = 5; // the named semantics; Unknown is not one of them
constexpr int32_t attachmentSlotCount = 7;
constexpr int32_t cubeFaceCount = 6;
