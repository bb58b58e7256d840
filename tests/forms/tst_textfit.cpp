// Every designed text fits its control, no label's text runs into another control or out
// of its panel or window, and the labels that size themselves to their text come out as
// wide as designed, with the program's font, at any scale factor (run with QT_SCALE_FACTOR too).

#include "Application.h"
#include "Controls.h"
#include "Form.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QPushButton>
#include <QTest>

#include <set>

class TextFitTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CreateProgram(); }
    void cleanup() { DestroyProgram(); }
    void textsFitTheirControls();
    void labelsOverlapNoOtherControl();
    void autoSizedLabelsComeOutAsDesigned();
};

namespace {

QRect InClientArea(const QWidget* widget, const QRect& rect)
{
    const auto* form = dynamic_cast<const TForm*>(widget->window());
    return rect.translated(widget->mapTo(form->ClientArea(), QPoint(0, 0)));
}

// Where a label draws its text, in its window's client area: the text's advance on one line
// from the label's top edge, placed by its alignment; not clipped, so text too long shows.
QRect TextExtent(const TLabel* label)
{
    const QFontMetrics metrics(label->font());
    const int width = metrics.horizontalAdvance(label->Caption());
    int left = 0;
    if (label->alignment() & Qt::AlignRight) {
        left = label->width() - width;
    } else if (label->alignment() & Qt::AlignHCenter) {
        left = (label->width() - width) / 2;
    }
    return InClientArea(label, QRect(left, 0, width, metrics.height()));
}

QString Describe(const QWidget* control)
{
    QString text;
    if (const auto* label = dynamic_cast<const TLabel*>(control)) {
        text = label->Caption();
    } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        text = button->text();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        text = edit->text();
    }
    const QRect place = InClientArea(control, control->rect());
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromLatin1(control->metaObject()->className()), text)
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height());
}

} // namespace

void TextFitTest::textsFitTheirControls()
{
    qInfo("scale factor %s", qPrintable(qEnvironmentVariable("QT_SCALE_FACTOR", "1")));
    for (TForm* form : Application->Forms()) {
        const QRect client = form->ClientArea()->rect();
        for (const TLabel* label : form->ClientArea()->findChildren<TLabel*>()) {
            const QString where = form->windowTitle() + QStringLiteral(": ") + label->Caption();
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->Caption()) <= label->width(), qPrintable(where));
            QVERIFY2(metrics.height() <= label->height() + 2, qPrintable(where));
            const QRect inWindow(label->mapTo(form->ClientArea(), QPoint(0, 0)), label->size());
            QVERIFY2(client.contains(inWindow), qPrintable(where));
            QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(where));
        }
        for (const QPushButton* button : form->ClientArea()->findChildren<QPushButton*>()) {
            const QString where = form->windowTitle() + QStringLiteral(": ") + button->text();
            // The style's frame and margins come on top of the text.
            QVERIFY2(button->sizeHint().width() <= button->width() + 12, qPrintable(where));
            QVERIFY2(QFontMetrics(button->font()).horizontalAdvance(button->text()) + 6 <= button->width(),
                qPrintable(where));
            QVERIFY2(client.contains(QRect(button->mapTo(form->ClientArea(), QPoint(0, 0)), button->size())),
                qPrintable(where));
        }
    }
}

void TextFitTest::labelsOverlapNoOtherControl()
{
    for (TForm* form : Application->Forms()) {
        QList<QWidget*> controls;
        for (QWidget* widget : form->ClientArea()->findChildren<QWidget*>()) {
            const bool control = dynamic_cast<TLabel*>(widget) != nullptr || dynamic_cast<TControl*>(widget) != nullptr;
            if (control && widget->isVisibleTo(form)) {
                controls << widget;
            }
        }
        for (const QWidget* widget : std::as_const(controls)) {
            const auto* label = dynamic_cast<const TLabel*>(widget);
            if (label == nullptr || label->Caption().isEmpty()) {
                continue;
            }
            const QRect text = TextExtent(label);
            const QString where = form->windowTitle() + QStringLiteral(": ") + Describe(label);
            // Inside its panel's bevel, or its window's client area.
            const QWidget* parent = label->parentWidget();
            QVERIFY2(InClientArea(parent, parent->contentsRect()).contains(text), qPrintable(where));
            QVERIFY2(form->ClientArea()->rect().contains(text), qPrintable(where));
            for (const QWidget* other : std::as_const(controls)) {
                // Another label's box may overlap by design; what it draws may not.
                const auto* otherLabel = dynamic_cast<const TLabel*>(other);
                if (other == label || other->isAncestorOf(label)
                    || (otherLabel != nullptr && otherLabel->Caption().isEmpty())) {
                    continue;
                }
                const QRect occupied
                    = otherLabel != nullptr ? TextExtent(otherLabel) : InClientArea(other, other->rect());
                QVERIFY2(
                    !text.intersects(occupied), qPrintable(where + QStringLiteral(" runs into ") + Describe(other)));
            }
        }
    }
}

void TextFitTest::autoSizedLabelsComeOutAsDesigned()
{
    // The designed widths are what the layout's font yields. The face matches them within
    // 2 pixels, except where the allowance says otherwise.
    struct Designed {
        TLabel* label;
        int width;
        int allowance; // pixels either way
        const char* reason; // why more than 2 pixels are allowed
    };
    constexpr int Near = 2;
    // Where no size of the face comes within 2 pixels without putting other labels further off:
    const char* const boldNarrower = "the face's bold at 11 px runs narrower; at 12 px its line is 14 px, over 13";
    const std::vector<Designed> designed{
        {Form1->Label1, 47, 4, boldNarrower},
        {Form1->Label14, 33, 4, boldNarrower},
        {Form1->Label27, 19, Near, nullptr},
        {Form1->Label25, 34, Near, nullptr},
        {Form1->Label15, 5, Near, nullptr},
        {Form1->Label28, 67, Near, nullptr},
        {Form1->Label16, 65, Near, nullptr},
        {Form1->Label24, 39, Near, nullptr},
        {Form1->Label34, 53, Near, nullptr},
        {Form1->Label29, 34, Near, nullptr},
        {Form1->Label33, 34, Near, nullptr},
        {Form1->Label38, 34, Near, nullptr},
        {Form1->Label35, 34, Near, nullptr},
        {Form2->Label1, 206, Near, nullptr},
        {Form3->Label1, 78, Near, nullptr},
        {Form3->Label2, 34, Near, nullptr},
        {Form3->Label3, 85, Near, nullptr},
        {Form3->Label4, 34, Near, nullptr},
        {Form4->Label1, 90, 3,
            "the face's regular at 10 px runs narrower here; at 11 px most texts run 3 to 10 px wider and "
            "\"Maximaler Verlust:\" reaches its field"},
        {Form5->Label2, 167, 3,
            "the notice face at 14 px runs wider here; at 13 px every notice runs 7 to 17 px narrower"},
        {Form5->Label1, 191, Near, nullptr},
        {Form6->Label2, 136, 3, "the notice face at 14 px runs narrower here; see Form5.Label2"},
        {Form6->Label1, 158, Near, nullptr},
        {Form6->Label3, 77, Near, nullptr},
    };
    std::set<const TLabel*> listed;
    for (const auto& [label, width, allowance, reason] : designed) {
        const QString where = label->window()->windowTitle() + QStringLiteral(": \"") + label->Caption()
            + QStringLiteral("\" is %1 px wide, designed %2").arg(label->width()).arg(width)
            + (reason != nullptr ? QStringLiteral(" (%1)").arg(QString::fromLatin1(reason)) : QString());
        QVERIFY2(label->AutoSize(), qPrintable(where));
        QVERIFY2(qAbs(label->width() - width) <= allowance, qPrintable(where));
        listed.insert(label);
    }
    // Every label that sizes itself is in the table.
    for (TForm* form : Application->Forms()) {
        for (const TLabel* label : form->ClientArea()->findChildren<TLabel*>()) {
            QVERIFY2(!label->AutoSize() || listed.count(label) == 1,
                qPrintable(form->windowTitle() + QStringLiteral(": ") + label->Caption()));
        }
    }
}

QTEST_MAIN(TextFitTest)
#include "tst_textfit.moc"
