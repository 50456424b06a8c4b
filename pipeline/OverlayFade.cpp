#include "pipeline/OverlayFade.h"

#include "content/show/Show.h"
#include "scene/Scalar.h"

namespace {

double clamp01(double t)
{
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// Down to 0 over the first half of the window, back to 1 over the second.
double dip(double t)
{
    return 1 - smoothRamp(clamp01(t / 0.5)) + smoothRamp(clamp01((t - 0.5) * 2));
}

// The window constants are single-precision values; the arithmetic is double.
const double nineTenths = double(0.9f);
const double oneFifth = double(0.2f);
const double fourFifths = double(1.0f - 0.2f);

// The windows sit on the scene changes: their lengths are the overlay's, their places the show's.
constexpr double fadeInEnd = showRange.start + 16;
constexpr double introEnd = introRange.end; // out before it, in after it
constexpr double ruduEnd = ruduRange.end;   // out before it
constexpr double viroduvererStart = viroduvererRange.start; // a dip across it
constexpr double viroduvererEnd = viroduvererRange.end;     // out before it
constexpr double davovStart = davovRange.start;             // a dip across it
constexpr double showEnd = showRange.end;                   // out before it

} // namespace

float overlayFade(float beat)
{
    const double b = beat;
    double f = 1;
    if (b < fadeInEnd)
        f = smoothRamp(clamp01(b * 0.0625));
    else if (introEnd - 4 < b && b < introEnd)
        f = 1 - smoothRamp(clamp01(((b - (introEnd - 4)) * 0.25) / nineTenths));
    else if (introEnd < b && b < introEnd + 4)
        f = smoothRamp(clamp01(((b - introEnd) * 0.25 - oneFifth) / fourFifths));
    else if (ruduEnd - 4 < b && b < ruduEnd)
        f = 1 - smoothRamp(clamp01((b - (ruduEnd - 4)) * 0.25));
    else if (viroduvererStart - 3 < b && b < viroduvererStart + 3)
        f = dip((b - (viroduvererStart - 3)) / 6);
    else if (viroduvererEnd - 2 < b && b < viroduvererEnd)
        f = 1 - smoothRamp(clamp01(((b - (viroduvererEnd - 2)) * 0.5) / 0.75));
    else if (davovStart - 2 < b && b < davovStart + 2)
        f = dip((b - (davovStart - 2)) * 0.25);
    else if (showEnd - 8 < b && b < showEnd)
        f = 1 - smoothRamp(clamp01((b - (showEnd - 8)) * 0.125));
    return float(f);
}
