// Subject tree on a large chart of accounts (20,000 subjects, five levels): the bare
// read of the subject rows, the tree build into a shown tree view, the opening of the
// chart-of-accounts editor (both of its subject trees and the category list) and of the
// subject picker from the contract-type screen, each next to the bare read of its rows;
// and "确定" on the editor with its tax-subject picker open (a subject renamed), next to
// the bare save of the subject.
#include "BenchData.h"
#include "BenchSupport.h"
#include "Driver.h"
#include "TestSupport.h"

#include "accounts/AccountsData.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "common/TreeView.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;
using BenchData::PopulateSubjects;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    const int subjects = PopulateSubjects(20000);
    std::printf("bulk chart: %d subjects, five levels\n", subjects);
    const int runs = 7;

    int rows = 0;
    const Figures read = Measure(runs, [&] { rows = SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects).size(); });
    Print("read the subject rows alone", read);

    std::unique_ptr<TreeView> view;
    auto prepare = [&] {
        view = std::make_unique<TreeView>();
        view->resize(400, 600);
        view->show();
    };
    int nodes = 0;
    auto cleanup = [&] { nodes = view->Count(); view.reset(); };
    const Figures build = Measure(runs, [&] { SubjectTree::Load(view.get(), SubjectTree::AllSubjects); }, prepare, cleanup);
    Print("SubjectTree::Load (read + build) into a shown tree", build);
    std::printf("  %d rows, %d nodes; build / bare read = %.2f (best), %.2f (median)\n", rows, nodes,
                build.best / read.best, build.median / read.median);

    const Figures editorRead = Measure(runs, [] {
        SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
        AccountsData::LoadCategoryNames();
        SubjectTreeData::ReadSubjects(SubjectTree::ActiveSubjects);
    });
    const Figures open = Measure(runs, [&] {
        QWidget* w = Screens::Show(QStringLiteral("frm会计科目设置"));
        if (!w) std::printf("the editor did not open\n");
        QApplication::processEvents();  // its first paint
    }, {}, [&] {
        if (QWidget* w = Screens::Get(QStringLiteral("frm会计科目设置"))) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    PrintPair("open the chart-of-accounts editor (load, show, paint)", open, editorRead);

    // The picker is modal: it is timed until it has been shown and painted, and then closed.
    QWidget* types = Screens::Show(QStringLiteral("frm合同类型设置"));
    QApplication::processEvents();
    QElapsedTimer clock;
    QList<double> shown;
    const Figures whole = Measure(runs, [&] {
        clock.start();
        QTimer::singleShot(0, [&] {
            QApplication::processEvents();
            shown << clock.nsecsElapsed() / 1e6;
            if (QWidget* w = Screens::Get(QStringLiteral("frm会计科目浏览"))) w->close();
        });
        QMetaObject::invokeMethod(types->findChild<QObject*>(QStringLiteral("Command5")), "click");
    }, {}, [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    PrintPair("open the subject picker from 合同类型设置 (Command5)", Bench::FromRuns(shown, whole), read);
    types->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // "确定" with the tax-subject picker open: a subject of the fourth level renamed, its
    // name alternating between two (typed untimed before each click); the bare figure is
    // the save of the subject alone (its row read, compared and updated in a transaction).
    DialogHooks::Enable(true);
    // The bare save renames another subject of the same level, so that the screen's own
    // save never meets a change it did not make.
    const QString code = Sql::Scalar(QStringLiteral("SELECT MIN(科目代号) FROM 财务科目 WHERE LENGTH(科目代号) = 10 AND 终止日期 IS NULL")).toString();
    const QString bareCode = Sql::Scalar(QStringLiteral("SELECT MAX(科目代号) FROM 财务科目 WHERE LENGTH(科目代号) = 10 AND 终止日期 IS NULL")).toString();
    QWidget* editor = Drive::Open("frm会计科目设置");
    Drive::ClickNode(editor, "TreeView1", SubjectTree::Key(code));
    Drive::Click(editor, "Command6");
    const bool pickerOpen = Drive::Get<QWidget>(editor, "TreeView2")->isVisible();
    AccountsData::Subject stored = AccountsData::LoadSubject(bareCode).value().subject;
    int saves = 0;
    Drive::Type(editor, "Text1(1)", QStringLiteral("科目%1名").arg(saves % 2));
    QString saved;  // the name of the last click
    const auto [save, saveBare] = Bench::InTurns(runs + 8, [&] {
        saved = Drive::Text(editor, "Text1(1)");
        Drive::Click(editor, "comSave");
        QApplication::processEvents();
    }, [&] {
        AccountsData::Subject now = stored;
        now.name = QStringLiteral("科目%1改").arg(saves % 2);
        AccountsData::UpdateSubject(stored, now);
        stored = now;
    }, [&] {
        // Untimed: the name for the next click.
        ++saves;
        Drive::Type(editor, "Text1(1)", QStringLiteral("科目%1名").arg(saves % 2));
    });
    const QString shownInPicker = Drive::Get<TreeView>(editor, "TreeView2")->Node(SubjectTree::Key(code))->text(0);
    PrintPair("确定 on 会计科目设置 with the tax-subject picker open (a rename)", save, saveBare);
    std::printf("  (the bare figure is the save of the subject alone: read, compare, update)\n");
    if (!pickerOpen || !shownInPicker.endsWith(saved) || !DialogHooks::Messages().isEmpty())
        std::printf("  unexpected: picker open %d, picker shows %s, boxes: %s\n", int(pickerOpen), qPrintable(shownInPicker),
                    qPrintable(DialogHooks::Messages().join('|')));
    return 0;
}
