#pragma once

namespace tolvan {

// Some libraries the program loads (met during the start of the Qt application) return with
// the upper halves of the AVX registers still in use. The program's own code is built for
// plain x86-64, and until those halves are cleared every one of its SSE instructions waits
// on them: the passes over large tables ran two to three times slower. This clears them
// (VZEROUPPER) where the processor has AVX, and does nothing elsewhere. Call it before work
// that runs long; it is an ordinary call, so it disturbs no register the caller keeps.
void clearUpperVectorState();

} // namespace tolvan
