// Every screen whose boxes are filled from a list row, or whose box is laid over a
// cell: a row clicked, the current row moved with the keys, then the screen's save,
// delete, end or tick acts on the record the boxes show, and the list shows it.
#include "rowcases/RowCase.h"

#include "rowcases/accounts.h"
#include "rowcases/approval.h"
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

    void actsOnTheRecordShown_data() {
        QTest::addColumn<RowCase>("c");
        for (const QList<RowCase>& group :
             {AccountsRowCases(), ApprovalRowCases(), BudgetRowCases(), ChargesRowCases(), ContractRoutesRowCases(),
              ContractsRowCases(),
              DocumentsRowCases(), InvoicingRowCases(), OrganisationRowCases(), SuppliersRowCases()})
            for (const RowCase& c : group) QTest::newRow(c.name) << c;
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
