#include "app/StartWarmUp.h"

#include "data/Xml.h"

#ifdef SKYLATHE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

StartWarmUp::StartWarmUp() {
    try {
        m_thread = std::thread([paths = m_paths.get_future()]() mutable {
#ifdef SKYLATHE_FONTCONFIG
            // Loads the configuration once for the whole process; Qt's own call later finds it done.
            // fontconfig guards its default configuration itself, so a concurrent caller is safe, only
            // slower.
            FcInit();
#endif
            if (!paths.get().isEmpty()) {
                XmlReadAhead::ReadAnnounced();
            }
        });
    } catch (const std::system_error&) {
        // Without a second thread the font configuration is read where Qt first needs it.
    }
}

StartWarmUp::~StartWarmUp() {
    finish();
}

void StartWarmUp::readAhead(const QStringList& paths) {
    if (m_pathsGiven) {
        return;
    }
    m_pathsGiven = true;
    // Announced only where a thread will read them: a load of an announced file waits for that thread.
    if (m_thread.joinable()) {
        XmlReadAhead::Announce(paths);
    }
    m_paths.set_value(paths);
}

void StartWarmUp::finish() {
    if (!m_pathsGiven) {
        readAhead({});
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
