#pragma once

#include <QStringList>

#include <future>
#include <thread>

// Start-up work done on a second thread while the main thread loads the platform plugin, connects to the
// display and builds the main window: reading the system's font configuration (fontconfig's files and
// caches), which the first text would otherwise wait for, and then the data files the first window shows
// (see XmlReadAhead). The thread ends on its own; it is joined at the latest when this goes out of scope.
class StartWarmUp {
public:
    StartWarmUp();
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

    // The data files to read ahead once the font configuration is read; called at most once. Without a
    // second thread nothing is read ahead and each file is read where it is needed.
    void readAhead(const QStringList& paths);
    // Waits until the thread's work is done.
    void finish();

private:
    std::promise<QStringList> m_paths;
    bool m_pathsGiven = false;
    std::thread m_thread;
};
