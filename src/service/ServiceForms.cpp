#include "service/ServiceForms.h"

#include "common/FormNames.h"
#include "platform/forms/VbForm.h"
#include "service/FRMBCP.h"
#include "service/FRMPRINTER.h"
#include "service/FRMSADM.h"
#include "service/FRMSMS.h"

#include <QTimer>

namespace kesta {

void registerServiceForms()
{
    FormRegistry& r = Forms();
    r.add(forms::FRMSADM, [] { return new FRMSADM; });
    r.add(forms::FRMPRINTER, [] { return new FRMPRINTER; });
    r.add(forms::FRMBCP, [] { return new FRMBCP; });
    r.add(forms::FRMRCP, [] { return new FRMRCP; });
    r.add(forms::FRMSMS, [] { return new FRMSMS; });
}

void openServicePanelAfterLogin(QObject* login)
{
    if (!login)
        return;
    QObject::connect(login, &QObject::destroyed, [] {
        // After the handler that closed the login has shown the main screen.
        QTimer::singleShot(0, [] {
            if (!Forms().isLoaded(forms::FRMI))
                return;
            auto* panel = qobject_cast<FRMSADM*>(Forms().show(forms::FRMSADM));
            // Whoever may not use it has been told why; the empty panel would only be in the way.
            // The older panel stays open for its code to be typed into it.
            if (panel && !panel->isEnabled())
                Forms().unload(forms::FRMSADM);
        });
    });
}

}  // namespace kesta
