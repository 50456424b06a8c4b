#include "render/FramePacer.h"

#include "render/GL.h"

namespace {

// Waits in slices so a driver that clamps long timeouts still ends up blocking.
constexpr GLuint64 waitSliceNanoseconds = 100'000'000;

} // namespace

void FramePacer::frameEnded()
{
    pending.push_back(gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    while (pending.size() > limit) {
        GLsync oldest = pending.front();
        pending.pop_front();
        // The flush bit is what gets the queued work started where the swap did not.
        GLenum status = gl.ClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, waitSliceNanoseconds);
        while (status == GL_TIMEOUT_EXPIRED)
            status = gl.ClientWaitSync(oldest, 0, waitSliceNanoseconds);
        gl.DeleteSync(oldest);
    }
}

void FramePacer::release()
{
    for (GLsync fence : pending)
        gl.DeleteSync(fence);
    pending.clear();
}
