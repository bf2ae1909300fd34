#include "masters/FRMTADD.h"

#include "masters/PriceList.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

static MasterGridParams taddParams()
{
    MasterGridParams p;
    p.caption = QStringLiteral("TEST ADD");
    p.rows = 500;
    p.cols = 7;
    // The code column and the spare column 6 have no heading of their own on the form;
    // the code column is named here so the user can tell it from the row number.
    p.headings = {QStringLiteral("CODE"), QStringLiteral("TEST NAME"), QStringLiteral("ACCESS KEY"),
                  QStringLiteral("DEFAULT VALUE"), QStringLiteral("PRINT VALUE")};
    p.colWidths = {500, 700, 2000, 1000, 3000, 3000};
    p.fontPt = 9.75;
    p.markerCol = 2;
    p.marker = gridlines::kEndWord;
    p.markerRule = gridlines::kBillEnd;
    p.fieldCols = 5;
    p.f9 = MasterGridParams::F9::DeleteLine;
    p.f4InsertsLine = true;
    // The hint on the form says F5; both keys insert so that the hint is true.
    p.f5InsertsLine = true;
    p.saveCaption = QStringLiteral("SAVE ");
    p.staysOpenAtMarker = true;
    // What is typed first here is mostly a new test: typed into the first row it would run on
    // into the test there (on a new folder a row the utility menu needs, DUES LIST), and a
    // save would store the two as one name.
    p.opensOnNewLine = true;
    return p;
}

FRMTADD::FRMTADD() : MasterGridForm(Name, taddParams())
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);
    MF3->verticalHeader()->setMinimumSectionSize(tw(315));
    MF3->verticalHeader()->setDefaultSectionSize(tw(315));
    setTwipsGeometry(MF3, 240, 840, 11295, 7815);
    setTwipsGeometry(TEXT2, 11640, 840, 1095, 375);
    setTwipsGeometry(Command1, 840, 9000, 1095, 495);
    setTwipsGeometry(Command2, 2160, 9000, 975, 495);

    if (edition() == Edition::Barcode) {
        Command3 = new QPushButton(QStringLiteral("PRICE LIST"), this);
        Command3->setObjectName(QStringLiteral("Command3"));
        setBackColor(Command3, QColor(255, 192, 128));
        Command3->setAutoDefault(false);
        setTwipsGeometry(Command3, 3480, 9000, 1815, 495);
        TEXTA = new QLineEdit(this);
        TEXTA->setObjectName(QStringLiteral("TEXTA"));
        setTwipsGeometry(TEXTA, 11640, 1320, 1095, 375);
        VbEvents::on(Command3).Click = [this] { Command3_Click(); };
        TEXTA->hide();
    }

    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    QPalette red;
    red.setColor(QPalette::WindowText, Qt::red);
    for (auto* l : {addLabel(QStringLiteral("PRESS F9 TO DELETE A LINE"), 0, 360, 2775, 255),
                    addLabel(QStringLiteral("PRESS F5 to INSERT A LINE"), 2880, 360, 3015, 255),
                    addLabel(QStringLiteral("PRESS F10 TO SAVE"), 6000, 360, 2775, 255)}) {
        l->setFont(bold);
        l->setPalette(red);
    }

    setTabOrder(MF3, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, TEXT2);
    if (Command3) {
        setTabOrder(TEXT2, Command3);
        setTabOrder(Command3, TEXTA);
    }
    MF3->setFocus();
}

int FRMTADD::fillGrid()
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT rowid, T_CODE, TEST_NAME, AKEY, DV, PV FROM TNMK ORDER BY T_CODE IS NULL DESC, T_CODE, rowid"));
    // The last grid row is kept for the marker; tests beyond stay in the table untouched.
    const int capacity = MF3->Rows() - 2;
    int r = 0;
    while (q.isActive() && q.next() && r < capacity) {
        ++r;
        MF3->setRowData(r, q.value(0).toLongLong());
        for (int c = 1; c <= 3; ++c)
            MF3->setTextMatrix(r, c, q.value(c).isNull() ? QString() : q.value(c).toString());
        for (int c = 4; c <= 5; ++c)
            MF3->setTextMatrix(r, c, q.value(c).isNull() ? QStringLiteral(" ") : q.value(c).toString());
    }
    return r;
}

TableSync FRMTADD::syncSpec() const
{
    TableSync s;
    s.table = QStringLiteral("TNMK");
    s.columns = {QStringLiteral("TEST_NAME"),  QStringLiteral("T_CODE"),     QStringLiteral("AKEY"),
                 QStringLiteral("DV"),         QStringLiteral("PV"),         QStringLiteral("ENTRY_USER"),
                 QStringLiteral("ENTRY_PASS"), QStringLiteral("ENTRY_UTYPE")};
    // What the test master defines for a test: a test this grid adds starts with these.
    s.insertOnlyColumns = {QStringLiteral("TS_TYPE"),    QStringLiteral("T_PRICE"),      QStringLiteral("ENTRY_TIME"),
                           QStringLiteral("TEST_GROUP"), QStringLiteral("T_GROUP_CODE"), QStringLiteral("RPT_TYPE")};
    s.insertOnlyValues = {QStringLiteral(" "), 0, QString(), QStringLiteral(" "), 0, QStringLiteral(" ")};
    // Only the newer edition's test table has a report name.
    if (edition() == Edition::Barcode) {
        s.insertOnlyColumns << QStringLiteral("RPT_NM");
        s.insertOnlyValues << QStringLiteral(" ");
    }
    return s;
}

std::optional<QVariantList> FRMTADD::rowValues(int row) const
{
    const QString name = cell(row, 2);
    if (name == QLatin1String(" "))
        return std::nullopt;
    // The code column holds whole numbers: the typed text's leading number, rounded as the
    // column's own conversion does.
    const double code = roundHalfEven(Val(MF3->TextMatrix(row, 1)));
    return QVariantList{name, code, cell(row, 3), cell(row, 4), cell(row, 5), G().CUR_USER_NAME, QString(),
                        G().CUR_USER_TYPE};
}

void FRMTADD::Command3_Click()
{
    if (!Command3)
        return;
    // The grid and its unsaved edits stay as they are; the connection stays open until the
    // form's next connect or its unload.
    db_.reconnect();
    TEXTA->setText(QStringLiteral("BNMK"));
    exportPriceList(db_.database());
}

}  // namespace kesta
