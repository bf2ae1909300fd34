// Where the service panel's boxes stand: two columns of label and box, the right column in the
// panel's own order from top to bottom, the narrow EDFM box of the newer panel at its foot.
#include "support/DeskTest.h"

#include "service/FRMSADM.h"

#include <QLineEdit>

using namespace kesta;
using namespace kesta::test;

namespace {

class ServicePanelLayout : public DeskTest {
protected:
    // The boxes of a column, top to bottom, by the left edge they share.
    static QStringList column(const FRMSADM& f, int left)
    {
        QList<QLineEdit*> boxes = f.findChildren<QLineEdit*>();
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [left](QLineEdit* e) { return e->x() != left; }),
                    boxes.end());
        std::sort(boxes.begin(), boxes.end(), [](QLineEdit* a, QLineEdit* b) { return a->y() < b->y(); });
        QStringList names;
        for (QLineEdit* e : boxes)
            names << e->objectName();
        return names;
    }
    void expectColumns(const QStringList& left, const QStringList& right)
    {
        FRMSADM f;
        const QLineEdit* first = f.findChild<QLineEdit*>(left.first());
        const QLineEdit* top = f.findChild<QLineEdit*>(right.first());
        ASSERT_TRUE(first && top);
        EXPECT_EQ(column(f, first->x()), left);
        EXPECT_EQ(column(f, top->x()), right);
        // Every box is one of the two columns.
        EXPECT_EQ(f.findChildren<QLineEdit*>().size(), left.size() + right.size());
    }
};

class OlderServicePanelLayout : public ServicePanelLayout {
protected:
    Edition edition() const override { return Edition::Sms; }
};

const QStringList kLeftTail{"TXT_PRINT_FL", "TXT_D_FL",  "TXT_PP_SHOW", "TXT_OD_SLIP", "TXT_BG",
                            "TXT_REQ",      "TXT_IT_BL", "TXT_BL_NT",   "TXT_NM_ED",   "TXT_DR_ED"};

}  // namespace

TEST_F(ServicePanelLayout, TheRightColumnStandsInThePanelsOrderWithEdfmAtItsFoot)
{
    expectColumns(QStringList{"TXT_CROM"} + kLeftTail,
                  {"TXT_NM_CP", "TXT_EXF", "TXT_UHID_MRJ", "TXT_RPT_DUE", "TXT_AMT_O", "TXT_SENDER", "TXT_RADIO",
                   "TXT_BL_CL", "TXT_RPT_DES", "TXTEDFM", "TXT_SLREG_DR"});
    FRMSADM f;
    const QLineEdit* edfm = f.findChild<QLineEdit*>(QStringLiteral("TXTEDFM"));
    const QLineEdit* des = f.findChild<QLineEdit*>(QStringLiteral("TXT_RPT_DES"));
    ASSERT_TRUE(edfm && des);
    EXPECT_LT(edfm->width(), des->width());
}

TEST_F(OlderServicePanelLayout, ThePasswordBoxHeadsTheLeftColumnAndProfitAndLossStandsOnTheRight)
{
    expectColumns(QStringList{"TXTPASS"} + kLeftTail,
                  {"TXT_NM_CP", "TXT_EXF", "TXT_UHID_MRJ", "TXT_RPT_DUE", "TXT_AMT_O", "TXT_PROF", "TXT_SENDER",
                   "TXT_RADIO", "TXT_BL_CL", "TXT_RPT_DES", "TXT_SLREG_DR"});
}
