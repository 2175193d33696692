// Giving memory that the program freed back to the system, so that a large log's lines leave no trace once gone.
#pragma once

namespace platform {

// After many small blocks were freed at once: glibc keeps them for the
// process unless told otherwise; Windows' heap returns large blocks itself,
// so there this does nothing.
void returnFreedMemory();

// For a long run of like steps that each allocate and free the same large
// blocks (a PDF's pages): while it lasts, freed memory stays with the process
// instead of going back to the system at every step, to be touched afresh at
// the next one; it is given back every `stepsBetweenReturns` steps and at the end.
// Nothing on Windows, whose heap keeps such blocks by itself.
class FreedMemoryKept {
public:
    explicit FreedMemoryKept(int stepsBetweenReturns);
    ~FreedMemoryKept();
    FreedMemoryKept(const FreedMemoryKept &) = delete;
    FreedMemoryKept &operator=(const FreedMemoryKept &) = delete;

    void stepDone();

private:
    int m_stepsBetweenReturns;
    int m_steps = 0;
};

} // namespace platform
