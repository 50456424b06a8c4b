// Layouts shared by the texture and the scene generators, so a mesh part and the picture
// it shows agree on where things are.
#pragma once

namespace layout {

// intro_text.png: ten words in a 2 x 5 grid of cells over the upper 80 % of the picture;
// a text piece of the intro mesh is cut around one cell and mapped onto it. The strip
// below holds the ornament rosette the intro's little ornaments show.
constexpr int introWords = 10;
constexpr const char* introWord[introWords] = {"Tindesol", "af 1923", "viser", "Lyngsprett", "paa",
                                               "Vinterleir", "2010", "Haustdans", "av", "Tone Smed"};
constexpr int introTextWidth = 1024, introTextHeight = 512;
// Cell of word i in texture coordinates (u0, v0, u1, v1), v up as GL reads the file.
inline void introCell(int i, float out[4])
{
    const int col = i % 2, row = i / 2;
    out[0] = float(col) * 0.5f;
    out[2] = out[0] + 0.5f;
    out[3] = 1.0f - float(row) * 0.16f;
    out[1] = out[3] - 0.16f;
}
// The ornament rosette's square.
constexpr float introOrnament[4] = {0.0f, 0.0f, 0.1f, 0.2f};

} // namespace layout
