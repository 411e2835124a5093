// The main window's handlers of mod generation and of the mine dialog.
#include "app/Forms.h"
#include "app/MainFormUnit.h"
#include "app/ProgramGeneration.h"
#include "data/Error.h"
#include "modgen/GasFormUnit.h"
#include "ui/ErrorBoundary.h"
#include "ui_MainFormUnit.h"

#include <QPushButton>

void TMainForm::CreateModBtnClick() {
    // A save that renewed the installed mod has written exactly what a second run would write.
    if (!SaveCurrentShip())
        CreateModificationOrReport(QStringLiteral("Die Modifikation wurde nicht erzeugt."));
}

void TMainForm::CreateModificationOrReport(const QString& done) {
    if (!CreateModification()) {
        throw SkylatheError(done + QStringLiteral(" Velmora läuft gerade; solange das Spiel läuft, schreibt "
                                                  "Skylathe keine Modifikation. Bitte das Spiel beenden und "
                                                  "dann „Modifikation erzeugen“ wählen."));
    }
}

void TMainForm::AddGasBuffToMinesBtnClick() {
    if (GasForm) {
        GasForm->RequireReadableMineList();
        GasForm->exec();
    }
}

void TMainForm::connectModgenHandlers() {
    connect(ui->CreateModBtn, &QPushButton::clicked, this,
            [this] { ErrorBoundary::run([this] { CreateModBtnClick(); }); });
    connect(ui->AddGasBuffToMinesBtn, &QPushButton::clicked, this,
            [this] { ErrorBoundary::run([this] { AddGasBuffToMinesBtnClick(); }); });
}
