#pragma once
// A bill screen on a small price list: five single tests in three groups, a two-line
// profile, three doctors and six titles, each with its sex. Tests drive the screen with keys.
#include "support/DeskTest.h"
#include "support/RecordingPrompter.h"

#include "billing/BillForms.h"
#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/HandOver.h"
#include "billing/FRMBILL.h"
#include "billing/FRMBILLD.h"
#include "billing/FRMDUECOL.h"
#include "common/Globals.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/Settings.h"
#include "platform/forms/VbForm.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace kesta::test {

class ProbeForm : public VbForm {
public:
    explicit ProbeForm(const QString& n) : VbForm(n, Kind::TopLevel) {}
};

class BillFormTest : public DeskTest {
protected:
    // Presses SAVE with a recorder in place of the script; the messages shown.
    QStringList saveRecorded(FRMBILL* f)
    {
        RecordingPrompter recorded;
        Prompter::install(&recorded);
        f->Command3->click();
        Prompter::install(&prompts);
        return recorded.shown;
    }
    void SetUp() override
    {
        DeskTest::SetUp();
        registerBillForms();
        for (const char* n : {"FRMI", "FRMUT", "frmuna"}) {
            const QString name = QString::fromLatin1(n);
            Forms().add(name, [name] { return new ProbeForm(name); });
        }
        S().G_D_DATA_FL = home.filePath(QStringLiteral("ZORIVA.db"));
        S().G_D_COMP_NAME = QStringLiteral("ZEN LAB");
        G().LOGIN_USER_NAME = G().CUR_USER_NAME = QStringLiteral("DESK");
        G().LOGIN_USER_TYPE = G().CUR_USER_TYPE = QStringLiteral("SADM");
        seed();
    }
    void TearDown() override
    {
        for (ReportPreview* p : previews())
            p->close();
        flushDeletes();
        DeskTest::TearDown();
    }
    // The print previews open now.
    static QList<ReportPreview*> previews()
    {
        QList<ReportPreview*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible())
                out << p;
        return out;
    }

    // The sample bill as it stands: bill 57, reference 17 of 05/03/2024, gross 300, discount
    // 10, charge 50, net 340, paid 150.5 at billing: 189.50 due.
    void saveSampleBill()
    {
        const billing::SaveResult r = billing::saveBill(programDb(), sampleDraft(), billing::SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    // The dues screen, shown and active.
    FRMDUECOL* openDues()
    {
        auto* f = qobject_cast<FRMDUECOL*>(Forms().show(FRMDUECOL::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    // The delete screen, shown and active.
    FRMBILLD* openDelete()
    {
        auto* f = qobject_cast<FRMBILLD*>(Forms().show(forms::FRMBILLD));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    // The sample bill as bill 1 (reference 17, RAVI) and bill 2 (reference 18, SITA).
    void saveSampleBillsOneAndTwo()
    {
        saveSampleBill(1, QStringLiteral("17"), QStringLiteral("05/03/2024"), QStringLiteral("RAVI"));
        saveSampleBill(2, QStringLiteral("18"), QStringLiteral("05/03/2024"), QStringLiteral("SITA"));
    }
    // The sample bill saved under this number, reference, day (dd/mm/yyyy) and name; gives
    // the day as stored, for the rows a test hangs on the bill.
    QString saveSampleBill(qint64 billNo, const QString& ref, const QString& date, const QString& name)
    {
        billing::BillDraft d = sampleDraft();
        d.billNo = QString::number(billNo);
        d.ref = ref;
        d.billDate = date;
        d.name = name;
        const billing::SaveResult r = billing::saveBill(programDb(), d, billing::SaveOptions{});
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.billNo, billNo);
        return isoDate(*readBillDate(date));
    }
    // name, code, GENERAL, CGS, LAB, TS_CODE, group, group code, short description, place
    void price(const QString& name, const QString& code, double general, double cgs, double lab, const QString& tsCode,
               const QString& group, const QString& groupCode, const QString& shortDes, const QString& place = {})
    {
        sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, T_CODE, TEST_CODE, PRICE, TS_TYPE, TS_CODE, GS_CODE, DLINE, "
                           "TEST_HEADING, TEST_GROUP, TEST_GROUP_CODE, DSHORT_DES, PRICE_CGS, PRICE_LAB, TEST_PLACE) "
                           "VALUES (?, ?, ?, ?, 'Single', ?, 'G', 0, ?, ?, ?, ?, ?, ?, ?)"),
            {name, tsCode.toInt(), code, general, tsCode, group, group, groupCode, shortDes, cgs, lab,
             place.isEmpty() ? QVariant() : QVariant(place)});
    }
    void seed()
    {
        price("ALKALINE PHOSPHATASE", "101", 150, 120, 100, "1", "BIOCHEMISTRY", "2", "ALP");
        price("BLOOD SUGAR", "102", 60, 50, 40, "2", "BIOCHEMISTRY", "2", "BS");
        price("PHOSPHORUS", "103", 200, 180, 150, "3", "BIOCHEMISTRY", "2", "PHOS");
        price("HAEMOGLOBIN", "201", 62.5, 55, 50, "4", "HAEMATOLOGY", "3", "HB");
        price("TSH", "301", 400, 350, 300, "5", "HORMONES", "4", "TSH", "OUTSIDE");
        // The profile's priced lines carry the profile's code.
        price("CHOLESTEROL", "", 100, 90, 80, "10", "BIOCHEMISTRY", "2", "CHOL");
        price("TRIGLYCERIDES", "", 120, 110, 100, "10", "BIOCHEMISTRY", "2", "TG");
        int code = 0;
        for (const char* t : {"ALKALINE PHOSPHATASE", "BLOOD SUGAR", "PHOSPHORUS", "HAEMOGLOBIN", "TSH"})
            sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, TS_TYPE) VALUES (?, ?, 'Single')"),
                {QString::fromLatin1(t), ++code});
        sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, TS_TYPE) VALUES ('LIPID PROFILE', 10, 'Multi')"));
        for (const char* g : {"HORMONES", "BIOCHEMISTRY", "HAEMATOLOGY"})
            sql(QStringLiteral("INSERT INTO TMGP (TEST_GROUP) VALUES (?)"), {QString::fromLatin1(g)});
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('RAMAN', 'Dr.', 12.5), "
                           "('ANIL KUMAR', 'Dr.', 13.5), ('SEEMA', NULL, NULL)"));
        // Six titles, each with a sex, in place of the ones a new database is given (which
        // leave Baby and Dr. without one), unless the fixture keeps those.
        if (keepsNewFolderTitles())
            return;
        sql(QStringLiteral("DELETE FROM GN_MAST"));
        sql(QStringLiteral("INSERT INTO GN_MAST (GN_CODE, GN_NAME, GN_SL) VALUES ('F', 'Mrs.', 2), ('M', 'Mr.', 1), "
                           "('F', 'Miss', 3), ('M', 'Master', 4), ('F', 'Baby', 5), ('M', 'Dr.', 6)"));
    }
    virtual bool keepsNewFolderTitles() const { return false; }

    // On a database server the new bill's numbers are drawn by the save whatever the numbering
    // setting: what a test shows of numbers offered when the screen opens holds on a single PC.
    static bool numbersDrawnAtSaveOnServer()
    {
        return db::engineOf(db::connectionForRole(DbRole::Data)) == db::Engine::Postgres;
    }
    FRMBILL* open()
    {
        auto* f = qobject_cast<FRMBILL*>(Forms().show(FRMBILL::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    // The line a refusal by the save ends with: the bill not saved, by the number and patient
    // the screen shows ("BILL NO 57 OF RAVI IS NOT SAVED").
    static QString notSaved(const BillScreen* f)
    {
        const QString no = f->txtkot->text().trimmed();
        const QString name = f->txtname->text().trimmed();
        const QString bill = !f->txtkot->isHidden() && !no.isEmpty() && no != QLatin1String("0")
                                 ? (name.isEmpty() ? QStringLiteral("BILL NO %1").arg(no)
                                                   : QStringLiteral("BILL NO %1 OF %2").arg(no, name))
                                 : (name.isEmpty() ? QStringLiteral("THE BILL ON THE SCREEN")
                                                   : QStringLiteral("THE BILL OF %1").arg(name));
        // A stored bill stays as it was: the changes to it are not saved.
        if (f->inherits("kesta::StoredBillScreen"))
            return QStringLiteral("THE CHANGES TO ") + bill + QStringLiteral(" ARE NOT SAVED");
        return bill + QStringLiteral(" IS NOT SAVED");
    }
    // A refusal by the save: the refusal, then the bill not saved.
    static QString refusedBySave(const QString& refusal, const BillScreen* f)
    {
        return refusal + QLatin1Char('\n') + notSaved(f);
    }
    // Columns 1 to 4 and the commission of a grid line, joined by "|".
    static QString lineOf(BillScreen* f, int row)
    {
        QStringList c;
        for (int col : {1, 2, 3, 4, 9})
            c << f->MF2->TextMatrix(row, col);
        return c.join(QLatin1Char('|'));
    }
    static QStringList entries(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    QStringList column(const QString& sqlText, const QVariantList& values = {})
    {
        QStringList out;
        QSqlQuery q = db::exec(programDb(), sqlText, values);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Every row the query returns, its columns joined by the separator. A value is given as the
    // embedded file gives it as text, on either engine: a stored real number with its decimal
    // (500.0, 12.5), so that a test still sees which columns hold numbers and which texts.
    QStringList rows(const QString& sqlText, QChar separator = QLatin1Char('|'))
    {
        QStringList out;
        QSqlQuery q = db::exec(programDb(), sqlText);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                if (v.typeId() == QMetaType::Double)
                    cells << (v.toDouble() == std::floor(v.toDouble()) ? QString::number(v.toDouble(), 'f', 1)
                                                                       : QString::number(v.toDouble(), 'g', 15));
                else
                    cells << v.toString();
            }
            out << cells.join(separator);
        }
        return out;
    }
    // Two tests on a GENERAL bill with doctor RAMAN (commission 12), typed by keys: ALP 150
    // and TSH 400.
    static void twoTests(FRMBILL* f)
    {
        f->TXTSAMP->setFocus();
        typeKeys(QStringLiteral("g"));
        pressKey(Qt::Key_Return);
        f->TXTINV->setFocus();
        typeKeys(QStringLiteral("raman"));
        pressKey(Qt::Key_Return);
        for (const char* name : {"alk", "tsh"}) {
            typeKeys(QString::fromLatin1(name));
            pressKey(Qt::Key_Return);
        }
    }
    // The bill's patient type and a doctor, ready for tests: the grid has the focus.
    void readyForTests(FRMBILL* f, const QString& type = QStringLiteral("GENERAL"))
    {
        f->TXTSAMP->setFocus();
        typeKeys(type.left(1));
        pressKey(Qt::Key_Return);
        f->TXTINV->setFocus();
        pressKey(Qt::Key_Return);  // " SELF"
        pressKey(Qt::Key_Return);  // on to the grid
        ASSERT_EQ(focus(), f->MF2);
    }
};

}  // namespace kesta::test
