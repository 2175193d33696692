// Giving memory that the program freed back to the system, so that a large log's lines leave no trace once gone.
#pragma once

namespace platform {

// After many small blocks were freed at once: glibc keeps them for the
// process unless told otherwise; Windows' heap returns large blocks itself,
// so there this does nothing.
void returnFreedMemory();

} // namespace platform
