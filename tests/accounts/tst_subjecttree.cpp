// The subject tree built from flat rows: parents found by code, code order kept among
// children, and rows that a tree cannot hold (orphans, repeated codes, circles).
#include "AccountsFixture.h"
#include "Driver.h"

#include "common/SubjectTree.h"
#include "common/TreeView.h"

namespace {
// Rows as "code>parent" blank separated (no ">": top level), in the order read.
QList<SubjectTree::Subject> Rows(const QString& codes) {
    QList<SubjectTree::Subject> rows;
    for (const QString& t : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.append({t.section(QLatin1Char('>'), 0, 0), QStringLiteral("名") + t.section(QLatin1Char('>'), 0, 0),
                     t.section(QLatin1Char('>'), 1)});
    return rows;
}
// The tree as "key" lines, two blanks per level.
QString Shape(const TreeView& tree) {
    QStringList lines;
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(&tree)); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
        lines << QString(depth * 2, QLatin1Char(' ')) + TreeView::Key(*it).mid(1);
    }
    return lines.join(QLatin1Char('|'));
}
}

class TestSubjectTree : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void build_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("orphans");
        QTest::addColumn<int>("circles");
        QTest::addColumn<int>("duplicates");
        QTest::newRow("five levels, children in code order")
            << "1 2 9>1 11>1 101>9 1001>101 10001>1001 10002>1001"
            << "1|  9|    101|      1001|        10001|        10002|  11|2" << 0 << 0 << 0;
        QTest::newRow("an empty parent code is the top level") << "1 2> 3>1" << "1|  3|2" << 0 << 0 << 0;
        QTest::newRow("orphan shown at the top level with its subtree")
            << "1 5>7 51>5" << "1|5|  51" << 1 << 0 << 0;
        QTest::newRow("repeated code shown once, by its first row")
            << "1 2 3>1 3>2 31>3" << "1|  3|    31|2" << 0 << 0 << 1;
        QTest::newRow("circle cut at its first subject, tail kept below")
            << "1 22>33 33>44 44>22 55>33" << "1|22|  44|    33|      55" << 0 << 1 << 0;
        QTest::newRow("a subject that is its own parent") << "1 2>2 3>2" << "1|2|  3" << 0 << 1 << 0;
        QTest::newRow("a circle below a sound root is cut, the root stays")
            << "1 2>1 30>40 40>30" << "1|  2|30|  40" << 0 << 1 << 0;
        QTest::newRow("empty chart") << "" << "" << 0 << 0 << 0;
    }
    void build() {
        QFETCH(QString, rows);
        QFETCH(QString, shape);
        TreeView tree;
        const SubjectTree::Problems p = SubjectTree::Build(&tree, Rows(rows));
        QCOMPARE(Shape(tree), shape);
        QTEST(p.orphans, "orphans");
        QTEST(p.circles, "circles");
        QTEST(p.duplicates, "duplicates");
        // Every code is shown exactly once.
        QSet<QString> codes;
        for (const auto& r : Rows(rows)) codes.insert(r.code);
        QCOMPARE(tree.Count(), int(codes.size()));

        // The same rows with the children waiting: the top level is made at once, the
        // tree counts as a whole build, a node opened shows its children, and every
        // subject asked for by its key (the deepest first) is found in the same place.
        TreeView waiting;
        SubjectTree::BuildOptions deferred;
        deferred.deferChildren = true;
        const SubjectTree::Problems q = SubjectTree::Build(&waiting, Rows(rows), deferred);
        QCOMPARE(q.orphans, p.orphans);
        QCOMPARE(q.circles, p.circles);
        QCOMPARE(q.duplicates, p.duplicates);
        QCOMPARE(waiting.topLevelItemCount(), tree.topLevelItemCount());
        QCOMPARE(waiting.Count(), tree.Count());
        if (waiting.topLevelItemCount() > 0) {
            QTreeWidgetItem* first = waiting.topLevelItem(0);
            waiting.expandItem(first);
            QCOMPARE(first->childCount(), tree.topLevelItem(0)->childCount());
        }
        const QList<SubjectTree::Subject> list = Rows(rows);
        for (auto r = list.crbegin(); r != list.crend(); ++r) QVERIFY(waiting.Node(SubjectTree::Key(r->code)));
        QCOMPARE(Shape(waiting), shape);
        QCOMPARE(waiting.Count(), tree.Count());
    }

    // Trees that only offer subjects to pick: a subject is shown only when its chain of
    // parents ends at a top-level subject; the rest is left out, however deep.
    void buildLeavingOutUnreached_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("orphans");
        QTest::addColumn<int>("circles");
        QTest::newRow("sound chart as usual") << "1 2 9>1 11>1 101>9" << "1|  9|    101|  11|2" << 0 << 0;
        QTest::newRow("orphan left out with its subtree")
            << "1 5>7 51>5 5101>51 52>5 11>1" << "1|  11" << 1 << 0;
        QTest::newRow("orphan below a sound subject's sibling")
            << "1 10>1 700>70 70001>700 10001>10" << "1|  10|    10001" << 1 << 0;
        QTest::newRow("circle left out with its tail")
            << "1 22>33 33>44 44>22 55>33 2" << "1|2" << 0 << 1;
        QTest::newRow("a subject that is its own parent") << "1 2>2 3>2" << "1" << 0 << 1;
        QTest::newRow("repeated code: the first row decides")
            << "1 3>1 3>9 31>3" << "1|  3|    31" << 0 << 0;
        QTest::newRow("nothing reaches the top") << "5>6 6>5 7>8" << "" << 1 << 1;
    }
    void buildLeavingOutUnreached() {
        QFETCH(QString, rows);
        TreeView tree;
        const SubjectTree::Problems p =
            SubjectTree::Build(&tree, Rows(rows), {.unreached = SubjectTree::Unreached::LeftOut});
        QTEST(Shape(tree), "shape");
        QTEST(p.orphans, "orphans");
        QTEST(p.circles, "circles");
        // Arrange says the same: every row not shown is left out.
        const SubjectTree::Arrangement a = SubjectTree::Arrange(Rows(rows), SubjectTree::Unreached::LeftOut);
        int placed = 0;
        for (int parent : a.parentRow) placed += parent != SubjectTree::kLeftOut;
        QCOMPARE(placed, tree.Count());

        // With the children waiting, a subject left out is not found by its key either.
        TreeView waiting;
        SubjectTree::Build(&waiting, Rows(rows), {.unreached = SubjectTree::Unreached::LeftOut, .deferChildren = true});
        QCOMPARE(waiting.Count(), tree.Count());
        for (const SubjectTree::Subject& s : Rows(rows)) QCOMPARE(bool(waiting.Node(SubjectTree::Key(s.code))), tree.Exists(SubjectTree::Key(s.code)));
        QTEST(Shape(waiting), "shape");
    }

    // A tree kept between showings made again from the rows read now: the tree of a fresh
    // build, with the nodes the user opened, the current node and the ticks kept on the
    // subjects still there, with the children made at once or waiting.
    void rebuildKeepsWhatTheUserMade_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("open");     // opened by the user, then kept
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("openAfter");
        QTest::addColumn<QString>("currentAfter");
        QTest::addColumn<QString>("tickedAfter");
        for (const bool waiting : {false, true}) {
            const QString how = waiting ? QStringLiteral(", children waiting") : QString();
            QTest::newRow(qPrintable("every subject renamed" + how))
                << "1 9>1 101>9 2" << "1 9>1 101>9 2 renamed" << "1 9" << "101" << "9 101" << "1 9" << "101" << "9 101";
            QTest::newRow(qPrintable("the current subject removed, its parent open" + how))
                << "1 9>1 101>9 102>9 2" << "1 9>1 102>9 2" << "1 9" << "101" << "101 2" << "1 9" << "" << "2";
            QTest::newRow(qPrintable("a ticked subject moved under another parent" + how))
                << "1 2 9>1 91>9" << "1 2 9>2 91>9" << "1" << "9" << "9" << "" << "9" << "9";
            QTest::newRow(qPrintable("an opened parent whose only child went is closed" + how))
                << "1 9>1 101>9" << "1 9>1" << "1 9" << "1" << "" << "1" << "1" << "";
            QTest::newRow(qPrintable("a subject added under an open parent" + how))
                << "1 9>1 2" << "1 9>1 10>1 2" << "1" << "9" << "" << "1" << "9" << "";
        }
    }
    void rebuildKeepsWhatTheUserMade() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, open);
        QFETCH(QString, current);
        QFETCH(QString, ticked);
        const bool waiting = QString::fromUtf8(QTest::currentDataTag()).endsWith(QLatin1String("waiting"));
        const bool renamed = after.endsWith(QLatin1String(" renamed"));
        QList<SubjectTree::Subject> now = Rows(after.chopped(renamed ? 8 : 0));
        if (renamed)
            for (SubjectTree::Subject& s : now) s.name += QStringLiteral("改");
        const SubjectTree::BuildOptions options{.deferChildren = waiting};
        const auto keys = [](const QString& codes) {
            QStringList out;
            for (const QString& c : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out << SubjectTree::Key(c);
            return out;
        };

        TreeView tree;
        tree.SetCheckBoxes(true);
        tree.resize(300, 400);
        SubjectTree::Build(&tree, Rows(before), options);
        for (const QString& key : keys(open)) tree.Node(key)->setExpanded(true);
        for (const QString& key : keys(ticked)) tree.SetChecked(tree.Node(key), true);
        if (!current.isEmpty()) tree.setCurrentItem(tree.Node(SubjectTree::Key(current)));
        SubjectTree::Rebuild(&tree, now, options);

        // What it shows is what a fresh build shows.
        TreeView fresh;
        SubjectTree::Build(&fresh, now);
        for (const SubjectTree::Subject& s : now) QVERIFY(tree.Node(SubjectTree::Key(s.code)));
        QCOMPARE(Shape(tree), Shape(fresh));
        QCOMPARE(tree.Count(), fresh.Count());
        for (const SubjectTree::Subject& s : now)
            QCOMPARE(tree.Node(SubjectTree::Key(s.code))->text(0), SubjectTree::NodeText(s.code, s.name));
        // What the user made of it, on the subjects still there.
        QStringList openNow, tickedNow;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            if ((*it)->isExpanded() && (*it)->childCount() > 0) openNow << TreeView::Key(*it);
            if (TreeView::Checked(*it)) tickedNow << TreeView::Key(*it);
        }
        QFETCH(QString, openAfter);
        QCOMPARE(openNow, keys(openAfter));
        QFETCH(QString, tickedAfter);
        QCOMPARE(tickedNow, keys(tickedAfter));
        QFETCH(QString, currentAfter);
        QCOMPARE(tree.currentItem() ? TreeView::Key(tree.currentItem()) : QString(), keys(currentAfter).value(0));
    }

    // Read from the table: code order (9 before 10), and the active tree, whose subject
    // under an ended parent is an orphan there.
    void load_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("orphans");
        QTest::newRow("all") << int(SubjectTree::AllSubjects) << "9|  3|    4|  100|10|  2" << 0;
        QTest::newRow("active") << int(SubjectTree::ActiveSubjects) << "4|9|  100|10|  2" << 1;
    }
    void load() {
        QFETCH(int, filter);
        TestDb db;
        AccountsFixture::Subjects("10 9 2>10 100>9 3>9! 4>3");
        TreeView tree;
        const SubjectTree::Problems p = SubjectTree::Load(&tree, SubjectTree::Filter(filter));
        QTEST(p.orphans, "orphans");
        QTEST(Shape(tree), "shape");
    }

    void nodeTextAndName() {
        TreeView tree;
        SubjectTree::Build(&tree, {{"6602.01", "办公 用品 费", ""}, {"6602.02", "", "6602.01"}});
        QTreeWidgetItem* node = tree.Node("$6602.01");
        QVERIFY(node);
        QCOMPARE(node->text(0), QString("6602.01 办公 用品 费"));
        QCOMPARE(SubjectTree::Code(node), QString("6602.01"));
        QCOMPARE(SubjectTree::Name(node), QString("办公 用品 费"));
        QCOMPARE(SubjectTree::Name(tree.Node("$6602.02")), QString());
        QCOMPARE(TreeView::Tag(tree.Node("$6602.02")), QString("6602.01"));
    }
};

QTEST_MAIN(TestSubjectTree)
#include "tst_subjecttree.moc"
