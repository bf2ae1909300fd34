#include "masters/FRMDRE.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Twips.h"
#include "platform/grid/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTime>

namespace kesta {

static MasterGridParams dreParams()
{
    MasterGridParams p;
    p.caption = QStringLiteral("DOCTOR DETAILS MODIFY");
    p.rows = 1000;
    p.cols = 4;
    p.headings = {QStringLiteral("SN"), QStringLiteral("DOCTOR NAME"), QStringLiteral("COMMISSION %")};
    p.colWidths = {500, 1000, 4000};
    p.fontPt = 12;
    p.f9 = MasterGridParams::F9::BlankFirstTwo;
    // The commission is a percentage; the bill takes it to the nearest whole one.
    p.numberColumns = {{3, NumberRule{3, 2, false}}};
    return p;
}

FRMDRE::FRMDRE() : MasterGridForm(Name, dreParams())
{
    setFormColour(this, QColor(128, 128, 255));
    setTwipsGeometry(MF3, 480, 1920, 7695, 4815);
    setTwipsGeometry(TEXT2, 6840, 360, 1455, 375);
    setTwipsGeometry(Command1, 1440, 6840, 1455, 375);
    setTwipsGeometry(Command2, 3000, 6840, 975, 375);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setBold(true);
    for (auto* l : {addLabel(QStringLiteral("PRESS F9 TO DELETE A LINE"), 960, 120, 4695, 375),
                    addLabel(QStringLiteral("PRESS F6 TO DELETE A WORD"), 960, 600, 4695, 375),
                    addLabel(QStringLiteral("PRESS F10 TO QUIT FROM WINDOW"), 840, 1080, 4815, 375)})
        l->setFont(bold);
    setTabOrder(MF3, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, TEXT2);
    MF3->setFocus();
}

int FRMDRE::fillGrid()
{
    // Unnamed rows first and equal names in the order they were entered, on either engine.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT rowid, SN, DR_NAME, CPER FROM DNMK ORDER BY DR_NAME IS NULL DESC, DR_NAME, rowid"));
    int r = 0;
    while (q.isActive() && q.next() && r + 1 < MF3->Rows()) {
        ++r;
        MF3->setRowData(r, q.value(0).toLongLong());
        MF3->setTextMatrix(r, 1, q.value(1).toString());
        MF3->setTextMatrix(r, 2, q.value(2).toString());
        MF3->setTextMatrix(r, 3, q.value(3).isNull() ? QString() : q.value(3).toString());
    }
    return r;
}

TableSync FRMDRE::syncSpec() const
{
    TableSync s;
    s.table = QStringLiteral("DNMK");
    s.columns = {QStringLiteral("DR_NAME"), QStringLiteral("SN"), QStringLiteral("USER_NAME"),
                 QStringLiteral("USER_PASS"), QStringLiteral("USER_TYPE"), QStringLiteral("S_TIME"),
                 QStringLiteral("CPER")};
    return s;
}

// Every row of one save carries the same time of day.
void FRMDRE::beginSave() { saveTime_ = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

std::optional<QVariantList> FRMDRE::rowValues(int row) const
{
    // The bill screens find a doctor by the name and show it after the title with one blank:
    // it is stored without blanks around it, and a name of blanks only is none.
    const QString name = Trim(cell(row, 2));
    if (name.isEmpty())
        return std::nullopt;
    return QVariantList{name, cell(row, 1), G().CUR_USER_NAME, QString(), G().CUR_USER_TYPE, saveTime_,
                        Val(MF3->TextMatrix(row, 3))};
}

}  // namespace kesta
