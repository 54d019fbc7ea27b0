// Column widths from the widest texts: measuring only the few texts that are widest by
// the sum of their characters' advances gives the widths that measuring every cell
// gives, also where the number of characters misleads (narrow Latin against wide CJK,
// wide capitals against longer narrow texts, bold cells).
#include "TestSupport.h"

#include "budget/BudgetHelpers.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"

#include <QFontMetrics>

namespace {
// A column width in twips as the grid keeps it.
int Kept(int twips) {
    FlexGrid g;
    g.setColWidth(1, twips);
    return g.ColWidth(1);
}

QStringList Times(int n, const QString& text) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << text;
    return out;
}
}

class TestWidestTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void widthsEqualTheFullMeasurement_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("boldRows");  // indexes into texts
        QTest::newRow("fewer texts than are measured") << QStringList{"a", "中文", "WWW", ""} << QList<int>{};
        QTest::newRow("narrow Latin outnumbers wide CJK")
            << Times(12, QString(16, QLatin1Char('i'))) + QStringList{"中文名称测试甲乙"} + Times(12, "l1l1l1l1l1l") << QList<int>{};
        QTest::newRow("wide capitals among longer narrow texts")
            << QStringList{"WWWWWWWWW"} + Times(20, "iiiiiiiiiiiiiii") + Times(20, "f.t,j;l:i|!r") << QList<int>{};
        QTest::newRow("codes of one length, one with wide letters")
            << [] {
                   QStringList t;
                   for (int i = 0; i < 100; ++i) t << QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0'));
                   t.insert(57, QStringLiteral("MWM0001"));
                   return t;
               }()
            << QList<int>{};
        QTest::newRow("blanks, tabs and empty cells")
            << QStringList{"", "   ", "\t\t", "a b", "", "x"} + Times(10, "ab") << QList<int>{};
        QTest::newRow("characters beyond the basic plane")
            << Times(10, "abcdef") + QStringList{QStringLiteral("😀😀"), QStringLiteral("𠀀𠀁中")} << QList<int>{};
        QTest::newRow("bold cells measured in bold")
            << Times(10, "收入合计12") + Times(10, "收入合计1") << QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    }
    void widthsEqualTheFullMeasurement() {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, boldRows);
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(1 + int(texts.size()));
        for (int i = 0; i < texts.size(); ++i) {
            grid.setTextMatrix(i + 1, 1, texts[i]);
            grid.setCellFontBold(i + 1, 1, boldRows.contains(i));
        }
        QFont boldFont = grid.font();
        boldFont.setBold(true);
        const QFontMetrics regular(grid.font()), bold(boldFont);
        int widest = 0, widestBold = 0;
        for (int i = 0; i < texts.size(); ++i) {
            widest = qMax(widest, regular.horizontalAdvance(texts[i]));
            widestBold = qMax(widestBold, (boldRows.contains(i) ? bold : regular).horizontalAdvance(texts[i]));
        }

        WidestTexts plain(grid.font(), 2), marked(grid.font(), 2);
        for (int i = 0; i < texts.size(); ++i) {
            plain.Offer(1, texts[i]);
            marked.Offer(1, texts[i], boldRows.contains(i));
        }
        QCOMPARE(plain.Pixels(1), widest);
        QCOMPARE(marked.Pixels(1), widestBold);
        QCOMPARE(plain.Pixels(0), 0);

        // The screens' helpers: every cell in the screen's font, and bold cells in bold.
        grid.setFixedAlignment(1, flexAlignCenterCenter);
        AutoFitGrid(&grid, &grid);
        QCOMPARE(grid.ColWidth(1), Kept(PxToTwips(widest) + 90));
        grid.setColWidth(1, 15);
        GrowColumnsMeasured(&grid, 1, grid.Rows() - 1, 1, 1);
        QCOMPARE(grid.ColWidth(1), Kept(PxToTwips(widestBold) + 90));
    }
};

QTEST_MAIN(TestWidestTexts)
#include "tst_widesttexts.moc"
