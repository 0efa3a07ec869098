/* What this machine charges for memory taken anew, the way Tolvan takes a canvas (24 MB,
 * 2 MiB-aligned, huge pages, mapped at once). For each line on standard input it prints the
 * milliseconds of one take: "warm" takes and frees the block first, so it times a take right
 * after a free; any other line times a take as it comes (sent after the tray minute of
 * bench/change-vs-feh.sh).
 *
 *   fresh-memory-probe < lines
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

static const size_t kBytes = (size_t)24 << 20;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Milliseconds to take the block and write it once. */
static double take_and_write(void)
{
    const double start = now_ms();
    void *block = aligned_alloc((size_t)2 << 20, kBytes);
    if (!block)
        return -1;
    madvise(block, kBytes, MADV_HUGEPAGE);
    madvise(block, kBytes, MADV_POPULATE_WRITE);
    memset(block, 0x5a, kBytes);
    const double spent = now_ms() - start;
    free(block);
    return spent;
}

int main(void)
{
    setvbuf(stdout, NULL, _IOLBF, 0);
    char line[16];
    while (fgets(line, sizeof line, stdin)) {
        if (line[0] == 'w')
            take_and_write();
        printf("%.0f\n", take_and_write());
    }
    return 0;
}
