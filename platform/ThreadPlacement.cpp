/*
 * Sets the processor affinity and nice value of the calling thread through Linux calls.
 */
#include "platform/ThreadPlacement.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void pinToFirstProcessor()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

void allowAllProcessors()
{
    const long processors = sysconf(_SC_NPROCESSORS_CONF);
    cpu_set_t set;
    CPU_ZERO(&set);
    // A cpu_set_t holds CPU_SETSIZE processors, so the loop also stops there.
    for (long cpu = 0; cpu < processors && cpu < CPU_SETSIZE; ++cpu)
        CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

void raisePriority()
{
    // Linux keeps a nice value per thread, so the thread's own id limits the change to it.
    const id_t thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, -10);
}
