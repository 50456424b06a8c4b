#include "pipeline/Overlay.h"

bool Overlay::init()
{
    return true;
}

void Overlay::release() {}

void Overlay::update(float) {}

void Overlay::render(RenderContext&, float) {}
