// CLEAR EXCEL SHEET where the lab keeps no AS21 workbook of its own: the new blank sheet is
// written, opened and told as such.
#include "registers/OtherRegistersFixture.h"

#include "common/AppPaths.h"
#include "registers/FRMSLR.h"
#include "support/RecordingPrompter.h"

#include <QFileInfo>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class RegisterClearSheet : public OtherRegistersFixture {};

TEST_F(RegisterClearSheet, WithoutTheLabsWorkbookANewBlankSheetIsWrittenAndSaidToBe)
{
    ASSERT_FALSE(QFileInfo::exists(AppPaths::file(QStringLiteral("AS21.xls"))));
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    RecordingPrompter told;
    Prompter::install(&told);
    pressEnter(f->Command7);
    Prompter::install(&prompts);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(told.shown, QStringList{QStringLiteral("A NEW BLANK SHEET WAS WRITTEN: ") + opened.first()});
    QString error;
    const auto sheets = readXlsx(opened.first(), &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    EXPECT_EQ(sheets->first().cells.size(), 200 * 6);
    EXPECT_FALSE(sheets->first().at(QStringLiteral("F200")).value.isValid());
}

}  // namespace
