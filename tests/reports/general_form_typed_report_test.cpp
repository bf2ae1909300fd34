// The general report form keeps a report being written: every way out of it (QUIT however it is
// reached, Esc in Ref No., Q on SAVE, Esc in the date box or the day's list) and NEXT ask first
// over a report typed since its load or save, once, with No as the default; No keeps the report,
// its bill and the form. A reference number typed on the day's list goes to Ref No., so Enter
// loads the bill typed and not the one highlighted.
#include "load_fixture.h"

#include "common/FormNames.h"
#include "reports/general/FRMGN.h"

#include <QApplication>
#include <QPushButton>

#include <functional>

namespace kesta::test {
namespace {

const QString kQuit = QStringLiteral("DO WANT TO QUIT ");

class GeneralTypedReport : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        standIns({QStringLiteral("FRMI"), QStringLiteral("FRMUT")}, VbForm::Kind::MdiChild);
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'G', 'GENERAL', "
                           "'GENERAL EXAMINATION', 'GENERAL', 'Descriptive')"));
        addTemplate({.test = "GENERAL", .tCode = 1, .description = "Received", .value = " ", .style = " "});
        addTemplate({.test = "GENERAL", .tCode = 2, .description = "Colour", .value = "Pale yellow", .style = " "});
        addTemplate({.test = "GENERAL", .tCode = 3, .description = "END", .style = " "});
        // Another patient's bill heads the day's list.
        addSale({.billNo = 10, .date = {2024, 3, 5}, .ref = "6", .item = "GENERAL", .tCode = "7",
                 .name = "SITA DEVI", .sex = "Yrs./F"});
        addSale({.billNo = 11, .date = {2024, 3, 5}, .ref = "5", .item = "GENERAL", .tCode = "7",
                 .name = "RAVI KUMAR", .title = "Mr. ", .sex = "Yrs./M", .doctor = "DR. MEHTA"});
        addSale({.billNo = 13, .date = {2024, 3, 5}, .ref = "12", .item = "GENERAL", .tCode = "7",
                 .name = "GOPAL DAS", .title = "Mr. ", .sex = "Yrs./M"});
        setSetting(QStringLiteral("D_REF_DT"), 1);
        setSetting(QStringLiteral("D_DUE_RPT"), 1);
        G().CUR_TEST_NAME = QStringLiteral("GENERAL");
        RP().SEL_REF_NO.clear();
    }
    void TearDown() override
    {
        Forms().unload(forms::FRMGN);
        flushDeletes();
        ReportLoadFixture::TearDown();
    }
    FRMGN* open()
    {
        auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    FRMGN* openOnRavi()
    {
        FRMGN* f = open();
        if (!f)
            return nullptr;
        EXPECT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
        EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
        return f;
    }
    // Typed into the colour line through the cell editor.
    static void typeColour(FRMGN* f)
    {
        f->MF3->setFocus();
        f->MF3->setCell(2, 2);
        typeKeys(QStringLiteral(", cloudy"));
        pressKey(Qt::Key_Return);
    }
};

// Every way out over a report typed since its load or save asks once, No the default; No keeps
// the report with its bill and the form open. Standing on QUIT after No, Enter or Space asks
// again. Yes leaves for the main screen, or for NEXT clears the patient. Nothing typed since the
// load or the save: the way out asks nothing, except Esc in the date box and the day's list,
// whose quit question stays, No its default as well.
TEST_F(GeneralTypedReport, EveryWayOutAsksOverATypedReportAndNoKeepsIt)
{
    enum class Then { Leaves, NextPatient };
    const struct {
        const char* how;
        std::function<void(FRMGN*)> press;
        Then then;
        bool asksOverNothingTyped;
    } ways[] = {
        {"QUIT clicked", [](FRMGN* f) { QTest::mouseClick(f->Command4, Qt::LeftButton); }, Then::Leaves, false},
        {"Tab from CHANGE",
         [](FRMGN* f) {
             f->Command5->setFocus();
             pressKey(Qt::Key_Tab);
         },
         Then::Leaves, false},
        {"Shift+Tab from the report lines",
         [](FRMGN* f) {
             f->MF3->setFocus();
             pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         Then::Leaves, false},
        {"Alt+Q",
         [](FRMGN* f) {
             f->MF3->setFocus();
             pressKey(Qt::Key_Q, Qt::AltModifier);
             QTest::qWait(250);
         },
         Then::Leaves, false},
        {"Esc in Ref No.",
         [](FRMGN* f) {
             f->TXTREF->setFocus();
             pressKey(Qt::Key_Escape);
         },
         Then::Leaves, false},
        {"Q on SAVE",
         [](FRMGN* f) {
             f->Command2->setFocus();
             typeKeys(QStringLiteral("Q"));
         },
         Then::Leaves, false},
        {"q on SAVE",
         [](FRMGN* f) {
             f->Command2->setFocus();
             typeKeys(QStringLiteral("q"));
         },
         Then::Leaves, false},
        {"Esc in the date box",
         [](FRMGN* f) {
             f->TXTRDT->setFocus();
             pressKey(Qt::Key_Escape);
         },
         Then::Leaves, true},
        {"Esc in the day's list",
         [](FRMGN* f) {
             f->TXTRDT->setFocus();
             pressKey(Qt::Key_Return);
             ASSERT_EQ(QApplication::focusWidget(), f->MF2);
             pressKey(Qt::Key_Escape);
         },
         Then::Leaves, true},
        {"NEXT clicked", [](FRMGN* f) { QTest::mouseClick(f->Command3, Qt::LeftButton); }, Then::NextPatient, false},
        {"Enter on NEXT",
         [](FRMGN* f) {
             f->Command3->setFocus();
             pressKey(Qt::Key_Return);
         },
         Then::NextPatient, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        FRMGN* f = openOnRavi();
        ASSERT_NE(f, nullptr);
        typeColour(f);
        const QString typed = f->MF3->TextMatrix(2, 2);
        ASSERT_NE(typed, QStringLiteral("Pale yellow"));
        auto keptWithItsBill = [&] {
            flushDeletes();
            if (!Forms().isLoaded(forms::FRMGN)) {
                ADD_FAILURE() << "the form closed over the typed report";
                return false;
            }
            EXPECT_EQ(f->MF3->TextMatrix(2, 2), typed);
            EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
            EXPECT_EQ(f->TXTREF->text(), QStringLiteral("5"));
            EXPECT_EQ(f->loadedBill(), 11);
            return true;
        };

        prompts.shown.clear();
        prompts.askedDefaultNo.clear();
        prompts.answer(kQuit, false);
        way.press(f);
        prompts.verifyDone();
        EXPECT_EQ(prompts.shown, QStringList{kQuit});
        EXPECT_EQ(prompts.askedDefaultNo, QStringList{kQuit});
        if (!keptWithItsBill())
            continue;
        if (QApplication::focusWidget() == f->Command4) {
            bool kept = true;
            for (const Qt::Key stray : {Qt::Key_Return, Qt::Key_Space}) {
                prompts.answer(kQuit, false);
                pressKey(stray);
                prompts.verifyDone();
                kept = kept && keptWithItsBill();
            }
            if (!kept)
                continue;
        }

        prompts.answer(kQuit, true);
        way.press(f);
        prompts.verifyDone();
        flushDeletes();
        if (way.then == Then::Leaves) {
            EXPECT_FALSE(Forms().isLoaded(forms::FRMGN));
            EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
        } else {
            ASSERT_TRUE(Forms().isLoaded(forms::FRMGN));
            // The next patient starts on the test's template.
            EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("Pale yellow"));
            EXPECT_EQ(f->txtname->text(), QString());
            EXPECT_EQ(f->TXTREF->text(), QString());
            EXPECT_EQ(f->loadedBill(), 0);
            EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
        }

        // Nothing typed since the load, or since the save.
        for (const bool typedAndSaved : {false, true}) {
            SCOPED_TRACE(typedAndSaved ? "saved" : "as loaded");
            f = openOnRavi();
            ASSERT_NE(f, nullptr);
            if (typedAndSaved) {
                typeColour(f);
                ASSERT_TRUE(f->savep());
            }
            prompts.shown.clear();
            prompts.askedDefaultNo.clear();
            if (way.asksOverNothingTyped) {
                prompts.answer(kQuit, false);
                way.press(f);
                prompts.verifyDone();
                flushDeletes();
                ASSERT_TRUE(Forms().isLoaded(forms::FRMGN));
                prompts.answer(kQuit, true);
            }
            way.press(f);
            prompts.verifyDone();
            flushDeletes();
            const QStringList asked = way.asksOverNothingTyped ? QStringList{kQuit, kQuit} : QStringList{};
            EXPECT_EQ(prompts.shown, asked);
            EXPECT_EQ(prompts.askedDefaultNo, asked);
            if (way.then == Then::Leaves) {
                EXPECT_FALSE(Forms().isLoaded(forms::FRMGN));
            } else {
                ASSERT_TRUE(Forms().isLoaded(forms::FRMGN));
                EXPECT_EQ(f->txtname->text(), QString());
                EXPECT_EQ(f->loadedBill(), 0);
            }
        }
        Forms().unload(forms::FRMGN);
        flushDeletes();
    }
}

// Out of the date box the day's list has the focus; a reference number typed there is the bill
// wanted: its first digit replaces what Ref No. held, the rest follows there, and Enter loads
// that bill, not the one highlighted in the list.
TEST_F(GeneralTypedReport, AReferenceTypedOnTheDaysListLoadsThatBill)
{
    const struct {
        const char* how;
        QString handedOver;  // Ref No. as the form opened
        std::function<void(FRMGN*)> leave;
        QString typed;
        QString name;
        qint64 billNo;
    } cases[] = {
        {"Tab", QString(), [](FRMGN*) { pressKey(Qt::Key_Tab); }, "5", "RAVI KUMAR", 11},
        {"Enter over a reference handed over", QStringLiteral("6"), [](FRMGN*) { pressKey(Qt::Key_Return); }, "5",
         "RAVI KUMAR", 11},
        {"Up", QString(), [](FRMGN*) { pressKey(Qt::Key_Up); }, "12", "GOPAL DAS", 13},
        {"Down", QString(), [](FRMGN*) { pressKey(Qt::Key_Down); }, "5", "RAVI KUMAR", 11},
        {"click", QString(), [](FRMGN* f) { f->txtmr->setFocus(Qt::MouseFocusReason); }, "12", "GOPAL DAS", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        RP().SEL_REF_NO = c.handedOver;
        FRMGN* f = open();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
        pressKey(Qt::Key_Home);
        typeKeys(QStringLiteral("05032024"));
        c.leave(f);
        ASSERT_EQ(QApplication::focusWidget(), f->MF2);
        ASSERT_EQ(f->MF2->TextMatrix(f->MF2->Row(), 1), QStringLiteral("6"));

        typeKeys(c.typed);
        EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
        EXPECT_EQ(f->TXTREF->text(), c.typed);
        EXPECT_EQ(RP().SEL_REF_NO, c.typed);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->txtname->text(), c.name);
        EXPECT_EQ(f->loadedBill(), c.billNo);
        EXPECT_EQ(f->TXTREF->text(), c.typed);
        EXPECT_FALSE(f->MF2->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->MF3);
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('|').toStdString();
        Forms().unload(forms::FRMGN);
        flushDeletes();
    }
}

}  // namespace
}  // namespace kesta::test
