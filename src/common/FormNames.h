#pragma once
// The name of every form of the desk, built or still to come. Forms are registered, opened and
// compared by these names, so a caller never spells a name of its own; a form class repeats its
// own name as `Name`. The names keep the letter case the desk has always used ("frmuna", "rm").
#include <QString>

namespace kesta::forms {

// Shell
inline const QString FRMMAIN = QStringLiteral("FRMMAIN");
inline const QString frmlogin = QStringLiteral("frmlogin");
inline const QString FRMI = QStringLiteral("FRMI");
inline const QString FRMUT = QStringLiteral("FRMUT");
inline const QString FRMADM = QStringLiteral("FRMADM");
inline const QString Form1 = QStringLiteral("Form1");
// Masters
inline const QString FRMDR = QStringLiteral("FRMDR");
inline const QString FRMWI = QStringLiteral("FRMWI");
inline const QString FRMDRE = QStringLiteral("FRMDRE");
inline const QString FRMTADD = QStringLiteral("FRMTADD");
inline const QString FRM_GPAD = QStringLiteral("FRM_GPAD");
inline const QString FRM_GNAD = QStringLiteral("FRM_GNAD");
inline const QString frmuna = QStringLiteral("frmuna");
inline const QString FRMSPD = QStringLiteral("FRMSPD");
inline const QString FRMFIND = QStringLiteral("FRMFIND");
// Test master
inline const QString FRMTEJE = QStringLiteral("FRMTEJE");
inline const QString FRMTEJ = QStringLiteral("FRMTEJ");
inline const QString FRMAUTOENT = QStringLiteral("FRMAUTOENT");
inline const QString FRMNT = QStringLiteral("FRMNT");
// Bills
inline const QString FRMBILL = QStringLiteral("FRMBILL");
inline const QString FRMDA = QStringLiteral("FRMDA");
inline const QString FRMDUECOL = QStringLiteral("FRMDUECOL");
inline const QString FRMBILLed = QStringLiteral("FRMBILLed");
inline const QString FRMBILLE = QStringLiteral("FRMBILLE");
inline const QString FRMBILLD = QStringLiteral("FRMBILLD");
inline const QString FRMDELREC = QStringLiteral("FRMDELREC");
inline const QString rm = QStringLiteral("rm");
// Reports
inline const QString FRMRP = QStringLiteral("FRMRP");
inline const QString FRMRP_D = QStringLiteral("FRMRP_D");
inline const QString FRMGN = QStringLiteral("FRMGN");
inline const QString FRMHIST = QStringLiteral("FRMHIST");
inline const QString FRMRPL = QStringLiteral("FRMRPL");
inline const QString FRMRPBR = QStringLiteral("FRMRPBR");
// Registers and stock
inline const QString FRMSLR = QStringLiteral("FRMSLR");
inline const QString FRMDULIST = QStringLiteral("FRMDULIST");
inline const QString FRMPUR = QStringLiteral("FRMPUR");
inline const QString FRMSTOCK = QStringLiteral("FRMSTOCK");
inline const QString FRMNM = QStringLiteral("FRMNM");
inline const QString FRMRMA = QStringLiteral("FRMRMA");
// Administration
inline const QString FRM_CONFO = QStringLiteral("FRM_CONFO");
inline const QString FRMSADM = QStringLiteral("FRMSADM");
inline const QString FRMPRINTER = QStringLiteral("FRMPRINTER");
inline const QString FRMBCP = QStringLiteral("FRMBCP");
inline const QString FRMRCP = QStringLiteral("FRMRCP");
inline const QString FRMSMS = QStringLiteral("FRMSMS");
inline const QString FRMCLEAN = QStringLiteral("FRMCLEAN");

}  // namespace kesta::forms
