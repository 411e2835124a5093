#include "app/StartWarmUp.h"

#ifdef SKYLATHE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

StartWarmUp::StartWarmUp() {
#ifdef SKYLATHE_FONTCONFIG
    // Loads the configuration once for the whole process; Qt's own call later finds it done. fontconfig
    // guards its default configuration itself, so a concurrent caller is safe, only slower.
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Without a second thread the font configuration is read where Qt first needs it.
    }
#endif
}

StartWarmUp::~StartWarmUp() {
    finish();
}

void StartWarmUp::finish() {
    if (m_thread.joinable())
        m_thread.join();
}
