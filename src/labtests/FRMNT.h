#pragma once
// The notes window: ten note lines of the test or report being worked on, one box each.
// Its load shows the shared note lines; leaving a box writes it back into its line; Enter
// in the last box closes the window and hands the focus back to whoever opened it. It hands
// back as every pop-up does (platform/forms/HandBack.h): to the form that opened it last.
#include "platform/forms/VbForm.h"

#include <QPointer>
#include <array>
#include <functional>

class QLineEdit;

namespace kesta {

// NOTE_LINE1 to NOTE_LINE10: the ten shared note lines (index 0 is NOTE_LINE1).
std::array<QString, 10>& NOTE_LINES();

class FRMNT : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMNT");
    FRMNT();

    QLineEdit* TXTNT1;
    QLineEdit* TXTNT2;
    QLineEdit* TXTNT3;
    QLineEdit* TXTNT4;
    QLineEdit* TXTNT5;
    QLineEdit* TXTNT6;
    QLineEdit* TXTNT7;
    QLineEdit* TXTNT8;
    QLineEdit* TXTNT9;
    QLineEdit* TXTNT10;
    const std::array<QLineEdit*, 10>& boxes() const { return boxes_; }
    // The ten boxes' texts as they stand.
    std::array<QString, 10> texts() const;
    // Writes the ten boxes (the window may already be open).
    void setTexts(const std::array<QString, 10>& lines);

    using LinesReceiver = std::function<void(const std::array<QString, 10>&)>;
    // Shows the window (a new one shows the shared note lines) for the form that opens it:
    // linesChanged gets the note lines each time a line is written back, done runs when the
    // window closes: at once after Enter in the last box, and once the window is gone when it
    // is closed any other way. Both replace what an earlier opener had set.
    static FRMNT* openFor(QObject* opener, LinesReceiver linesChanged, std::function<void()> done);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    // The opener and its receivers, as openFor sets them (an opener may also set them one by
    // one; it must then set all three). Nothing reaches an opener that is gone.
    QPointer<QObject> owner;
    LinesReceiver LinesChanged;
    std::function<void()> Done;

private:
    void box_KeyPress(int i, int& k);
    void box_LostFocus(int i);
    // The hand-back: boxes first to last into the shared note lines (the mirror), then the
    // opener's linesChanged.
    void handBack(int first, int last);

    std::array<QLineEdit*, 10> boxes_{};
};

}  // namespace kesta
