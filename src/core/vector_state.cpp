/*
 * The AVX check runs once, at the first call; other targets get an empty function.
 */
#include "core/vector_state.h"

namespace tolvan {

void clearUpperVectorState()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        __asm__ volatile("vzeroupper");
#endif
}

} // namespace tolvan
