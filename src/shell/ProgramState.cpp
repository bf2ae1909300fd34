/*
 * Empties the program-wide stores in one call, unloading the forms first so that their closing
 * code still finds the old globals and settings.
 */
#include "shell/ProgramState.h"

#include "common/Globals.h"
#include "common/HandOver.h"
#include "common/Log.h"
#include "data/Settings.h"
#include "labtests/FRMNT.h"
#include "masters/FRMWI_HandOver.h"
#include "platform/forms/VbForm.h"
#include "reports/ReportLoadState.h"

namespace kesta {

void resetProgramState()
{
    FormRegistry& forms = Forms();
    forms.unloadAll();
    for (const QString& name : forms.registeredForms())
        forms.remove(name);
    forms.setEdition(Edition::Barcode);
    // Assigning a fresh object resets every member, including members added later.
    G() = Globals{};
    S() = Settings{};
    resetHandOver();
    resetReportDeskGlobals();
    NOTE_LINES().fill(QString());
    PL().reset();
    clearRecentLog();
}

}  // namespace kesta
