/*
 * Drives the report form through focus, typed keys and button clicks, each helper building on the
 * one before; a form that did not open is never driven further.
 */
#include "support/ReportDesk.h"

#include "support/DeskTest.h"

#include "reports/FRMRP.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace kesta::test {

FRMRP* openReportDesk()
{
    auto* f = qobject_cast<FRMRP*>(Forms().show(FRMRP::Name));
    EXPECT_NE(f, nullptr);
    if (f)
        showActive(f);
    return f;
}

void findBillByReference(FRMRP* f, const QString& ref)
{
    pressEnter(f->TXTRDT);
    f->Command5->click();
    // typeKeys is given no box, so the button must already have moved the focus here.
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
    f->TXTREF->selectAll();
    typeKeys(ref);
    pressEnter(f->TXTREF);
}

void loadBillByKeys(FRMRP* f, const QString& day, const QString& ref)
{
    f->TXTRDT->setFocus();
    f->TXTRDT->setText(day);
    findBillByReference(f, ref);
}

FRMRP* openReportDeskOnBill(const QString& day, const QString& ref)
{
    FRMRP* f = openReportDesk();
    if (f)
        loadBillByKeys(f, day, ref);
    return f;
}

}  // namespace kesta::test
