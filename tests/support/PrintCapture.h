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

// While it lives, the desk has one printer, "BILL-Q", and each print's pages are added to the
// list given instead of reaching it.
class CaughtPrints {
public:
    explicit CaughtPrints(QList<PageModel>& into)
    {
        reportoutput::setSystemPrinters(reportoutput::SystemPrinters{{QStringLiteral("BILL-Q")}, QStringLiteral("BILL-Q")});
        reportoutput::setPrintSink([&into](const PageModel& m, const QString&) {
            into << m;
            PrintResult r;
            r.ok = !m.pages.isEmpty();
            r.pages = int(m.pages.size());
            return r;
        });
    }
    ~CaughtPrints()
    {
        reportoutput::setPrintSink({});
        reportoutput::setSystemPrinters(std::nullopt);
    }
    CaughtPrints(const CaughtPrints&) = delete;
    CaughtPrints& operator=(const CaughtPrints&) = delete;
};

}  // namespace kesta::test
