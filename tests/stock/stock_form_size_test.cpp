// The purchase, formulation and raw-material screens open at their designed size, the window
// frame included, wherever their controls fit in it.
#include "support/DeskTest.h"

#include "platform/forms/Twips.h"
#include "platform/forms/VbForm.h"
#include "purchase/FRMNM.h"
#include "purchase/FRMPUR.h"
#include "stock/FRMRMA.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class StockFormSize : public DeskTest {};

TEST_F(StockFormSize, EachScreenOpensAtItsDesignedHeight)
{
    const struct {
        QString form;
        int height;  // twips, frame included
    } cases[] = {
        {FRMPUR::Name, 9000},
        {FRMNM::Name, 9000},
        {FRMRMA::Name, 6000},
    };
    for (const auto& c : cases) {
        auto* f = qobject_cast<VbForm*>(Forms().show(c.form));
        ASSERT_NE(f, nullptr) << c.form.toStdString();
        showActive(f);
        // The form gets the height less the window's frame and title.
        EXPECT_LE(f->height(), tw(c.height)) << c.form.toStdString();
        EXPECT_GE(f->height(), tw(c.height) - 40) << c.form.toStdString();
        Forms().unload(c.form);
        flushDeletes();
    }
}

}  // namespace
