// The configuration editor's field table, its conversions, its load and its save.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "config/ConfigFields.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/Users.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kesta::test {
namespace {

using config::Rule;

// Tests the editor without its form: a hash from box name to text stands in for the boxes,
// loaded() fills it and save() hands it back. Each test then compares up to three places that must
// agree, namely the texts, the RPTSS row through rowValue() and the running settings in S().
class ConfigSave : public DeskTest {
protected:
    // A missing row gives an invalid QVariant, which reads as 0 or as empty text, so the expected
    // values are chosen to differ from those.
    QVariant rowValue(const QString& column)
    {
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT \"%1\" FROM RPTSS").arg(column));
        return q.next() ? q.value(0) : QVariant();
    }
    // The boxes as the load fills them.
    QHash<QString, QString> loaded() { return config::loadBoxes(programDb(), edition(), S()); }
    // S() goes in along with the texts because a successful save also updates the running
    // settings. The user type is a parameter, so a test can try another one without signing in
    // again.
    config::SaveResult save(const QHash<QString, QString>& texts, const QString& type = users::SUADM)
    {
        return config::saveBoxes(programDb(), edition(), texts, type, S());
    }
};

// The editor reads and writes through the loader's column list, so each box's column must be
// one the loader knows, with the kind the box's load assumes.
TEST_F(ConfigSave, FieldTableAgreesWithTheSettingsColumns)
{
    for (Edition e : {Edition::Barcode, Edition::Sms}) {
        QHash<QString, SettingColumn::Kind> kinds;
        // Names are raised to upper case here and at the lookup below, so a difference in case
        // alone does not count as a missing column.
        for (const SettingColumn& c : settingColumns(e))
            kinds.insert(c.column.toUpper(), c.kind);
        QSet<QString> boxes;
        for (const config::Field& f : config::fields(e)) {
            SCOPED_TRACE(f.box.toStdString());
            EXPECT_FALSE(boxes.contains(f.box)) << "box listed twice";
            boxes.insert(f.box);
            // A box without a column has nowhere to be saved, so its rule has to be None, which
            // the save tests pass over.
            if (f.column.isEmpty()) {
                EXPECT_EQ(f.rule, Rule::None);
                continue;
            }
            // Must stop the test: value() on a missing key would return a default kind, and the
            // switch would then judge that.
            ASSERT_TRUE(kinds.contains(f.column.toUpper()));
            const SettingColumn::Kind k = kinds.value(f.column.toUpper());
            // A box loaded as Whole16 over an Int32 column, for example, could not show a stored
            // 40000. Load kinds that are not named here pass without a check of the column's kind.
            switch (f.load) {
            case config::Load::Whole16: EXPECT_EQ(k, SettingColumn::Kind::Int16); break;
            case config::Load::Whole32: EXPECT_EQ(k, SettingColumn::Kind::Int32); break;
            case config::Load::Single: EXPECT_EQ(k, SettingColumn::Kind::Single); break;
            case config::Load::Text:
            case config::Load::TextBlank: EXPECT_EQ(k, SettingColumn::Kind::Text); break;
            default: break;
            }
        }
    }
    // The older edition's row lacks the newer columns, so their boxes are not offered there.
    EXPECT_NE(config::findField(config::fields(Edition::Barcode), QStringLiteral("TXT_HB_P")), nullptr);
    EXPECT_EQ(config::findField(config::fields(Edition::Sms), QStringLiteral("TXT_HB_P")), nullptr);
}

TEST(ConfigConvert, EachRuleReadsTheTypedText)
{
    struct Case {
        Rule rule;
        QString text;
        QVariant expected;  // invalid: refused
    };
    // A default QVariant is invalid, which keeps "refused" apart from the accepted results 0 and
    // "".
    const QVariant refused;
    // The plain rules read the leading number and the strict ones want the whole text: "12abc" is
    // 12 under Whole, while "1x" is refused under StrictWhole. "1,5" is 1 under Decimal, which
    // stops at the comma, and StrictDecimal refuses a comma. Whole rounds halves to even and
    // refuses 40000 as beyond 16 bits; WholeNotNegative turns -120 into 0 but still refuses 40000.
    // An empty text box becomes one blank, but three blanks become "" under TrimmedText and " "
    // under TrimmedBlankEmpty.
    const Case cases[] = {
        {Rule::Whole, "", 0},
        {Rule::Whole, "12abc", 12},
        {Rule::Whole, "abc", 0},
        {Rule::Whole, "2.5", 2},
        {Rule::Whole, "3.5", 4},
        {Rule::Whole, "-120", -120},
        {Rule::Whole, "40000", refused},
        {Rule::Whole, "32767", 32767},
        {Rule::WholeNotNegative, "-120", 0},
        {Rule::WholeNotNegative, "40000", refused},
        {Rule::LongWhole, "40000", 40000},
        {Rule::LongWhole, "3000000000", refused},
        {Rule::StrictWhole, "   ", 0},
        {Rule::StrictWhole, " 1 ", 1},
        {Rule::StrictWhole, "abc", refused},
        {Rule::StrictWhole, "1x", refused},
        {Rule::StrictWhole, "1,5", refused},
        {Rule::Decimal, "1.5", 1.5},
        {Rule::Decimal, "1,5", 1.0},
        {Rule::Decimal, "", 0.0},
        {Rule::StrictDecimal, "1.25", 1.25},
        {Rule::StrictDecimal, "1,25", refused},
        {Rule::StrictDecimal, "  ", 0.0},
        {Rule::StrictDecimalWhole, "2.5", 2},
        {Rule::StrictDecimalWhole, "x", refused},
        {Rule::PlainNumber, "2.5", 2.5},
        {Rule::PlainNumber, "", 0.0},
        {Rule::NumberText, "", "0"},
        {Rule::NumberText, "1", "1"},
        {Rule::NumberText, "2.50x", "2.5"},
        {Rule::Text, "", " "},
        {Rule::Text, " O'Neil Lab ", " O'Neil Lab "},
        {Rule::TrimmedText, "", " "},
        {Rule::TrimmedText, "   ", ""},
        {Rule::TrimmedText, "  thank you  ", "thank you"},
        {Rule::TrimmedBlankEmpty, "   ", " "},
        {Rule::TrimmedBlankEmpty, " D ", "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("rule %1, text \"%2\"").arg(int(c.rule)).arg(c.text).toStdString());
        const config::Converted got = config::convert(c.rule, c.text);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(got.value.has_value());
            // A refusal must bring its reason, since the save's message to the user has to say
            // what is wrong.
            EXPECT_FALSE(got.why.isEmpty());
            continue;
        }
        ASSERT_TRUE(got.value.has_value()) << got.why.toStdString();
        // Text is compared as text, because as numbers "" and " " would both be 0 and pass for
        // equal. Numbers are compared as doubles, so the integer type behind the result does not
        // matter.
        if (c.expected.metaType().id() == QMetaType::QString)
            EXPECT_EQ(got.value->toString(), c.expected.toString());
        else
            EXPECT_DOUBLE_EQ(got.value->toDouble(), c.expected.toDouble());
    }
}

// A distinct value a box can take that its rule keeps as typed.
QString sampleText(const config::Field& f, int i)
{
    // Each sample has to survive its rule unchanged. The texts have a blank inside but none at the
    // ends, where trimming would remove it. The fractions .25 and .5 are exact in binary, so
    // single precision keeps them. 40000 and up does not fit 16 bits, which shows that a long box
    // is not narrowed on the way.
    switch (f.rule) {
    case Rule::Text:
    case Rule::TrimmedText:
    case Rule::TrimmedBlankEmpty: return QStringLiteral("V%1 x").arg(i);
    case Rule::Decimal:
    case Rule::StrictDecimal: return QStringLiteral("%1.25").arg(i);
    case Rule::PlainNumber: return QStringLiteral("%1.5").arg(i);
    case Rule::LongWhole: return QString::number(40000 + i);
    default: return QString::number(i + 2);
    }
}

// Every saved box: the text goes to its column and its running setting, and the next load
// shows it again unchanged.
TEST_F(ConfigSave, EverySettingRoundTripsThroughTheEditor)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // "," decimals must not matter
    QHash<QString, QString> texts = loaded();
    const QList<config::Field> fields = config::fields(edition());
    int i = 0;
    // The counter gives each saved box its own number, so two boxes whose columns were exchanged
    // would show up. Boxes with rule None keep the text they were loaded with.
    for (const config::Field& f : fields)
        if (f.rule != Rule::None)
            texts[f.box] = sampleText(f, ++i);
    const config::SaveResult r = save(texts);
    // Restored before the ASSERT below, which could leave the test early and pass the German
    // locale on to later tests.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.message, config::kSaved);

    // Keeps what the save put into the running settings, because the next line wipes S() for the
    // second load.
    Settings before = S();
    S() = Settings{};  // the load must take everything from the tables, not from memory
    const QHash<QString, QString> again = loaded();
    for (const config::Field& f : fields) {
        if (f.rule == Rule::None)
            continue;
        SCOPED_TRACE(f.box.toStdString());
        EXPECT_EQ(again.value(f.box), texts.value(f.box));
        const QVariant stored = rowValue(f.column);
        const QVariant held = before.value(f.column);
        // For this rule only the row is compared, and as a number; the running setting is left
        // out.
        if (f.rule == Rule::PlainNumber) {
            EXPECT_DOUBLE_EQ(stored.toDouble(), texts.value(f.box).toDouble());
        } else if (held.metaType().id() == QMetaType::QString) {
            EXPECT_EQ(stored.toString(), texts.value(f.box));
            EXPECT_EQ(held.toString(), texts.value(f.box));
        } else {
            EXPECT_DOUBLE_EQ(stored.toDouble(), texts.value(f.box).toDouble());
            EXPECT_DOUBLE_EQ(held.toDouble(), texts.value(f.box).toDouble());
        }
    }
}

TEST_F(ConfigSave, AValueThatDoesNotFitRefusesTheWholeSaveNamingTheField)
{
    setSetting(QStringLiteral("DTPM"), 300);
    setSetting(QStringLiteral("D_FT_SZ"), 11);
    QHash<QString, QString> texts = loaded();
    // 12 is a good value, changed together with the bad one on purpose: were boxes written one by
    // one, the font size could be saved before the margin is refused.
    texts[QStringLiteral("TXT_FONT")] = QStringLiteral("12");
    texts[QStringLiteral("TXT_TP_M")] = QStringLiteral("40000");
    const config::SaveResult r = save(texts);
    EXPECT_EQ(r.status, config::SaveResult::Status::Refused);
    // The box name comes back beside the message so that the form can put the focus there.
    EXPECT_EQ(r.box, QStringLiteral("TXT_TP_M"));
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("TOP MARGINE: \"40000\""))) << r.message.toStdString();
    // Nothing is written or changed, not even the box that was fine.
    EXPECT_EQ(rowValue(QStringLiteral("D_FT_SZ")).toInt(), 11);
    EXPECT_EQ(S().G_D_FT_SZ, 11);
    EXPECT_EQ(S().G_DTPM, 300);

    // The margin is made good again so that the save gets as far as the other box. "yes" must be
    // refused there and not read as 0, as a lenient rule would do.
    texts[QStringLiteral("TXT_TP_M")] = QStringLiteral("300");
    texts[QStringLiteral("TXT_E_RPT")] = QStringLiteral("yes");
    const config::SaveResult letters = save(texts);
    EXPECT_EQ(letters.box, QStringLiteral("TXT_E_RPT"));
    EXPECT_TRUE(letters.message.startsWith(QStringLiteral("END OF REPORT:"))) << letters.message.toStdString();
}

TEST_F(ConfigSave, AFailedWriteLeavesTheRunningSettingsAndTheRowUnchanged)
{
    setSetting(QStringLiteral("DTPM"), 300);
    setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY LAB"));
    QHash<QString, QString> texts = loaded();
    texts[QStringLiteral("TXT_TP_M")] = QStringLiteral("500");
    texts[QStringLiteral("TXT_COMP_NAME")] = QStringLiteral("NEW NAME");
    // The texts are all valid, so the save passes its conversions and fails only at the write.
    refuseRows(programDb(), QStringLiteral("refuse"), QStringLiteral("UPDATE"), QStringLiteral("RPTSS"), {},
               QStringLiteral("disk is full"));
    const config::SaveResult r = save(texts);
    EXPECT_EQ(r.status, config::SaveResult::Status::Failed);
    EXPECT_NE(r.message, config::kSaved);
    EXPECT_TRUE(r.message.contains(QStringLiteral("disk is full"))) << r.message.toStdString();
    // The running settings must not run ahead of the row, or the program would work with values
    // that are gone at the next load.
    EXPECT_EQ(S().G_DTPM, 300);
    EXPECT_EQ(S().G_D_COMP_NAME, QStringLiteral("CITY LAB"));
    EXPECT_EQ(rowValue(QStringLiteral("DTPM")).toInt(), 300);
    EXPECT_EQ(rowValue(QStringLiteral("D_COMP_NAME")).toString(), QStringLiteral("CITY LAB"));

    // A file without its settings row is a failure too, not a quiet success.
    sql(db::engineOf(programDb()) == db::Engine::Sqlite ? QStringLiteral("DROP TRIGGER refuse")
                                                        : QStringLiteral("DROP TRIGGER refuse ON RPTSS"));
    sql(QStringLiteral("DELETE FROM RPTSS"));
    // An UPDATE that matches no row is no error in SQL, so the save has to notice for itself that
    // nothing was written.
    EXPECT_EQ(save(texts).status, config::SaveResult::Status::Failed);
    EXPECT_EQ(S().G_DTPM, 300);
}

TEST_F(ConfigSave, OnlyTheSuperUserMaySave)
{
    setSetting(QStringLiteral("DTPM"), 300);
    QHash<QString, QString> texts = loaded();
    texts[QStringLiteral("TXT_TP_M")] = QStringLiteral("500");
    // The empty string covers a missing user type, which must be refused like the two lower ones.
    for (const QString& type : {users::SADM, users::ADM, QString()}) {
        const config::SaveResult r = save(texts, type);
        EXPECT_EQ(r.status, config::SaveResult::Status::NotAllowed) << type.toStdString();
    }
    EXPECT_EQ(rowValue(QStringLiteral("DTPM")).toInt(), 300);
    EXPECT_EQ(S().G_DTPM, 300);
}

TEST_F(ConfigSave, TheLoadRefreshesFromTheRowAndKeepsWhatDoesNotConvert)
{
    // The held values differ from what the row is given below, so each box shows which of the two
    // it was filled from.
    S().G_DTPM = 250;
    S().G_D_COMP_NAME = QStringLiteral("HELD NAME");
    S().G_D_FT_SZ = 11;
    S().G_D_RPT_TY = 0;  // chosen on the main screen; the editor shows the medium it keeps
    sql(QStringLiteral("UPDATE COMPD SET RPT_TYPE = 1"));
    sql(QStringLiteral("UPDATE RPTSS SET DTPM = NULL, D_COMP_NAME = NULL, D_COMP_AD2 = NULL, DBDL = NULL, "
                       "D_FT_SZ = 40000, D_LEFT_CHW = 40000, D_HB_P = 1.5, D_RPT_TY = 0, D_LN1_SHOW = '7'"));
    const QHash<QString, QString> t = loaded();
    // NULL in the row keeps the held value for DTPM and the company name, but D_COMP_AD2 becomes
    // one blank, in S() as well, and DBDL shows as empty.
    EXPECT_EQ(t.value("TXT_TP_M"), "250");
    EXPECT_EQ(t.value("TXT_COMP_NAME"), "HELD NAME");
    EXPECT_EQ(t.value("TXT_COMP_AD2"), " ");
    EXPECT_EQ(S().G_D_COMP_AD2, " ");
    EXPECT_EQ(t.value("TXT_LN_PG"), "");
    // 40000 does not fit this 16-bit setting, so the held 11 stays; the same 40000 in D_LEFT_CHW
    // is taken, because that setting is wider.
    EXPECT_EQ(t.value("TXT_FONT"), "11");
    EXPECT_EQ(t.value("TXT_LEFT_CHW"), "40000");
    EXPECT_EQ(S().G_D_LEFT_CHW, 40000);
    EXPECT_EQ(t.value("TXT_HB_P"), "1.5");
    EXPECT_EQ(t.value("TXT_LINE_1"), "7");
    // Shows 1 although D_RPT_TY is 0 both in the row and in S(); the 1 was put into COMPD.RPT_TYPE
    // above.
    EXPECT_EQ(t.value("TXT_RPT"), "1");
    EXPECT_EQ(t.value("TXT_PRINT_PLAIN"), "1");
    EXPECT_EQ(t.value("TXT_SL"), "");
}

}  // namespace
}  // namespace kesta::test
