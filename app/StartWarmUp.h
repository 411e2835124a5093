#pragma once

#include <thread>

// Start-up work that needs neither the display nor the application object, done on a second thread while
// the main thread loads the platform plugin and connects to the display: reading the system's font
// configuration (fontconfig's files and caches), which the first text of the main window would otherwise
// wait for. Finished (joined) before the first window is built, and at the latest when it goes out of scope.
class StartWarmUp {
public:
    StartWarmUp();
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

    // Waits until the work is done.
    void finish();

private:
    std::thread m_thread;
};
