#include "app/AfterFirstPaint.h"
#include "app/ApplicationIcon.h"
#include "app/Forms.h"
#include "app/InformationOptions.h"
#include "app/MainFormUnit.h"
#include "app/ProgramFolder.h"
#include "app/StartWarmUp.h"
#include "ui/ErrorBoundary.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kHelp =
    "Aufruf: Skylathe [--version | --help]\n"
    "\n"
    "Skylathe bearbeitet die sechzehn Luftschiffe des Spiels Velmora und schreibt daraus eine\n"
    "Modifikation in den Mod-Ordner des Spiels. Ohne Argument öffnet sich das Programmfenster.\n"
    "\n"
    "  --version   die Programmversion ausgeben\n"
    "  --help, -h  diese Hilfe ausgeben\n"
    "\n"
    "Die Befehle ohne Fenster bietet skylathe-cli (siehe skylathe-cli --help).\n";

const char* const kNoDisplay =
    "Skylathe kann sein Fenster nicht öffnen: Es ist keine grafische Oberfläche erreichbar.\n"
    "Starten Sie Skylathe in einer Desktop-Sitzung (DISPLAY oder WAYLAND_DISPLAY muss auf sie zeigen).\n"
    "Die Befehle ohne Fenster bietet skylathe-cli (siehe skylathe-cli --help).\n";

// While the application object is made, Qt's messages are held back: when it finds no display it ends the
// program with a fatal message of its own in English. That ends here with the German reason instead; without
// a fatal message the held ones are passed on unchanged.
class StartMessages {
public:
    StartMessages() { s_previous = qInstallMessageHandler(&StartMessages::hold); }
    ~StartMessages() { release(); }
    StartMessages(const StartMessages&) = delete;
    StartMessages& operator=(const StartMessages&) = delete;

    void release() {
        if (!s_holding)
            return;
        s_holding = false;
        qInstallMessageHandler(s_previous);
        for (const Held& message : std::as_const(held())) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
            s_previous(message.type, context, message.text);
        }
        held().clear();
    }

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static QList<Held>& held() {
        static QList<Held> list;
        return list;
    }
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            std::fputs(kNoDisplay, stderr);
            std::fflush(stderr);
            std::_Exit(1);
        }
        held().append({type, QByteArray(context.category ? context.category : ""), text});
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_holding = true;
};

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (AnswerInformationOption(argv[i], kHelp))
            return InformationAnswered();
    StartWarmUp warmUp;
    StartMessages startMessages;
    // Whatever escapes an event handler ends the user's action in the general error display.
    SkylatheApplication app(argc, argv);
    startMessages.release();
    warmUp.readAhead(TMainForm::FilesOfTheFirstPicture());
    QApplication::setApplicationName(QStringLiteral("Skylathe"));
    QGuiApplication::setDesktopFileName(ApplicationId());
    QApplication::setWindowIcon(ApplicationIcon());

    // Qt's own texts (buttons of the system message boxes, context menus) in German.
    QTranslator qtTranslation;
    if (qtTranslation.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);

    if (!CreateMainWindow())
        return 1;
    MainForm->show();
    new AfterFirstPaint(MainForm, [] { CreateDialogWindows(); });
    const int result = QApplication::exec();
    DestroyApplicationWindows();
    return result;
}
