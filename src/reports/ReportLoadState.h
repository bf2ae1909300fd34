#pragma once
// Program-wide values of the report desk that outlive the report form: the header mirrors
// the report forms copy back into their boxes when they open, the way the form was opened,
// the pathologist lines the report printouts read, and the canned remarks of the result
// grid. The bill screens' header mirrors and the overtype switch are in common/HandOver.h.
#include <QString>
#include <cstdint>

namespace kesta {

struct ReportDeskGlobals {
    // Mirrors of the report header's reference-number and name boxes.
    QString SEL_REF_NO;
    QString SEL_NAME;
    // -1 while a report form opened from the report list is open.
    int16_t FROM_RPT_LIST = 0;
    // First pathologist's four lines and the second pathologist's name, a blank where the
    // master row has none.
    QString PATH_A1;
    QString PATH_A2;
    QString PATH_A3;
    QString PATH_A4;
    QString PATH_C1;
    // Canned remarks the result grid writes into cells.
    QString SMEAR_DEF3;
    QString SMEAR_DEF4;
    // What the investigation and doctor boxes have typed so far; a bill load empties it.
    QString SEL_TEXT_KEPT;
};

ReportDeskGlobals& RP();
void resetReportDeskGlobals();

}  // namespace kesta
