// The report form's header under the keyboard: title, age unit and sex lists, the name's
// overwrite mode, the grid search, and the doctor, investigation and specimen pickers.
#include "reports/load_fixture.h"

#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::test;

class ResultEntryHeader : public ReportLoadFixture {
protected:
    FRMRP* openLoaded()
    {
        addPrintValue("PANEL", "PATHOLOGY");
        int t = 1;
        for (const char* d : {"HAEMOGLOBIN", "Haematocrit", "PLATELETS"})
            addTemplate({.test = "PANEL", .tsCode = "41", .tCode = t++, .description = QString::fromLatin1(d),
                         .type = " ", .style = "N", .method = "M", .reportName = "PATHOLOGY REPORT"});
        addSale({.billNo = 7, .ref = "17", .item = "PANEL", .tsCode = "41", .doctor = "Dr. MEHTA A"});
        for (const auto& [sn, name] : {std::pair{"Dr.", "MEHTA A"}, {"Dr.", "KAPOOR R"}, {"Dr.", "KHAN S"}})
            sql("INSERT INTO DNMK (SN, DR_NAME) VALUES (?, ?)", {QString::fromLatin1(sn), QString::fromLatin1(name)});
        sql("INSERT INTO DNMK (SN, DR_NAME) VALUES (NULL, 'NOTITLE')");
        for (const char* s : {"BLOOD", "SERUM", "URINE"})
            sql("INSERT INTO DSPECIMAN (DSP_NAME) VALUES (?)", {QString::fromLatin1(s)});
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        if (!f)
            return nullptr;
        EXPECT_EQ(f->MF3->TextMatrix(3, 1), "HAEMOGLOBIN");
        return f;
    }
    static QString current(const QListWidget* l) { return l->currentItem() ? l->currentItem()->text() : QString(); }
};

TEST_F(ResultEntryHeader, TitleAndAgeUnitListsAndTheNameOverwrite)
{
    setSetting("D_NM_ED", 1);  // the name may be corrected
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    f->txtmr->setFocus();
    typeKeys("m");
    EXPECT_EQ(QApplication::focusWidget(), f->List1);
    EXPECT_EQ(f->List1->currentRow(), 0);
    EXPECT_EQ(f->txtmr->text(), "Mrs. ");  // the letter is not typed into the box
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), "Mrs. ");
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);

    // Overwrite on: x between A and B of ABCD replaces B; off: inserted; a blank always inserted.
    struct Case {
        bool overwrite;
        QString key, result;
    };
    for (const Case& c : QList<Case>{{true, "x", "AxCD"}, {false, "x", "AxBCD"}, {true, " ", "A BCD"}}) {
        H().KEY_FLAG = c.overwrite ? -1 : 0;
        f->txtname->setText("ABCD");
        f->txtname->setCursorPosition(1);
        typeKeys(c.key);
        EXPECT_EQ(f->txtname->text(), c.result) << c.overwrite;
        EXPECT_EQ(RP().SEL_NAME, c.result);
    }
    pressKey(Qt::Key_F6);
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(RP().SEL_NAME, "");

    // Age unit, then sex: "Months" and "/F" make "Months/F", and the range check follows it.
    f->txtyfm->setText("Yrs./M");
    EXPECT_EQ(f->ASC_SEX_F, 0);
    f->txtyfm->setFocus();
    typeKeys("z");
    EXPECT_EQ(QApplication::focusWidget(), f->List2);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->List3);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), "Months/F");
    EXPECT_EQ(f->ASC_SEX_F, -1);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTSPECI);

    // Esc in a header box asks the quit question and opens no list.
    f->txtmr->setFocus();
    prompts.answer("DO WANT TO QUIT ", false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_FALSE(f->List1->isVisible());
}

TEST_F(ResultEntryHeader, SearchFindsTheFirstLineBeginningWithTheText)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    struct Case {
        QString text;
        int row, col;
        bool found;
    };
    // Rows: 1 heading "PATHOLOGY", 3 HAEMOGLOBIN, 4 Haematocrit, 5 PLATELETS, then the end.
    const QList<Case> cases = {
        {"haem", 3, 2, true}, {" HAEMA ", 4, 2, true}, {"", 1, 2, true}, {"xyz", 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        f->MF3->setFocus();
        pressKey(Qt::Key_F5);
        ASSERT_EQ(QApplication::focusWidget(), f->txts);
        f->txts->setText(c.text);
        pressKey(Qt::Key_Return);
        if (c.found) {
            EXPECT_EQ(f->MF3->Row(), c.row);
            EXPECT_EQ(f->MF3->Col(), c.col);
            EXPECT_FALSE(f->txts->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), f->MF3);
        } else {
            // Stops at the end marker, the box stays for another try.
            EXPECT_EQ(f->MF3->TextMatrix(f->MF3->Row(), 1), "END");
            EXPECT_TRUE(f->txts->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), f->txts);
        }
    }
}

TEST_F(ResultEntryHeader, DoctorIsTheBillsUntilOneIsTaken)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->SEL_DOCTOR, "MEHTA A");
    EXPECT_EQ(f->TXTDR->text(), "Dr. MEHTA A");
    // Scrolling through the list changes nothing.
    f->DLIST->show();
    f->DLIST->setCurrentRow(2);
    f->DLIST->scrollToItem(f->DLIST->item(3));
    EXPECT_EQ(f->SEL_DOCTOR, "MEHTA A");

    // A letter starts a new search; the first doctor beginning with it is selected, even
    // the list's first entry.
    f->TXTDR->setFocus();
    typeKeys("k");
    EXPECT_EQ(f->TXTDR->text(), "k");
    EXPECT_EQ(f->SEL_TEXT, "k");
    EXPECT_EQ(current(f->DLIST), "KAPOOR R");
    EXPECT_EQ(QApplication::focusWidget(), f->DLIST);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(f->SEL_DOCTOR, "MEHTA A");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->SEL_DOCTOR, "KHAN S");
    EXPECT_EQ(f->TXTDR->text(), "Dr. KHAN S");
    EXPECT_FALSE(f->DLIST->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);

    // Enter in the box with a name the table holds shows its title; one without a title
    // stays as typed.
    f->TXTDR->setFocus();
    f->SEL_TEXT = "KAPOOR R";
    f->TXTDR->setText("KAPOOR R");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDR->text(), "Dr. KAPOOR R");
    EXPECT_EQ(f->SEL_DOCTOR, "KAPOOR R");
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Col(), 3);
    f->TXTDR->setFocus();
    f->SEL_TEXT = "NOTITLE";
    f->TXTDR->setText("NOTITLE");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDR->text(), "NOTITLE");

    // F12 empties the search; Enter then goes straight to the grid.
    f->TXTDR->setFocus();
    pressKey(Qt::Key_F12);
    EXPECT_EQ(f->TXTDR->text(), "");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);

    // F3 in the list is refused to anyone but an administrator.
    G().CUR_USER_TYPE = "SADM";
    f->DLIST->show();
    f->DLIST->setFocus();
    prompts.expect("You  are not Authorised");
    pressKey(Qt::Key_F3);
    prompts.verifyDone();
    EXPECT_FALSE(Forms().isLoaded("FRMDA"));
    // An administrator gets the add-doctor dialog, with the form's connection closed first.
    standIns({"FRMDA"});
    G().CUR_USER_TYPE = "ADM";
    G().CONN_OPEN = -1;
    f->DLIST->setFocus();
    pressKey(Qt::Key_F3);
    EXPECT_TRUE(Forms().isLoaded("FRMDA"));
    EXPECT_EQ(f->DLIST_FLAG, -1);
    EXPECT_EQ(G().CONN_OPEN, 0);
}

TEST_F(ResultEntryHeader, SpecimenPicker)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    f->MF3->setCell(4, 3);
    f->TXTSPECI->setFocus();
    ASSERT_EQ(f->TXTSPECI->text(), "");
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->List6->isVisible());
    EXPECT_EQ(current(f->List6), "BLOOD");
    EXPECT_EQ(QApplication::focusWidget(), f->TXTSPECI);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSPECI->text(), "BLOOD");
    EXPECT_FALSE(f->List6->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 4);

    // The search goes on from the name taken: a letter that does not continue it brings
    // the name back.
    f->TXTSPECI->setFocus();
    typeKeys("s");
    EXPECT_EQ(f->TXTSPECI->text(), "BLOOD");
    EXPECT_EQ(current(f->List6), "BLOOD");
    for (int i = 0; i < 5; ++i)
        pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TXTSPECI->text(), "");
    typeKeys("se");
    EXPECT_EQ(f->TXTSPECI->text(), "se");
    EXPECT_EQ(current(f->List6), "SERUM");
    typeKeys("x");
    EXPECT_EQ(f->TXTSPECI->text(), "se");
    EXPECT_EQ(current(f->List6), "SERUM");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSPECI->text(), "SERUM");
    EXPECT_FALSE(f->List6->isVisible());

    // Esc asks the quit question and leaves the search as it was.
    f->TXTSPECI->setFocus();
    prompts.answer("DO WANT TO QUIT ", false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_EQ(f->TXTSPECI->text(), "SERUM");
}

TEST_F(ResultEntryHeader, InvestigationBoxAsDoctorPicker)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    // Without the setting it is plain text and Enter stays.
    f->TXTINV->setFocus();
    f->TXTINV->clear();
    typeKeys("CBC");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), "CBC");
    EXPECT_EQ(QApplication::focusWidget(), f->TXTINV);

    setSetting("D_DR_ED", 1);
    f->TXTINV->clear();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), f->DLIST->item(0)->text());
    EXPECT_EQ(f->DLIST_FLAG, -1);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
    EXPECT_EQ(f->MF2->CellBackColor(1, 1), kFocusRed);

    // Letters search anywhere inside the names.
    f->TXTINV->setFocus();
    f->TXTINV->clear();
    f->SEL_TEXT.clear();
    typeKeys("ha");
    EXPECT_EQ(current(f->DLIST), "KHAN S");
    EXPECT_EQ(f->DLIST_FLAG, 0);
    // A letter that no name continues is refused.
    typeKeys("q");
    EXPECT_EQ(f->SEL_TEXT, "ha");
    EXPECT_EQ(f->TXTINV->text(), "ha");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), "Dr. KHAN S");
    EXPECT_EQ(f->SEL_DOCTOR, "KHAN S");
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
}

// The letters are looked for anywhere in the names, but a name that begins with them is
// highlighted before one that only holds them: AMEYA, first in the list, holds "me".
TEST_F(ResultEntryHeader, InvestigationBoxHighlightsANameBeginningWithTheTextFirst)
{
    sql("INSERT INTO DNMK (SN, DR_NAME) VALUES ('Dr.', 'AMEYA')");
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    setSetting("D_DR_ED", 1);
    const QList<std::pair<const char*, const char*>> cases{{"me", "MEHTA A"}, {"mey", "AMEYA"}, {"ha", "KHAN S"}};
    for (const auto& [typed, highlighted] : cases) {
        SCOPED_TRACE(typed);
        f->TXTINV->setFocus();
        f->TXTINV->clear();
        f->SEL_TEXT.clear();
        typeKeys(QString::fromLatin1(typed));
        EXPECT_EQ(current(f->DLIST), QString::fromLatin1(highlighted));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. ") + QString::fromLatin1(highlighted));
    }
}

TEST_F(ResultEntryHeader, FocusColoursAndTheQuickReportingDate)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    // Red with the focus; typing turns the box white, but the age stays red.
    for (QLineEdit* box : {f->txtmr, f->txtage}) {
        box->setFocus();
        EXPECT_EQ(backColor(box), kFocusRed) << box->objectName().toStdString();
    }
    f->txtage->setFocus();
    f->txtage->setCursorPosition(f->txtage->text().size());
    typeKeys("1");
    EXPECT_EQ(backColor(f->txtage), kFocusRed);
    f->TXTSPECI->setFocus();
    EXPECT_NE(backColor(f->TXTSPECI), kFocusRed);

    // A key in the reporting date starts the short entry in a box laid over it.
    f->txtcdt->setFocus();
    typeKeys("5");
    EXPECT_FALSE(f->txtcdt->isVisible());
    EXPECT_TRUE(f->TXTRDTW->isVisible());
    EXPECT_EQ(f->TXTRDTW->geometry(), f->txtcdt->geometry());
    EXPECT_EQ(f->TXTRDTW->text(), "5");
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDTW);
    typeKeys("/3");
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->txtcdt->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->txtcdt);
    EXPECT_TRUE(f->txtcdt->text().startsWith("05/03/")) << f->txtcdt->text().toStdString();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTINV);
}

TEST_F(ResultEntryHeader, SpecimenBoxShowsTheSearchTextWhileTheGridLastRecordedTheDescriptionColumn)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    f->TXTSPECI->setFocus();
    typeKeys("se");
    ASSERT_EQ(f->TXTSPECI->text(), "se");

    // Enter in the description column records that column; the box then gets the text a
    // load would give it.
    f->MF3->setFocus();
    f->MF3->setCell(3, 1);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->Col(), 1);
    f->TXTSPECI->setText("BLOOD");
    EXPECT_EQ(f->TXTSPECI->text(), "BLOOD");  // only the user's arrival or edit is replaced

    // Through the investigation box (F2) and up into the specimen box: the search text,
    // the caret after it.
    pressKey(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    pressKey(Qt::Key_Up);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTSPECI);
    EXPECT_EQ(f->TXTSPECI->text(), "se");
    EXPECT_EQ(f->TXTSPECI->cursorPosition(), 2);
    // Pasted text is replaced by the search text as well.
    f->TXTSPECI->selectAll();
    f->TXTSPECI->insert("PASTED");
    EXPECT_EQ(f->TXTSPECI->text(), "se");

    // With any other column recorded the box keeps what it shows.
    f->TXTSPECI->setText("BLOOD");
    for (int col : {2, 3}) {
        f->MF3->setFocus();
        f->MF3->setCell(3, col);
        pressKey(Qt::Key_F2);
        pressKey(Qt::Key_Up);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTSPECI) << col;
        EXPECT_EQ(f->TXTSPECI->text(), "BLOOD") << col;
    }
    // The grid taking the focus records the value column again.
    f->MF3->setFocus();
    f->MF3->setCell(3, 1);
    pressKey(Qt::Key_Return);
    f->TXTSPECI->setFocus();
    EXPECT_EQ(f->TXTSPECI->text(), "se");
    f->TXTSPECI->setText("BLOOD");
    f->MF3->setFocus();
    f->TXTSPECI->setFocus();
    EXPECT_EQ(f->TXTSPECI->text(), "BLOOD");
}
