#pragma once
// A desk whose prints are caught instead of reaching a printer: every print's pages and the
// printer it went to are recorded, and the stand-ins are taken away after the test.
#include "support/DeskTest.h"

#include "platform/report/ReportOutput.h"

namespace kesta::test {

class PrintCaptureTest : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        reportoutput::setPrintSink([this](const PageModel& m, const QString& printer) {
            asked << printer;
            PrintResult r;
            r.ok = !m.pages.isEmpty();
            r.printer = printer;
            r.pages = int(m.pages.size());
            return r;
        });
    }
    void TearDown() override
    {
        reportoutput::setPrintSink({});
        reportoutput::setSystemPrinters(std::nullopt);
        DeskTest::TearDown();
    }
    QStringList asked;  // the printer each print went to
};

}  // namespace kesta::test
