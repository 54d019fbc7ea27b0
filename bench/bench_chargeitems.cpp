// The charge-item screen on a large chart of accounts (20,000 subjects) and 2,000 charge
// items: the bare read of the same rows, and the screen's opening (list, widening,
// subject tree, row display, first paint), and a save of an item with the widening of
// every column; the payment-method screen (subject tree, 50 methods) on the same chart.
#include "BenchData.h"
#include "BenchSupport.h"
#include "TestSupport.h"

#include "charges/ChargeItemData.h"
#include "charges/PaymentMethodData.h"
#include "common/Screens.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "db/Sql.h"
#include "Driver.h"

#include <QApplication>
#include <cstdio>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;
using BenchData::PopulateChargeItems;
using BenchData::PopulateSubjects;

}


int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    // The subject count that PopulateSubjects returns is the figure that gets printed.
    const int subjects = PopulateSubjects(20000);
    PopulateChargeItems(2000);
    std::printf("bulk data: %d subjects, 2000 charge items\n", subjects);
    const int runs = 7;

    // This is the bare read the screen's opening is compared with: all subjects for the tree and
    // the items ordered by code.
    const Figures read = Measure(runs, [&] {
        SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
        ChargeItemData::LoadChargeItems(ChargeItemData::Order::Code);
    });
    Print("read the subjects and the items alone", read);

    const QString screen = QStringLiteral("frm收费项目设置");
    // Closing the screen and flushing deferred deletes after each run means the next Show does not
    // find this screen still open.
    auto close = [&] {
        if (QWidget* w = Screens::Get(screen)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The setup step is empty and close runs after each timed open, so every run opens the screen
    // from nothing.
    const Figures open = Measure(runs, [&] {
        if (!Screens::Show(screen)) std::printf("the screen did not open\n");
        QApplication::processEvents();
    }, {}, close);
    PrintPair("open the charge-item screen (load, show, paint)", open, read);

    int n = 0;
    // The counter makes each save write a name that differs from the one already stored.
    const Figures save = Measure(runs, [&] {
        QWidget* w = Screens::Get(screen);
        // Row 1000 is an item in the middle of the 2,000.
        Drive::ClickCell(w, "Grid1", 1000, 2);
        Drive::Type(w, "Text1(1)", QStringLiteral("改名") + QString::number(++n));
        Drive::Click(w, "Command1");
    }, [&] { Screens::Show(screen); QApplication::processEvents(); }, close);
    Print("save an item (update, grid refresh, widening)", save);

    // The 50 methods are added only now, so the charge-item figures above are taken without them.
    for (int i = 1; i <= 50; ++i)
        PaymentMethodData::AddPaymentMethod(QStringLiteral("收款方式%1").arg(i), {}, QString());
    const QString methods = QStringLiteral("frm收费方式设置");
    // This is the read that the payment-method screen's opening is set beside: the whole subject
    // tree and the method list.
    const Figures methodRead = Measure(runs, [&] {
        SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
        PaymentMethodData::LoadPaymentMethods();
    });
    const Figures methodOpen = Measure(runs, [&] {
        if (!Screens::Show(methods)) std::printf("the payment-method screen did not open\n");
        QApplication::processEvents();
    }, {}, [&] {
        if (QWidget* w = Screens::Get(methods)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    PrintPair("open the payment-method screen (load, show, paint)", methodOpen, methodRead);
    return 0;
}
