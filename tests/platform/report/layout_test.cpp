/*
 * Loads report layouts from the program's own set, from JSON files in the lab folder and from
 * literal JSON, and compares the resulting sections, controls, fonts and margins. The fixture
 * points the program folder at a temporary directory, where tests write lab files before calling
 * load. Layouts that name a base are checked for both what they change and what they inherit.
 * Faulty input is checked by the error text or by the log, depending on whether the layout is
 * refused or another can take its place.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "common/AppPaths.h"
#include "common/Log.h"
#include "platform/report/ReportLayout.h"
#include "ReportTestSupport.h"

using namespace kesta;

namespace {

// Files a lab puts in its layouts folder, removed again after each test.
class ReportLayoutFiles : public ::testing::Test {
protected:
    // A program folder of its own, so the test does not depend on a folder another test
    // set and removed.
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so nothing is written to a folder
        // that was not set up.
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(AppPaths::setHome(home_.path()));
    }
    // Runs after a fatal failure in the test body too, and before home_ is destroyed, so the
    // folder still exists when it is cleared.
    void TearDown() override { QDir(reportlayouts::labFolder()).removeRecursively(); }
    // GoogleTest builds a new fixture object for each test, so each gets a new directory, deleted
    // with the object.
    QTemporaryDir home_;

    // Writes one lab layout. WriteOnly truncates, so a second call with the same name replaces the
    // file, and the QFile closes on return, which flushes the data before the caller loads it. A
    // failed ASSERT only leaves this helper; the calling test goes on.
    void labFile(const QString& name, const QByteArray& json)
    {
        QDir().mkpath(reportlayouts::labFolder());
        QFile f(QDir(reportlayouts::labFolder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }

    // Looks up a control by name and returns a reference into the layout, so the layout must
    // outlive the result. A missing name is recorded as a failure but does not stop the test.
    static const ReportControl& control(const ReportLayout& l, const QString& name)
    {
        const auto at = l.find(name);
        EXPECT_TRUE(at.has_value()) << name.toStdString();
        // Static, so that the reference returned for a missing control stays valid after the
        // return.
        static const ReportControl none;
        // The pair from find holds the section number, counted from 1 as section() expects, and
        // the control's index within that section, counted from 0.
        return at ? l.section(at->first)->controls[at->second] : none;
    }
};

}  // namespace

TEST_F(ReportLayoutFiles, CultureReportLayoutIsBuiltIn)
{
    // Asks in lower case on purpose: the name of a layout is matched without regard to case.
    const auto l = reportlayouts::load(QStringLiteral("rptcu"));
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->caption, QStringLiteral("CULTURE"));
    EXPECT_EQ(l->width, 11834);
    EXPECT_EQ(l->font, (FontSpec{QStringLiteral("Arial"), 8.25, 400}));
    EXPECT_EQ(l->pageTwips(), QSize(11906, 16838));  // A4

    const QStringList names = {"Section4", "Section2", "Section1", "Section3", "Section5"};
    const int heights[] = {0, 5310, 225, 0, 2985};
    const int counts[] = {0, 37, 4, 0, 9};
    ASSERT_EQ(l->sections.size(), 5);
    // The sections list counts from 0 while section() counts from 1: sections[2], 225 high, is the
    // one that section(3) returns.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l->sections[i].name, names[i]);
        EXPECT_EQ(l->sections[i].height, heights[i]);
        EXPECT_EQ(l->sections[i].controls.size(), counts[i]) << names[i].toStdString();
    }

    const FontSpec t1125{QStringLiteral("Times New Roman"), 11.25, 400};
    const struct {
        const char* name;
        int section;
        ControlKind kind;
        QRect rect;
        FontSpec font;
        int align;
        bool visible, grow;
        const char* text;  // caption, or the bound column of a text box
    } rows[] = {
        {"LBLNR", 2, ControlKind::Label, {8700, 4454, 2486, 255}, {"Times New Roman", 12, 400}, 0, true, false, "Ref Range"},
        {"LINE2", 2, ControlKind::Line, {210, 4267, 10976, 0}, l->font, 0, true, false, ""},
        {"lblr", 2, ControlKind::Label, {7350, 3434, 1800, 270}, t1125, 0, true, false, "Ref No.               :"},
        {"lbldr", 2, ControlKind::Label, {2220, 3159, 5030, 285}, t1125, 0, true, true, ""},
        {"Label11", 2, ControlKind::Label, {0, 2250, 11186, 300}, t1125, 2, false, false, "LABORATORY INVESTIGATION REPORT"},
        {"lblhd1", 2, ControlKind::Label, {0, 200, 11186, 600}, {"Times New Roman", 18, 700}, 2, false, true, ""},
        {"LBLHD2", 2, ControlKind::Label, {0, 700, 11186, 500}, {"Times New Roman", 14.25, 700}, 2, false, false, ""},
        {"IMG4", 2, ControlKind::Image, {9639, 0, 1140, 705}, l->font, 0, false, false, ""},
        {"Text3", 3, ControlKind::TextBox, {8700, 0, 2486, 225}, {"Times New Roman", 9.75, 400}, 0, true, true, "n_v"},
        {"lbldgr", 5, ControlKind::Label, {6918, 1367, 4268, 330}, {"Bookman Old Style", 9, 300}, 2, false, false, ""},
        {"LBLDG2", 5, ControlKind::Label, {6918, 1701, 4260, 285}, {"Arial", 9, 400}, 2, true, false, "Signature"},
        {"LBL_FT1", 5, ControlKind::Label, {270, 2134, 10902, 300}, l->font, 0, false, false, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Searches in upper case but compares the stored name below with its own spelling: "lblr"
        // is found as "LBLR" and must still be called "lblr".
        const auto at = l->find(QString::fromLatin1(r.name).toUpper());
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(at->first, r.section);
        const ReportControl& c = l->section(at->first)->controls[at->second];
        EXPECT_EQ(c.name, QString::fromLatin1(r.name));
        EXPECT_EQ(c.kind, r.kind);
        EXPECT_EQ(QRect(c.left, c.top, c.width, c.height), r.rect);
        // fontOf gives the font in effect. Rows that expect l->font are those where the report
        // font applies.
        EXPECT_EQ(l->fontOf(c), r.font);
        EXPECT_EQ(c.alignment, r.align);
        EXPECT_EQ(c.visible, r.visible);
        EXPECT_EQ(c.canGrow, r.grow);
        EXPECT_EQ(c.kind == ControlKind::TextBox ? c.field : c.caption, QString::fromUtf8(r.text));
    }
    // Only the footer statements take the report font.
    for (const char* n : {"LBL_FT1", "LBL_FT2", "LBL_FT3"})
        EXPECT_FALSE(control(*l, QString::fromLatin1(n)).font.has_value()) << n;
}

TEST_F(ReportLayoutFiles, DerivedLayoutSaysOnlyWhatDiffers)
{
    // The keys of sectionHeights are section numbers from 1. Control names here differ in case
    // from the base, as "text1" for Text1, to show that changes find their control either way.
    labFile("RPTCU_M.json", R"({
      "base": "RPTCU",
      "sectionHeights": {"3": 285, "5": 3015},
      "set": {"text1": {"font": {"size": 11.25}}, "LBLHD1": {"font": {"size": 24}},
              "LBL_FT2": {"font": {"bold": true}}, "LBLUHID": {"visible": true, "left": 5900}},
      "hide": ["lbldg2"],
      "remove": ["IMG4"],
      "add": [{"section": 2, "name": "LBLQR", "kind": "barcode", "left": 9000, "top": 0,
               "width": 2000, "height": 600, "align": "right"}]
    })");
    const auto m = reportlayouts::load(QStringLiteral("RPTCU_M"));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->name, QStringLiteral("RPTCU_M"));
    EXPECT_EQ(m->caption, QStringLiteral("CULTURE"));
    EXPECT_EQ(m->section(3)->height, 285);
    EXPECT_EQ(m->section(5)->height, 3015);
    EXPECT_EQ(m->section(2)->height, 5310);
    // A font change keeps what it does not name.
    EXPECT_EQ(m->fontOf(control(*m, "Text1")), (FontSpec{"Times New Roman", 11.25, 400}));
    // Only the size is named, so 18 becomes 24 while the face and the weight of 700 come from the
    // base.
    EXPECT_EQ(m->fontOf(control(*m, "lblhd1")), (FontSpec{"Times New Roman", 24, 700}));
    // A control without a font of its own starts from the report font.
    EXPECT_EQ(m->fontOf(control(*m, "LBL_FT2")), (FontSpec{"Arial", 8.25, 700}));
    EXPECT_TRUE(control(*m, "LBLUHID").visible);
    // Only left and visible were set, so top on the next line must still be the base's 3434.
    EXPECT_EQ(control(*m, "LBLUHID").left, 5900);
    EXPECT_EQ(control(*m, "LBLUHID").top, 3434);
    EXPECT_FALSE(control(*m, "LBLDG2").visible);
    EXPECT_FALSE(m->find("IMG4").has_value());
    EXPECT_EQ(m->section(2)->controls.size(), 37);  // one removed, one added
    EXPECT_EQ(m->section(2)->controls.last().name, QStringLiteral("LBLQR"));
    EXPECT_EQ(m->section(2)->controls.last().kind, ControlKind::Barcode);

    // The base itself is untouched.
    const auto base = reportlayouts::load(QStringLiteral("RPTCU"));
    // Loading the base again after the derived layout shows that the changes went into a copy and
    // not into anything shared between loads.
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(base->section(3)->height, 225);
    EXPECT_TRUE(base->find("IMG4").has_value());
    EXPECT_TRUE(control(*base, "LBLDG2").visible);
}

TEST_F(ReportLayoutFiles, LabFileReplacesTheProgramsLayoutOfItsName)
{
    // The file has the same name as its own base. The base must then mean the program's layout,
    // since reading this file again would go round in a circle.
    labFile("rptcu.json", R"({"base": "RPTCU", "caption": "CULTURE REPORT",
                              "margins": {"left": 200}, "set": {"Label2": {"caption": "Test"}}})");
    auto l = reportlayouts::load(QStringLiteral("RPTCU"));
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->caption, QStringLiteral("CULTURE REPORT"));
    EXPECT_EQ(l->margins.left, 200);
    // Only left is named, so the top margin keeps its default.
    EXPECT_EQ(l->margins.top, Margins{}.top);
    EXPECT_EQ(control(*l, "Label2").caption, QStringLiteral("Test"));
    EXPECT_EQ(l->section(2)->controls.size(), 37);

    // A broken lab file is logged and the program's own layout prints.
    for (const QByteArray& broken : {QByteArray(R"({"base": "RPTCU", "set": {"Label2": {"heigth": 300}}})"),
                                     QByteArray("{ not json")}) {
        // The first text is valid JSON with a misspelt property, the second is not JSON at all;
        // both must lead to the same fallback. Where file names are case-sensitive, rptcu.json
        // still lies beside this file, so the checks also need the exact spelling to win.
        labFile("RPTCU.json", broken);
        // Emptied before each load, so that the entry checked below comes from this file and not
        // from the previous round.
        clearRecentLog();
        l = reportlayouts::load(QStringLiteral("RPTCU"));
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->caption, QStringLiteral("CULTURE"));
        EXPECT_EQ(control(*l, "Label2").caption, QStringLiteral("Test Description"));
        ASSERT_FALSE(recentLog().isEmpty());
        EXPECT_TRUE(recentLog().last().contains(QStringLiteral("RPTCU.json"))) << recentLog().last().toStdString();
    }
}

TEST_F(ReportLayoutFiles, FaultyLayoutsAreRefusedWithTheReason)
{
    // These two name each other as base. The case based on LOOPA enters the loop from outside:
    // BAD, LOOPA, LOOPB and LOOPA again.
    labFile("LOOPA.json", R"({"base": "LOOPB"})");
    labFile("LOOPB.json", R"({"base": "LOOPA"})");
    // Each text is paired with a fragment of the message it must cause. The fragment names the
    // fault, so a layout refused for some other reason fails the test.
    const struct {
        const char* json;
        const char* why;
    } cases[] = {
        {R"({"base": "NOSUCH"})", "no layout named NOSUCH"},
        {R"({"base": "LOOPA"})", "circle"},
        {R"({"base": "RPTCU", "add": [{"section": 5, "name": "lblPN", "kind": "label"}]})", "two controls are named"},
        {R"({"base": "RPTCU", "set": {"NOPE": {"visible": false}}})", "no control NOPE"},
        {R"({"base": "RPTCU", "hide": ["NOPE"]})", "no control NOPE"},
        {R"({"base": "RPTCU", "sectionHeights": {"6": 100}})", "not 1 to 5"},
        {R"({"base": "RPTCU", "set": {"Text1": {"align": 3}}})", "align"},
        {R"({"base": "RPTCU", "set": {"Text1": {"width": -5}}})", "negative"},
        {R"({"base": "RPTCU", "set": {"Text1": {"kind": "label"}}})", "cannot be changed"},
        {R"({"base": "RPTCU", "set": {"Text1": {"top": 10.5}}})", "whole number"},
        {R"({"sections": [{}, {}, {}, {}]})", "exactly five sections"},
        {R"({"sections": [{}, {}, {"controls": [{"name": "A", "kind": "circle"}]}, {}, {}]})", "kind"},
        {R"({"sections": [{}, {}, {"controls": [{"kind": "label"}]}, {}, {}]})", "needs a \"name\""},
        {R"({"width": 100, "colour": "red", "sections": [{}, {}, {}, {}, {}]})", "unknown property \"colour\""},
        {R"({"page": {"size": "B9"}, "sections": [{}, {}, {}, {}, {}]})", "size must be"},
        {R"([1, 2])", "not a JSON object"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto l = reportlayouts::fromJson(QStringLiteral("BAD"), c.json, &error);
        EXPECT_FALSE(l.has_value()) << c.json;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.why))) << c.json << " -> " << error.toStdString();
    }
    QString error;
    // An unknown name must give a reason through load as well, not only through fromJson.
    EXPECT_FALSE(reportlayouts::load(QStringLiteral("NOSUCH"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ReportLayoutFiles, LayoutPicturesLoadFromTheProgramFolder)
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(AppPaths::file(QStringLiteral("layout-logo.png"))));
    // Cleared just before the load, because the number of entries is checked exactly below.
    clearRecentLog();
    const auto l = reportlayouts::fromJson(QStringLiteral("PICS"), R"({"base": "RPTCU",
        "set": {"IMG3": {"picture": "layout-logo.png"}, "IMG4": {"picture": "missing.png"}}})");
    ASSERT_TRUE(l.has_value());
    // The size of 20 x 10 shows that the file saved above was read, found by its bare name in the
    // program folder.
    EXPECT_EQ(control(*l, "IMG3").picture.size(), QSize(20, 10));
    EXPECT_TRUE(control(*l, "IMG4").picture.isNull());
    // A missing picture does not refuse the layout: the control keeps a null picture and one log
    // entry names the file. The picture that was found must log nothing.
    ASSERT_EQ(recentLog().size(), 1);
    EXPECT_TRUE(recentLog().first().contains(QStringLiteral("missing.png")));
    QFile::remove(AppPaths::file(QStringLiteral("layout-logo.png")));
}
