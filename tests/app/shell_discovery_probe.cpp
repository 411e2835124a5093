// A second copy of the program's start: runs the discovery and prints what it showed. With the argument
// "hold" a start that goes through prints "läuft" and keeps running, its single-instance guard held, until
// its standard input closes.
#include "app/FindGameFolder.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

namespace {
struct PrintingUi : GameFolderUi {
    void showStartError(const QString& caption, const QString& text) override {
        std::printf("%s\n", qPrintable(caption + "|" + text));
    }
    QString browseForGameFolder(const QString&, const QString&) override { return {}; }
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PrintingUi ui;
    if (!FindGameFolder(ui)) {
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "hold") == 0) {
        std::printf("läuft\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }
    return 0;
}
