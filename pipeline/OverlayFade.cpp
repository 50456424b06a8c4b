#include "pipeline/OverlayFade.h"

namespace {

double clamp01(double t)
{
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

double smoothstep(double t)
{
    return (3 - 2 * t) * t * t;
}

// Down to 0 over the first half of the window, back to 1 over the second.
double dip(double t)
{
    return 1 - smoothstep(clamp01(t / 0.5)) + smoothstep(clamp01((t - 0.5) * 2));
}

// The window constants are single-precision values; the arithmetic is double.
const double nineTenths = double(0.9f);
const double oneFifth = double(0.2f);
const double fourFifths = double(1.0f - 0.2f);

} // namespace

float overlayFade(float beat)
{
    const double b = beat;
    double f = 1;
    if (b < 16)
        f = smoothstep(clamp01(b * 0.0625));
    else if (124 < b && b < 128)
        f = 1 - smoothstep(clamp01(((b - 124) * 0.25) / nineTenths));
    else if (128 < b && b < 132)
        f = smoothstep(clamp01(((b - 128) * 0.25 - oneFifth) / fourFifths));
    else if (188 < b && b < 192)
        f = 1 - smoothstep(clamp01((b - 188) * 0.25));
    else if (260 < b && b < 266)
        f = dip((b - 260) / 6);
    else if (366 < b && b < 368)
        f = 1 - smoothstep(clamp01(((b - 366) * 0.5) / 0.75));
    else if (398 < b && b < 402)
        f = dip((b - 398) * 0.25);
    else if (552 < b && b < 560)
        f = 1 - smoothstep(clamp01((b - 552) * 0.125));
    return float(f);
}
