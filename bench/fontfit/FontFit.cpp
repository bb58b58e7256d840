// Measures how well font faces reproduce the designed widths of the windows' auto-sized
// labels. The labels fall into three groups: the window font, regular and bold, and the
// notices' bold font. For each face, group and pixel size whose line fits the group's designed
// line, it counts the labels within 2 px of their designed width and those wider than the room
// up to their neighbour, and prints each face's best size per group.
// Usage: font_fit [--all] [--every] [--vertical-hinting|--no-hinting] [FAMILY...]
// (--all: every label's width; --every: every size whose line fits, not only the best;
// the program's full hinting unless another is asked for; default: the candidate list below;
// QT_SCALE_FACTOR=1.5 measures at that scale)

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

enum class Style { Regular, Bold, Notice };

struct LabelDesign {
    const char* where;
    const char* text;
    Style style;
    int width; // designed width
    int room; // from the label's left edge to the next control or its parent's inner edge
};

// The auto-sized labels of the six windows.
const LabelDesign Labels[] = {
    {"Form1.Label1", "Eingabe", Style::Bold, 47, 51},
    {"Form1.Label14", "Setze", Style::Bold, 33, 69},
    {"Form1.Label27", "auf", Style::Bold, 19, 64},
    {"Form1.Label25", "Coup:", Style::Bold, 34, 39}, // to the centred "--" of Label37
    {"Form1.Label28", "Anfangssaldo:", Style::Regular, 67, 67 + 40},
    {"Form1.Label29", "Stücke", Style::Regular, 34, 40},
    {"Form1.Label16", "Einsatz Coup:", Style::Regular, 65, 65 + 40},
    {"Form1.Label24", "Gewinn:", Style::Regular, 39, 39 + 60},
    {"Form1.Label34", "Saldo Neu:", Style::Regular, 53, 53 + 50},
    {"Form1.Label33", "Stücke", Style::Regular, 34, 41},
    {"Form2.Label1", "Bitte geben Sie hier Ihren Anfangssaldo ein:", Style::Regular, 206, 217},
    {"Form3.Label1", "Gewinnvorgabe:", Style::Regular, 78, 88},
    {"Form3.Label2", "Stücke", Style::Regular, 34, 48},
    {"Form3.Label3", "Maximaler Verlust:", Style::Regular, 85, 88},
    {"Form4.Label1", "Wirklich Beenden?", Style::Regular, 90, 121},
    {"Form5.Label2", "Herzlichen Glückwunsch", Style::Notice, 167, 195},
    {"Form5.Label1", "Das Gewinnziel ist erreicht! ", Style::Notice, 191, 203},
    {"Form6.Label2", "Leider Pech gehabt", Style::Notice, 136, 185},
    {"Form6.Label1", "Die Verlustbegrenzung", Style::Notice, 158, 193},
    {"Form6.Label3", "ist erreicht!", Style::Notice, 77, 153},
};

constexpr int WindowLine = 13; // the window font's designed line height
constexpr int NoticeLine = 16; // the notices' bold font

const char* const Candidates[] = {"DejaVu Sans", "DejaVu Sans Condensed", "Liberation Sans", "Liberation Sans Narrow",
    "Arimo", "Carlito", "Noto Sans", "Open Sans", "Roboto", "Roboto Condensed", "PT Sans", "PT Sans Narrow",
    "PT Sans Caption", "Cantarell", "Lato", "FreeSans", "Inter", "Oxygen-Sans", "Go", "Clear Sans", "Cabin", "Karla",
    "Junction", "Verana Sans", "Nimbus Sans [UKWN]", "Nimbus Sans Narrow [UKWN]", "Noto Sans Display"};

QFont::HintingPreference Hinting = QFont::PreferFullHinting;

QFont Face(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(Hinting);
    return font;
}

struct Score {
    int pixels = 0;
    int line = 0;
    int labels = 0;
    int within2 = 0;
    int overlaps = 0;
    int sumDiff = 0;
    int maxDiff = 0;
    QString rows;

    // Fewer overlaps first, then more labels within 2 px, then the smaller total difference.
    [[nodiscard]] bool BetterThan(const Score& other) const
    {
        if (overlaps != other.overlaps) {
            return overlaps < other.overlaps;
        }
        if (within2 != other.within2) {
            return within2 > other.within2;
        }
        return sumDiff < other.sumDiff;
    }
};

Score Measure(const QString& family, Style style, int pixels)
{
    Score score;
    score.pixels = pixels;
    const QFont font = Face(family, pixels, style != Style::Regular);
    score.line = QFontMetrics(font).height();
    for (const LabelDesign& label : Labels) {
        if (label.style != style) {
            continue;
        }
        const int width = QFontMetrics(font).horizontalAdvance(QString::fromUtf8(label.text));
        const int diff = width - label.width;
        ++score.labels;
        score.within2 += std::abs(diff) <= 2 ? 1 : 0;
        score.overlaps += width > label.room ? 1 : 0;
        score.sumDiff += std::abs(diff);
        score.maxDiff = std::max(score.maxDiff, std::abs(diff));
        score.rows += QStringLiteral("    %1 \"%2\": designed %3, measured %4 (%5)%6\n")
                          .arg(QString::fromUtf8(label.where), QString::fromUtf8(label.text))
                          .arg(label.width)
                          .arg(width)
                          .arg(diff > 0 ? QStringLiteral("+%1").arg(diff) : QString::number(diff))
                          .arg(width > label.room ? QStringLiteral(" OVERLAP") : QString());
    }
    return score;
}

// The pixel sizes of a face whose line fits the group's designed line, the best first.
std::vector<Score> Sizes(const QString& family, Style style)
{
    const int line = style == Style::Notice ? NoticeLine : WindowLine;
    std::vector<Score> scores;
    for (int pixels = line - 6; pixels <= line + 2; ++pixels) {
        Score score = Measure(family, style, pixels);
        if (score.line <= line) {
            scores.push_back(std::move(score));
        }
    }
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.BetterThan(b); });
    return scores;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QTextStream out(stdout);
    QStringList families = QGuiApplication::arguments().mid(1);
    const bool details = families.removeAll(QStringLiteral("--all")) > 0;
    const bool every = families.removeAll(QStringLiteral("--every")) > 0;
    if (families.removeAll(QStringLiteral("--vertical-hinting")) > 0) {
        Hinting = QFont::PreferVerticalHinting;
    }
    if (families.removeAll(QStringLiteral("--no-hinting")) > 0) {
        Hinting = QFont::PreferNoHinting;
    }
    if (families.isEmpty()) {
        for (const char* family : Candidates) {
            families << QString::fromUtf8(family);
        }
    }
    const QStringList installed = QFontDatabase::families();
    const std::pair<Style, const char*> groups[]
        = {{Style::Regular, "regular"}, {Style::Bold, "bold"}, {Style::Notice, "notice"}};
    out << "face | regular: px, line, within 2 px | bold | notice | all within 2 px | overlaps | sum |diff|\n";
    QString rows;
    for (const QString& family : families) {
        if (!installed.contains(family)) {
            out << family << " | not installed\n";
            continue;
        }
        out << family;
        Score total;
        for (const auto& [style, name] : groups) {
            const std::vector<Score> scores = Sizes(family, style);
            const Score& best = scores.front();
            out << " | " << best.pixels << " px, " << best.line << ", " << best.within2 << "/" << best.labels;
            total.labels += best.labels;
            total.within2 += best.within2;
            total.overlaps += best.overlaps;
            total.sumDiff += best.sumDiff;
            for (const Score& score : scores) {
                if (every || &score == &best) {
                    rows += QStringLiteral("%1, %2 %3 px (line %4): %5/%6 within 2 px, %7 overlapping\n")
                                .arg(family, QString::fromUtf8(name))
                                .arg(score.pixels)
                                .arg(score.line)
                                .arg(score.within2)
                                .arg(score.labels)
                                .arg(score.overlaps);
                    if (details) {
                        rows += score.rows;
                    }
                }
            }
        }
        out << " | " << total.within2 << "/" << total.labels << " | " << total.overlaps << " | " << total.sumDiff
            << "\n";
    }
    if (details || every) {
        out << "\n" << rows;
    }
    return 0;
}
