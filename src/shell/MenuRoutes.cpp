/*
 * Holds the tables that tie menu names to forms, and the one routine that opens a route. Menus
 * look a name up with findRoute and pass the result to openRoute, which tests the switch, the user
 * type and the registration in that order before showing the form. The switches are stored as
 * functions, not values, so a changed setting counts at the next call although each table is built
 * once.
 */
#include "shell/MenuRoutes.h"

#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Log.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbForm.h"


namespace kesta {

namespace {

// The exact opposite of cancelMode: 1 or more lists the edit entry, less than 1 the cancellation.
// The newer edition thus lists one of the two, not both.
bool editMode() { return S().G_D_EDFM >= 1; }
bool cancelMode() { return S().G_D_EDFM < 1; }
// This setting is read through Val, so a text such as "0" counts as off.
bool clearShown() { return Val(S().G_D_FRM_CL_SHOW) > 0; }
bool configShown() { return S().G_D_CNFG_SHOW >= 1; }
bool backupShown() { return S().G_D_BCP_SHOW >= 1; }
// Level 7 is the lowest that passes. It serves as a listGate, which hides an entry but does not
// stop openRoute.
bool fullMenu() { return G().MENU_LEVEL > 6; }

QList<MenuRoute> buildUtilityRoutes(Edition edition)
{
    using namespace forms;
    const QStringList sadm{users::SADM};
    const QStringList suadm{users::SUADM};
    const QString& refuse = users::NOT_AUTHORISED;
    QList<MenuRoute> r;
    // The order of these calls is the order of the menu. Routes marked beforeTests must come
    // first, since the menu inserts the tests at the first unmarked route; a marked one added
    // later would appear below them.
    auto add = [&r](MenuRoute route) { r << std::move(route); };
    // Bill modification is listed as edit or as cancellation by the D_EDFM switch; only the
    // edit entry chosen by its access key opens the bill edit form.
    const bool older = edition == Edition::Sms;
    add({.name = "BILL EDIT/MODIFY", .listed = "  BILL EDIT/MODIFY", .form = FRMBILLed, .formByKey = FRMBILLE,
         .types = sadm, .refusal = refuse, .listGate = older ? nullptr : editMode, .beforeTests = true});
    if (!older)
        add({.name = "BILL CANCILLATION", .listed = "  BILL CANCILLATION", .form = FRMBILLed, .types = sadm,
             .refusal = refuse, .listGate = cancelMode, .beforeTests = true});
    add({.name = "DUES COLLECTION", .listed = "  DUES COLLECTION", .form = FRMDUECOL, .types = sadm,
         .refusal = refuse, .beforeTests = true});
    // The first listed character is the access key, here D. A blank there means the entry has no
    // key and is chosen with Enter.
    add({.name = "DOCTOR DETAILS", .listed = "D-DOCTOR DETAILS", .form = FRMDRE});
    add({.name = "PATHOLOGIST DETAILS", .listed = "P-PATHOLOGIST DETAILS", .form = FRMDR});
    add({.name = "SPECI MEN", .listed = " -SPECI MEN", .form = FRMSPD});
    add({.name = "GENDER ADD", .listed = " -GENDER ADD", .form = FRM_GNAD});
    add({.name = "TEST GROUP ADD", .listed = " -TEST GROUP ADD", .form = FRM_GPAD});
    // Without listTypes the entry is visible to other user types too, and without a refusal text
    // choosing it does nothing for them and says nothing.
    add({.name = "USER MASTER", .listed = "U-USER MASTER", .form = FRMADM, .types = sadm, .listGate = fullMenu});
    add({.name = "USER CHECK LIST", .listed = "3-USER CHECK LIST", .form = FRMRPL, .listGate = fullMenu});
    add({.name = "ADD TEST NAME", .listed = "A-ADD TEST NAME", .form = FRMTADD});
    add({.name = "SALE REGISTER", .listed = "2-SALE REGISTER", .form = FRMSLR, .types = sadm,
         .refusal = QStringLiteral(" YOU ARE NOT AUTHORISED")});
    add({.name = "PURCHASE", .listed = "  PURCHASE", .form = FRMPUR});
    add({.name = "PRODUCT MASTER", .listed = "  PRODUCT MASTER", .form = FRMRMA});
    // The type is restricted twice: listTypes hides the entry, while types still holds when a test
    // of the same name leads to this route.
    add({.name = "PRINTER SETUP", .listed = "6-PRINTER SETUP", .form = FRMPRINTER, .types = suadm,
         .refusal = refuse, .listTypes = suadm});
    // The data clearing and the configuration are worked over the menu, which stays open
    // behind them: closing either lands back on the menu.
    add({.name = "DATA CLEAR", .listed = "4-DATA CLEAR", .form = FRMCLEAN, .types = sadm, .refusal = refuse,
         .gate = clearShown, .keepsMenu = true});
    add({.name = "CONFIGURATION", .listed = "5-CONFIGURATION", .form = FRM_CONFO, .types = suadm,
         .refusal = refuse, .listTypes = suadm, .gate = configShown, .keepsMenu = true});
    // A gate works on both sides: with the switch off the entry is not listed, and the name opens
    // nothing either.
    add({.name = "BACKUP DATA", .listed = "6-BACKUP DATA", .form = FRMBCP, .types = suadm, .refusal = refuse,
         .listTypes = suadm, .gate = backupShown});
    add({.name = "RESTORE DATA", .listed = "7-RESTORE DATA", .form = FRMRCP, .types = suadm, .refusal = refuse,
         .listTypes = suadm, .gate = backupShown});
    // Reached only through tests of these names.
    add({.name = "HISTOPATH"});
    add({.name = "UTILITY", .form = FRMUT});
    add({.name = "EXIT", .form = FRMI});
    add({.name = "STOCK", .form = FRMSTOCK});
    add({.name = "FORMULATION", .form = FRMNM});
    add({.name = "DUES LIST", .form = FRMDULIST});
    add({.name = "COLLECTION CENTER", .form = frmuna});
    // These delete or cancel bills, so they need the supervisor type.
    add({.name = "BILL DELETE", .form = FRMBILLD, .types = sadm, .refusal = refuse});
    add({.name = "DELETE RECORDS", .form = FRMDELREC, .types = sadm, .refusal = refuse});
    add({.name = "CANCEL BILL", .form = rm, .types = sadm, .refusal = refuse});
    return r;
}

QList<MenuRoute> buildMainScreenRoutes()
{
    using namespace forms;
    return {
        {.name = "BILL", .form = FRMBILL},
        {.name = "DOCTOR DETAILS", .form = FRMDRE},
        {.name = "ADD TEST", .form = FRMTADD},
        {.name = "SEARCH", .form = FRMRPL, .keepsMenu = true},
        {.name = "BULK SMS", .form = FRMSMS, .types = {users::SADM}, .refusal = users::NOT_AUTHORISED},
        {.name = "UTILITY", .form = FRMUT, .types = {users::ADM, users::SADM, users::SUADM},
         .refusal = users::NOT_AUTHORISED},
    };
}

QList<MenuRoute> buildQuickMenuRoutes()
{
    using namespace forms;
    return {
        {.name = "UTILITY", .form = FRMUT, .keepsMenu = true},
        {.name = "HISTOPATH", .form = FRMHIST, .keepsMenu = true},
        {.name = "GENERAL", .form = FRMGN, .keepsMenu = true},
    };
}

}  // namespace

const QList<MenuRoute>& mainScreenRoutes()
{
    // Built at the first call and kept for the whole run, so the pointers findRoute returns into
    // it stay valid.
    static const QList<MenuRoute> routes = buildMainScreenRoutes();
    return routes;
}

const QList<MenuRoute>& quickMenuRoutes()
{
    static const QList<MenuRoute> routes = buildQuickMenuRoutes();
    return routes;
}

const QList<MenuRoute>& utilityRoutes(Edition edition)
{
    // The first call builds both tables, whichever edition is asked for; the argument just selects
    // one.
    static const QList<MenuRoute> newer = buildUtilityRoutes(Edition::Barcode);
    static const QList<MenuRoute> older = buildUtilityRoutes(Edition::Sms);
    return edition == Edition::Sms ? older : newer;
}

const MenuRoute* findRoute(const QList<MenuRoute>& routes, const QString& name)
{
    for (const MenuRoute& r : routes)
        if (r.name == name)
            return &r;
    return nullptr;
}

bool isListed(const MenuRoute& r, const QString& userType)
{
    // The types list is not consulted here: an ADM user sees DUES COLLECTION listed and is told
    // the refusal on choosing it.
    if (r.listed.isEmpty())
        return false;
    if (!r.listTypes.isEmpty() && !r.listTypes.contains(userType))
        return false;
    if (r.gate && !r.gate())
        return false;
    // A route without a listGate counts as listed, which is how the older edition shows bill
    // modification whatever the switch says.
    return !r.listGate || r.listGate();
}

QString openRoute(const MenuRoute& r, const QString& userType, bool byAccessKey,
                  const std::function<void()>& beforeOpen)
{
    // Comes before the type check, so a closed switch stays silent even for a user who would be
    // refused.
    if (r.gate && !r.gate())
        return {};
    // Types are matched by name, with no ranking among them: SUADM does not include SADM, so a
    // SUADM user is refused BILL DELETE.
    if (!r.types.isEmpty() && !r.types.contains(userType)) {
        if (!r.refusal.isEmpty())
            MsgBox(r.refusal);
        return {};
    }
    // Chosen by access key, BILL EDIT/MODIFY gives FRMBILLE, otherwise FRMBILLed. A route without
    // formByKey uses form both ways.
    const QString form = byAccessKey && !r.formByKey.isEmpty() ? r.formByKey : r.form;
    // A route with an empty form, such as HISTOPATH, ends here quietly; a named form that is not
    // registered leaves a warning in the log.
    if (form.isEmpty() || !Forms().isRegistered(form)) {
        if (!form.isEmpty())
            logWarning(QStringLiteral("menu: \"%1\" opens %2, which this program does not have").arg(r.name, form));
        return {};
    }
    // Runs after every check has passed, so a menu that closes itself here does not vanish when
    // the choice is refused.
    if (beforeOpen)
        beforeOpen();
    Forms().show(form);
    return form;
}

}  // namespace kesta
