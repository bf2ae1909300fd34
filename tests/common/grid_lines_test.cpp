// Which cells end a grid under each grid's rule: the rules differ on purpose (spellings and
// the blanks around the word), and each grid keeps the one its users and data rely on.
#include <gtest/gtest.h>

#include "common/GridLines.h"

using namespace kesta::gridlines;

TEST(GridLines, EachRuleTakesItsOwnSpellingsAndBlanks)
{
    const struct {
        const char* cell;
        bool bill, templ, storedTemplate, reportGrid, pickList, groupName, narrative;
    } cases[] = {
        // cell        bill   templ  stored report pick   group  narrative
        {"END",        true,  true,  true,  true,  true,  true,  true},
        {"end",        true,  true,  true,  true,  true,  false, true},
        {"End",        false, true,  true,  true,  true,  false, true},
        {"eND",        false, false, false, false, false, false, false},
        {"  END",      false, true,  true,  true,  false, false, true},
        {"END  ",      false, true,  false, true,  false, false, true},
        {" End ",      false, true,  false, true,  false, false, true},
        {"\tEND\n",    false, false, false, true,  false, false, false},
        {"ENDS",       false, false, false, false, false, false, false},
        {"",           false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const QString cell = QString::fromLatin1(c.cell);
        EXPECT_EQ(isEndLine(cell, kBillEnd), c.bill) << c.cell;
        EXPECT_EQ(isEndLine(cell, kTemplateEnd), c.templ) << c.cell;
        EXPECT_EQ(isEndLine(cell, kStoredTemplateEnd), c.storedTemplate) << c.cell;
        EXPECT_EQ(isEndLine(cell, kReportGridEnd), c.reportGrid) << c.cell;
        EXPECT_EQ(isEndLine(cell, kPickListEnd), c.pickList) << c.cell;
        EXPECT_EQ(isEndLine(cell, kGroupNameEnd), c.groupName) << c.cell;
        EXPECT_EQ(isEndLine(cell, kNarrativeReportEnd), c.narrative) << c.cell;
    }
}
