/*
 * Checks which font family the report engine prints with when a layout names a face that may not
 * be installed. Each case goes through two routes: the name that resolveFamily returns, and the
 * family Qt reports for a font made by twipsFont. The expected names are worked out at run time
 * from what the machine has, so the test holds with or without the optional fonts.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "platform/report/ReportFonts.h"

using namespace kesta;

namespace {

// Qt lists a family as "Name [Foundry]" when it needs to tell foundries apart, so both forms
// count. The space and bracket in the prefix keep "Liberation Sans" from matching "Liberation Sans
// Narrow".
bool installed(const QString& family)
{
    for (const QString& f : QFontDatabase::families())
        if (f == family || f.startsWith(family + QStringLiteral(" [")))
            return true;
    return false;
}

}  // namespace

TEST(ReportFonts, WindowsFacesPrintWithInstalledStandIns)
{
    if (!installed(QStringLiteral("Liberation Sans")) || !installed(QStringLiteral("Liberation Serif")))
        GTEST_SKIP() << "fonts-liberation is not installed";
    // Follows the order of preference: without Carlito, Calibri is expected to fall back to the
    // plain sans face.
    const QString calibri = installed(QStringLiteral("Carlito")) ? QStringLiteral("Carlito")
                                                                 : QStringLiteral("Liberation Sans");
    const QString bookman = installed(QStringLiteral("URW Bookman")) ? QStringLiteral("URW Bookman")
                            : installed(QStringLiteral("DejaVu Serif")) ? QStringLiteral("DejaVu Serif")
                                                                        : QStringLiteral("Liberation Serif");
    const struct {
        const char* layout;
        QString printed;
    } cases[] = {
        {"Arial", QStringLiteral("Liberation Sans")},
        {"arial", QStringLiteral("Liberation Sans")},
        {"Times New Roman", QStringLiteral("Liberation Serif")},
        {"Arial Narrow", installed(QStringLiteral("Liberation Sans Narrow")) ? QStringLiteral("Liberation Sans Narrow")
                                                                             : QStringLiteral("Liberation Sans")},
        {"MS Sans Serif", QStringLiteral("Liberation Sans")},
        {"Calibri", calibri},
        {"Bookman Old Style", bookman},
        {"BCW_Code128_1", QStringLiteral("Liberation Sans")},  // a face nobody has
        {"", QStringLiteral("Liberation Sans")},
    };
    for (const auto& c : cases) {
        const QString family = reportfonts::resolveFamily(QString::fromLatin1(c.layout));
        EXPECT_EQ(family.toStdString(), c.printed.toStdString()) << c.layout;
        // Qt really draws with that family, not some fallback of its own.
        FontSpec fontSpec;
        fontSpec.family = QString::fromLatin1(c.layout);
        QString drawn = QFontInfo(reportfonts::twipsFont(fontSpec)).family();
        // Without a foundry suffix indexOf gives -1, and left(-1) returns the whole name.
        drawn = drawn.left(drawn.indexOf(QStringLiteral(" [")));  // Qt adds " [foundry]" to some
        EXPECT_EQ(drawn.toStdString(), c.printed.toStdString()) << c.layout;
    }
    // A family that is installed under its own name is used as it is.
    if (installed(QStringLiteral("DejaVu Sans")))
        EXPECT_EQ(reportfonts::resolveFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}
