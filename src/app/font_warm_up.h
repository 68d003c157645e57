#pragma once
// Reading the system's font configuration is the largest single part of a start, and the first text the
// lesson window lays out waits for it. A FontWarmUp reads it on a thread of its own while the lesson loads
// and the application is set up, so that both happen at once on a machine with more than one core; Qt then
// finds the configuration read. Nothing else changes: it is the same configuration Qt would read itself.
#include <thread>

namespace app {

class FontWarmUp {
public:
    FontWarmUp();  // starts reading
    ~FontWarmUp(); // waits until it is read
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;
    void wait();

private:
    std::thread m_reader;
};

} // namespace app
