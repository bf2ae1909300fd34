#pragma once
// The totals block of a printed bill or receipt as the patient reads it: one "caption amount"
// per row that prints anything, top to bottom. A caption printed without its amount, or an
// amount without its caption, shows as such; a row whose caption and amount stand at different
// heights is marked.
#include "platform/report/PageModel.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace kesta::test {

inline QStringList printedTotals(const Page& page)
{
    static const char* const rows[][2] = {
        {"Label14", "LBLAMT"},  {"lbldis", "lbldisamt"}, {"Label1", "LBL_COL_CH_AMT"}, {"lbldist", "lbldistot"},
        {"Label11", "lblpay"},  {"LBLREC", "LBLRECAMT"}, {"lbldr", "lbldrm"},
    };
    QList<std::pair<int, QString>> shown;
    for (const auto& r : rows) {
        const PageItem* caption = page.item(QLatin1String(r[0]));
        const PageItem* amount = page.item(QLatin1String(r[1]));
        const QString c = caption ? caption->text.trimmed() : QString();
        const QString a = amount ? amount->text.trimmed() : QString();
        if (c.isEmpty() && a.isEmpty())
            continue;
        QString text = (c + QLatin1Char(' ') + a).trimmed();
        if (!c.isEmpty() && !a.isEmpty() && caption->rect.top() != amount->rect.top())
            text += QStringLiteral(" (out of line)");
        shown.append({!c.isEmpty() ? caption->rect.top() : amount->rect.top(), text});
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    QStringList out;
    for (const auto& [top, text] : shown)
        out << text;
    return out;
}

}  // namespace kesta::test
