// A form made in Qt Designer that names both widgets (DesignerForm.ui), compiled by uic as any
// form is: its bar takes the properties set in the form, and its tab widget the pages with
// their titles, tooltips and the current page, through QTabWidget's members of the same names.
#include "ui_DesignerForm.h"

#include <QLabel>
#include <QtTest>

class TestDesignerForm : public QObject {
    Q_OBJECT

  private slots:
    void theFormBuildsBothWidgets() {
        QWidget Form;
        Ui::DesignerForm Ui;
        Ui.setupUi(&Form);
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));

        QVERIFY(Ui.bar->isMovable());
        QVERIFY(Ui.bar->tabsClosable());
        QVERIFY(Ui.bar->isAnimated());
        QCOMPARE(Ui.bar->count(), 0);

        nimb::QNimbTabWidget* Tabs = Ui.tabs;
        QCOMPARE(Tabs->count(), 2);
        QCOMPARE(Tabs->tabText(0), QString("Notes"));
        QCOMPARE(Tabs->tabToolTip(0), QString("The notes"));
        QCOMPARE(Tabs->tabText(1), QString("To do"));
        QCOMPARE(Tabs->widget(0), Ui.notesPage);
        QCOMPARE(Tabs->currentIndex(), 1);
        QCOMPARE(Tabs->currentWidget(), Ui.todoPage);
        QVERIFY(Tabs->tabBarAutoHide());
        QVERIFY(Tabs->tabBar()->isVisible());
        Tabs->setCurrentIndex(0);
        QCOMPARE(Ui.notesLabel->text(), QString("Some notes"));
        QVERIFY(Ui.notesLabel->isVisible());
        // The bar hides itself with one page left, as it was told in the form.
        Tabs->removeTab(1);
        QTRY_VERIFY(!Tabs->tabBar()->isVisible());
    }
};

QTEST_MAIN(TestDesignerForm)
#include "tst_designer_form.moc"
