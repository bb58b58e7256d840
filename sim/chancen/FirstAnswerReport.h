// For start-up benchmarks, and only when asked: once the first answer is on screen,
// one line with the time of the steady clock is appended to the file named by
// KOLVARIN_CHANCEN_REPORT_FIRST_ANSWER. Without that variable nothing is installed.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace chancen {

inline constexpr const char* FirstAnswerReportVariable = "KOLVARIN_CHANCEN_REPORT_FIRST_ANSWER";

// Watches the label with this accessible name in `window`: the first time it is
// painted enabled and with a text, the line "first_answer_drawn_ns N" follows the
// frame, N the steady clock's nanoseconds. False when the variable is not set (or
// there is no such label): then nothing watches.
bool ReportFirstAnswerDrawn(QWidget& window, const QString& accessibleName);

// The same for one label.
bool ReportFirstAnswerDrawn(QLabel& label);

} // namespace chancen
