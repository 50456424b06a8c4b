// Linked into the sanitizer build of the programs and test programs that load the GL driver
// or the setup dialog's toolkit: what the leak checker needs to see through those libraries
// and still report every leak of ours. Nothing here is built without the sanitizers.

// The driver's memory stays reachable from its own globals as long as it is mapped, but
// EGL unloads it when the display is terminated, before the leak check at exit: its
// blocks then look leaked and their stacks point into a module that is gone, which no
// suppression can name. Libraries stay loaded to the end of the process instead.
extern "C" int dlclose(void*)
{
    return 0;
}

// Libraries that keep allocations to the end on purpose, by name; the leak checker reads
// this list at exit, so nobody has to set LSAN_OPTIONS.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglapi.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}
