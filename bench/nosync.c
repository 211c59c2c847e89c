/* Loaded with LD_PRELOAD by the benchmarks to run a command "without syncs": every request to
   flush a file to the disk returns at once, so the same run shows what the syncs cost. */
#include <sys/types.h>

int fsync(int fd)
{
    (void)fd;
    return 0;
}

int fdatasync(int fd)
{
    (void)fd;
    return 0;
}

int syncfs(int fd)
{
    (void)fd;
    return 0;
}

void sync(void)
{
}
