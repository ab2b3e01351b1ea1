// The eliding label: at every width, each line it shows fits the label as the label lays it
// out when it draws it (the same measure the page tour checks captions with), a cut line keeps
// the start and the end of the whole one, and the whole text is the tooltip.
#include "platform/qt/ElidingLabel.h"
#include "platform/qt/PathBox.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Why a shown line does not fit the label or is not the whole line cut in its middle; empty
// when it is.
QString elidedLineMisfit(const plat::ElidingLabel& label, const QString& whole, const QString& shown) {
    const QRect room = label.contentsRect();
    const QRect needed = label.fontMetrics().boundingRect(room, int(label.alignment()) | Qt::TextShowMnemonic, shown);
    if (!room.contains(needed))
        return QStringLiteral("'%1' needs %2 px, has %3").arg(shown).arg(needed.width()).arg(room.width());
    if (shown == whole) return {};
    const qsizetype gap = shown.indexOf(QChar(0x2026));
    if (gap < 0) return QStringLiteral("'%1' is cut without its ellipsis").arg(shown);
    if (!whole.startsWith(shown.left(gap)) || !whole.endsWith(shown.mid(gap + 1)))
        return QStringLiteral("'%1' is not '%2' cut in its middle").arg(shown, whole);
    return {};
}

}  // namespace

TEST(ElidingLabel, EveryLineFitsItsLabelAtEveryWidth) {
    struct Case {
        const char* name;
        const char* family;
        double points;
        bool bold;
        QString text;
    };
    const QString date = QString(26, QLatin1Char(' ')) + QStringLiteral("14-Dec-2026 09:31:25");
    const QString deepTemp = QStringLiteral("/tmp/") + QString(40, QLatin1Char('d')) + QStringLiteral("/") +
                             QString(50, QLatin1Char('e')) + QStringLiteral("/") + QString(52, QLatin1Char('f')) +
                             QStringLiteral("/skm-7Hq2xZ");
    const QString owned = QStringLiteral("/home/operator/.local/share/Skellmar/Calibrations/State DOT/FWD 8002-123");
    const Case cases[] = {
        {"folder with blanks, bold", "Arial", 8.25, true,
         QStringLiteral("Save Directory = %1/InterimCal20261214").arg(owned)},
        {"folder with blanks and its date", "Arial", 9.75, true,
         QStringLiteral("Save Directory = %1/InterimCal20261214\n%2").arg(owned, date)},
        {"deep temporary folder and its date", "Arial", 8.25, false,
         QStringLiteral("Save Directory = %1/InterimCal20261214\n%2").arg(deepTemp, date)},
        {"deep temporary folder, small", "Arial", 6.6, false,
         QStringLiteral("Save Directory = %1/InterimCal20261214 ").arg(deepTemp)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font(QString::fromLatin1(c.family));
        font.setPointSizeF(c.points);
        font.setBold(c.bold);
        plat::ElidingLabel label;
        label.setFont(font);
        label.setFullText(c.text);
        label.show();  // a shown label is resized at once
        EXPECT_EQ(label.fullText(), c.text);
        EXPECT_EQ(label.toolTip(), c.text);
        const QStringList whole = c.text.split(QLatin1Char('\n'));
        const int widest = label.fontMetrics().boundingRect(QRect(0, 0, 4000, 400), 0, c.text).width();
        int misfits = 0;
        for (int width = 40; width <= widest + 4; ++width) {
            label.resize(width, 3 * label.fontMetrics().height());
            const QStringList shown = label.text().split(QLatin1Char('\n'));
            ASSERT_EQ(shown.size(), whole.size()) << width;
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const QString misfit = elidedLineMisfit(label, whole[i], shown[i]);
                if (!misfit.isEmpty() && ++misfits <= 5)
                    ADD_FAILURE() << "at " << width << " px: " << misfit.toStdString();
            }
        }
        EXPECT_EQ(misfits, 0);
        label.resize(widest + 4, 3 * label.fontMetrics().height());
        EXPECT_EQ(label.text(), c.text) << "room for the whole text shows it whole";
    }
}

// The path box cuts its path the same way: at every width the path it shows fits the room its
// text is drawn in, and keeps the path's start and end.
TEST(PathBox, TheShownPathFitsItsBoxAtEveryWidth) {
    const QString deepTemp = QStringLiteral("/tmp/") + QString(40, QLatin1Char('d')) + QStringLiteral("/") +
                             QString(50, QLatin1Char('e')) + QStringLiteral("/skm-PageTour.Start-28020-0/Calibrations");
    for (const char* family : {"Arial", "MS Sans Serif", "Tahoma"})
    for (const double points : {6.6, 8.25, 9.75}) {
        SCOPED_TRACE(std::string(family) + " " + std::to_string(points));
        QFont font(QString::fromLatin1(family));
        font.setPointSizeF(points);
        plat::PathBox box;
        box.setFont(font);
        box.setText(deepTemp);
        box.show();
        const int widest = box.fontMetrics().horizontalAdvance(deepTemp) + 20;
        int misfits = 0;
        for (int width = 60; width <= widest; ++width) {
            box.resize(width, box.sizeHint().height());
            const QString shown = box.shownText();
            const int room = box.textRoom().width();
            const int need = box.fontMetrics().horizontalAdvance(shown);
            if (need > room && ++misfits <= 5)
                ADD_FAILURE() << "at " << width << " px: '" << shown.toStdString() << "' needs " << need << ", has "
                              << room;
            if (shown != deepTemp) {
                const qsizetype gap = shown.indexOf(QChar(0x2026));
                ASSERT_GE(gap, 0) << shown.toStdString();
                EXPECT_TRUE(deepTemp.startsWith(shown.left(gap)) && deepTemp.endsWith(shown.mid(gap + 1)))
                    << shown.toStdString();
            }
        }
        EXPECT_EQ(misfits, 0);
    }
}
