// How every screen of the console lays itself out, whatever its control table says:
// status bars along the bottom edge of their form, and windows centred in the main
// window without losing their title bar.
#include "Driver.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/Screens.h"
#include "common/StatusBar.h"
#include "shell/AppIcon.h"

class TestScreenLayout : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fixture_;

private slots:
    void initTestCase() { fixture_ = std::make_unique<ScreenFixture>(ScreenFixture::Options{.demo = true}); }
    void cleanupTestCase() {
        Drive::CloseAll();
        fixture_.reset();
    }
    void cleanup() { Drive::CloseAll(); }

    // Every screen that has a status bar shows it along the bottom edge of the form, as
    // wide as the form, over no other control; also after the form has been resized.
    void statusBarsAtTheBottom_data() {
        QTest::addColumn<QString>("screen");
        for (const QString& name : Screens::Registered()) QTest::newRow(qPrintable(name)) << name;
    }
    void statusBarsAtTheBottom() {
        QFETCH(QString, screen);
        QWidget* form = Screens::Load(screen);
        QVERIFY2(form, qPrintable(screen + " did not load"));
        const QList<PanelStatusBar*> bars = form->findChildren<PanelStatusBar*>();
        if (bars.isEmpty()) {
            Drive::CloseAll();
            QSKIP("no status bar");
        }
        QVERIFY(Drive::Open(screen) == form);
        auto check = [&](const char* when) {
            for (PanelStatusBar* bar : bars) {
                QWidget* holder = bar->parentWidget();
                const QString what = QStringLiteral("%1 %2 (%3)").arg(bar->objectName(), QString::fromUtf8(when), screen);
                QVERIFY2(holder == form, qPrintable(what + ": not on the form itself"));
                const QRect r = bar->geometry();
                QVERIFY2(bar->isVisible(), qPrintable(what));
                QVERIFY2(r.height() > 0, qPrintable(what));
                QCOMPARE(r.left(), 0);
                QCOMPARE(r.width(), form->width());
                QCOMPARE(r.bottom(), form->rect().bottom());
                for (QWidget* other : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (other == bar || other->isWindow() || !other->isVisible()) continue;
                    QVERIFY2(!other->geometry().intersects(r),
                             qPrintable(what + ": overlaps " + other->objectName() + " " + other->metaObject()->className()));
                }
            }
        };
        check("as opened");
        QWidget* window = form->window();
        if (!window->maximumSize().isValid() || window->maximumSize().height() > window->height() + 40) {
            window->resize(window->width() + 40, window->height() + 40);
            QCoreApplication::processEvents();
            // A form that does not follow its window keeps its size; the bar follows the form.
            check("resized");
        }
    }

    // The console's own icon is there at every usual size, and a screen in the main
    // window carries it (not the style's stand-in), as windows of their own do.
    void consoleIcon() {
        const QIcon icon = ConsoleIcon();
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
        }
        QApplication::setWindowIcon(icon);
        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        Screens::SetMdiArea(&area);
        struct Reset { ~Reset() { Drive::CloseAll(); Screens::SetMdiArea(nullptr); QApplication::setWindowIcon(QIcon()); } } reset;
        QWidget* child = Drive::Open("frm票据类型设置");
        QVERIFY(child);
        auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->windowIcon().cacheKey(), icon.cacheKey());
    }

    // Centring in the main window's client area: a window smaller than the area is
    // centred; one larger than the area, in one direction or both, starts at the area's
    // edge in that direction (never above or left of it), in the main window and as a
    // window of its own.
    void centreForm_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");  // within an area of 800 x 500
        QTest::newRow("smaller") << QSize(400, 300) << QPoint(200, 100);
        QTest::newRow("same size") << QSize(800, 500) << QPoint(0, 0);
        QTest::newRow("taller") << QSize(400, 743) << QPoint(200, 0);
        QTest::newRow("wider") << QSize(1000, 300) << QPoint(0, 100);
        QTest::newRow("larger both ways") << QSize(1200, 900) << QPoint(0, 0);
    }
    void centreForm() {
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QMdiArea area;
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setFrameShape(QFrame::NoFrame);
        area.resize(800, 500);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(area.viewport()->size(), QSize(800, 500));
        Screens::SetMdiArea(&area);
        struct Reset { ~Reset() { Screens::SetMdiArea(nullptr); } } reset;

        auto* child = new QWidget;
        QMdiSubWindow* sub = area.addSubWindow(child);
        sub->resize(window);
        sub->show();
        CentreForm(child);
        QCOMPARE(sub->pos(), expected);

        QWidget separate;
        separate.resize(window);
        separate.show();
        QVERIFY(QTest::qWaitForWindowExposed(&separate));
        separate.resize(window - (separate.frameGeometry().size() - separate.size()));  // the frame the table's size
        QCOMPARE(separate.frameGeometry().size(), window);
        CentreForm(&separate);
        const QPoint origin = area.viewport()->mapToGlobal(QPoint(0, 0));
        QCOMPARE(separate.frameGeometry().topLeft() - origin, expected);
    }
};

QTEST_MAIN(TestScreenLayout)
#include "tst_screenlayout.moc"
