// The test master's copying of template lines from another test of the current or the
// older data file: the names to copy from, the type-ahead box TXTF, and the copy itself.
#include "labtests/FRMTEJE.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "labtests/TestStore.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace kesta {

using namespace labtests;

void FRMTEJE::refillSources(bool older)
{
    List2->clear();
    FormDb& source = older ? db2_ : db_;
    const bool open = older ? connect2() : connect();
    if (open && source.isOpen())
        List2->addItems(billableTestNames(source.database()));
    source.release(FormDb::Release::Always);
}

void FRMTEJE::Option3_Click() { refillSources(true); }

void FRMTEJE::Option4_Click() { refillSources(false); }

bool FRMTEJE::copyLines(bool fromBox)
{
    const bool older = Option3->isChecked();
    FormDb& source = older ? db2_ : db_;
    auto done = [&] {
        source.release(FormDb::Release::Always);
    };
    if (!(older ? connect2() : connect())) {
        done();
        MsgBox(older ? QStringLiteral("OLDER DATA FILE CANNOT BE OPENED: ") + db::olderDataFile()
                     : QStringLiteral("DATA FILE CANNOT BE OPENED: ") + db::pathFor(DbRole::Data));
        return false;
    }
    const QListWidgetItem* item = List2->currentItem();
    const QString chosen = item ? item->text() : QString();
    QString error;
    const std::optional<QList<StoredLine>> found = linesToCopy(source.database(), chosen, &error);
    if (!found) {
        done();
        MsgBox(error);
        return false;
    }
    const QList<StoredLine>& rows = *found;
    done();

    // Copied lines go below every line in use, so nothing typed is written over; but never
    // below an end line, where a save would leave them out: they go in above the first end
    // line, which moves down with the lines after it.
    int start = std::max(NEXT_LINE_ROW, lastLineInUse() + 1);
    const int marker = firstEndLine();
    const bool aboveMarker = marker > 0 && marker < start;
    if (aboveMarker)
        start = marker;
    if (rows.isEmpty()) {
        List2->hide();
        MF3->setFocus();
        gridFrom(fromBox ? std::min(start, kTemplateLines) : 1, 1);
        return false;
    }
    const int lastRow = aboveMarker ? lastLineInUse() + int(rows.size()) : start + int(rows.size()) - 1;
    if (lastRow > kTemplateLines) {
        MsgBox(QStringLiteral("NO ROOM IN THE GRID FOR %1 MORE LINES").arg(rows.size()));
        return false;
    }
    if (aboveMarker)
        for (int i = 0; i < rows.size(); ++i)
            MF3->shiftDown(marker, 1, kTemplateCells);
    const StoredLine& first = rows.first();
    TXTTY->setText(first.type.toString());
    tgn = first.group.toString();
    showGroup();
    TXT_GP_CODE->setText(shownValue(first.groupCode));
    groupConfirmed();
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 1; c <= kTemplateCells; ++c)
            MF3->setTextMatrix(start + i, c, shownTemplateCell(c, rows[i].cells[size_t(c - 1)]));
    NEXT_LINE_ROW = start + rows.size();
    List2->hide();
    MF3->setFocus();
    gridFrom(1, 1);
    return true;
}

void FRMTEJE::TXTF_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        if (TXTF->text().isEmpty()) {
            List2->hide();
            MF3->setFocus();
            gridFrom(1, 1);
            return;
        }
        copyLines(true);
        return;
    }
    List2->show();
    if (k == 8) {
        // The box deletes its own character; the search text loses its last one.
        const int len = Trim(searchText_).size();
        searchText_ = len > 0 ? searchText_.left(len - 1) : QString();
        acceptedPrefix_ = searchText_;
        return;
    }
    if (k < 32)
        return;
    searchText_ += QChar(k);
    const int i = prefixMatch(List2, searchText_);
    if (i >= 0) {
        selectRow(List2, i);
        PICK_POS = i;
        acceptedPrefix_ = searchText_.left(RTrim(searchText_).size());
        return;
    }
    // A character no name goes on with is refused.
    selectRow(List2, PICK_POS);
    const int len = Trim(searchText_).size();
    if (len > 0)
        searchText_ = searchText_.left(len - 1);
    else
        searchText_ = acceptedPrefix_;
    acceptedPrefix_ = searchText_;
    TXTF->setText(searchText_);
    k = 0;
}

void FRMTEJE::TXTF_KeyDown(int& code, int)
{
    if (code != vbKey::Down || !List2->isVisible())
        return;
    selectRow(List2, PICK_POS + 1);
    List2->setFocus();
}

void FRMTEJE::List2_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    copyLines(false);
}

}  // namespace kesta
