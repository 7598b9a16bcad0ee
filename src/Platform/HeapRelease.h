#pragma once

namespace sorvek::HeapRelease {

// Lets large blocks go back to the system once freed. glibc's default raises the size from which
// a block gets a mapping of its own, and the free space a heap may keep, each time such a block
// is freed (up to 32 and 64 MiB): after the first decoded picture, later pictures, PDF pages and
// video frames come from the heaps of the loader and media threads that made them, and each of
// those heaps keeps them once freed, long after their preview closed. Fixed at glibc's starting
// values, a large block is unmapped when freed and free space at a heap's end is given back.
// Call first in main, before any thread starts.
void configure();

// Gives the free pages inside every heap back to the system, not only those at a heap's end.
// Freed blocks of many threads' heaps (loader threads, the media framework's threads) leave
// free pages between blocks still in use, which no threshold returns. It takes a moment: call
// it off the main thread.
void giveBack();

} // namespace sorvek::HeapRelease
