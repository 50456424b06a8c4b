// Thread placement of the main loop: the calling thread on the first processor, with a
// raised (never real-time) priority. Failures are ignored: placement only steadies timing.
#pragma once

void pinToFirstProcessor();
// Undoes an inherited pin for a worker thread (audio mixing, decoding) so it never has to
// share the spinning main thread's processor.
void allowAllProcessors();
// A real-time class would let the spinning loop starve the audio thread and the display
// server on a small machine, so this only lowers the nice value where allowed.
void raisePriority();
