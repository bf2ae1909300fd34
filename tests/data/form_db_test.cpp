// A form's connection and the program-wide connection-open flag.
#include "support/DeskTest.h"

#include "data/Database.h"

using namespace kesta;
using namespace kesta::test;

class FormDbRelease : public DeskTest {};

TEST_F(FormDbRelease, AlwaysClosesTheFormIfSetOnlyWhenTheFlagIsSet)
{
    struct Case {
        const char* what;
        int16_t flagBefore;
        FormDb::Release when;
        bool openAfter;
    };
    const Case cases[] = {
        {"leaving the form while a connection is marked open", -1, FormDb::Release::IfSet, false},
        {"leaving the form after another form cleared the flag", 0, FormDb::Release::IfSet, true},
        {"the end of a handler that connected for itself", -1, FormDb::Release::Always, false},
        {"the end of a handler, the flag already cleared", 0, FormDb::Release::Always, false},
    };
    for (const Case& c : cases) {
        FormDb form(DbRole::Data);
        // Without an open connection here, the rows expecting false would pass with nothing
        // closed.
        ASSERT_TRUE(form.connect()) << c.what;
        // Set after connect(), so release() sees the row's value whatever connecting did to the
        // flag; -1 counts as set, 0 as cleared.
        G().CONN_OPEN = c.flagBefore;
        form.release(c.when);
        EXPECT_EQ(form.isOpen(), c.openAfter) << c.what;
        // The flag ends at 0 even in the second row, where IfSet leaves the connection open.
        EXPECT_EQ(G().CONN_OPEN, 0) << c.what;
    }
}
