#include <fullscreen.vs.glsl>
