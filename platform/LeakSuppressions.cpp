// Linked into the sanitizer build of the programs and test programs: what the leak checker
// needs so that it can stay on next to the GL driver and the setup dialog's toolkit and
// still report every leak of ours. Nothing here is built without the sanitizers.

// The GL driver's memory stays reachable from its own globals as long as it is mapped, but
// EGL unloads it when the display is terminated, before the leak check at exit: its blocks
// then look leaked, from stacks in a module that is gone, which no suppression can name.
// Libraries stay loaded to the end of the process instead, and the driver reports nothing.
extern "C" int dlclose(void*)
{
    return 0;
}

// The toolkit behind the setup dialog drops its font configuration, session bus connection
// and a few GLib blocks for good. The leak checker reads this list at exit, so nobody has
// to set LSAN_OPTIONS; it names libraries only, never code of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}
