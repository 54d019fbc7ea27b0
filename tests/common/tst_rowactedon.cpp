// Every screen whose boxes are filled from a list row, or whose box is laid over a
// cell: a row clicked, the current row moved with the keys, then the screen's save,
// delete, end or tick acts on the record the boxes show, and the list shows it.
#include "rowcases/RowCase.h"

#include "rowcases/accounts.h"
#include "rowcases/approval.h"
#include "rowcases/boxes.h"
#include "rowcases/budget.h"
#include "rowcases/charges.h"
#include "rowcases/contractroutes.h"
#include "rowcases/contracts.h"
#include "rowcases/documents.h"
#include "rowcases/invoicing.h"
#include "rowcases/organisation.h"
#include "rowcases/suppliers.h"

class TestRowActedOn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // ROWCASES names one subsystem's cases (as ctest runs them); unset, every case runs.
    void actsOnTheRecordShown_data() {
        QTest::addColumn<RowCase>("c");
        const QList<std::pair<const char*, std::function<QList<RowCase>()>>> groups = {
            {"accounts", AccountsRowCases},         {"approval", ApprovalRowCases},
            {"boxes", BoxesRowCases},               {"budget", BudgetRowCases},
            {"charges", ChargesRowCases},           {"contractroutes", ContractRoutesRowCases},
            {"contracts", ContractsRowCases},       {"documents", DocumentsRowCases},
            {"invoicing", InvoicingRowCases},       {"organisation", OrganisationRowCases},
            {"suppliers", SuppliersRowCases}};
        const QString only = qEnvironmentVariable("ROWCASES");
        bool known = only.isEmpty();
        for (const auto& [name, cases] : groups) {
            if (!only.isEmpty() && only != QLatin1String(name)) continue;
            known = true;
            for (const RowCase& c : cases()) QTest::newRow(c.name) << c;
        }
        QVERIFY2(known, qPrintable(QStringLiteral("no row cases named ") + only));
    }
    void actsOnTheRecordShown() {
        QFETCH(RowCase, c);
        ScreenFixture::Options options;
        options.demo = c.demo;
        ScreenFixture fx(options);
        if (c.fixture) c.fixture(fx.db);
        c.run(fx.db);
    }
};

QTEST_MAIN(TestRowActedOn)
#include "tst_rowactedon.moc"
