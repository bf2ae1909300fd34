#pragma once
// The notes window: ten note lines of the test or report being worked on, one box each.
// Its load shows the shared note lines; leaving a box writes it back into its line; Enter
// in the last box closes the window and hands the focus back to whoever opened it.
#include "platform/forms/VbForm.h"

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

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    // Set by the form that opened the window: who it belongs to, what to do when a line was
    // written back, and where the focus goes when Enter in the last box closes it.
    QObject* owner = nullptr;
    std::function<void(const std::array<QString, 10>&)> LinesChanged;
    std::function<void()> Done;

private:
    void box_KeyPress(int i, int& k);
    void box_LostFocus(int i);

    std::array<QLineEdit*, 10> boxes_{};
};

}  // namespace kesta
