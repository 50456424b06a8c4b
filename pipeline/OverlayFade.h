// The overlay's fade factor: 1 most of the time, falling towards 0 in short beat windows
// around the scene changes and at the end of the show. A pure function of the beat, so
// seeking into a window gives the same factor as playing into it.
#pragma once

// The windows are open: at their ends the factor is 1. Before beat 16 the show fades in
// from black (0 at beat 0 and before); the changes into Viroduverer and into Davov dip
// through black; the others fade out, and Rudu in.
float overlayFade(float beat);
