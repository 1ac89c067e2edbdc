// The Designer plugin as Qt Designer sees it: loaded with QPluginLoader from its file, its
// collection lists both widgets under "NimbTabs" with their headers and form XML, makes them,
// and lets Designer add, switch and remove the tab widget's pages through its container
// extension. The program links none of NimbTabs: the widgets come from the plugin alone.
#include <QDesignerContainerExtension>
#include <QDesignerFormEditorInterface>
#include <QExtensionManager>
#include <QLabel>
#include <QPluginLoader>
#include <QXmlStreamReader>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace {

// A form editor with an extension manager, as Designer's own is, for the plugin to register
// its extensions with.
class TCore : public QDesignerFormEditorInterface {
  public:
    TCore() { setExtensionManager(new QExtensionManager(this)); }
};

// The class names of the widget elements in a form's XML, in order.
QStringList WidgetClasses(const QString& Xml) {
    QStringList Classes;
    QXmlStreamReader Reader(Xml);
    while (!Reader.atEnd())
        if (Reader.readNext() == QXmlStreamReader::StartElement && Reader.name() == u"widget")
            Classes << Reader.attributes().value("class").toString();
    return Reader.hasError() ? QStringList{"malformed: " + Reader.errorString()} : Classes;
}

} // namespace

class TestDesignerPlugin : public QObject {
    Q_OBJECT

    QPluginLoader Loader{NIMB_DESIGNER_PLUGIN};
    QDesignerCustomWidgetInterface* Widget(const QString& Name) {
        auto* Collection =
            qobject_cast<QDesignerCustomWidgetCollectionInterface*>(Loader.instance());
        if (!Collection)
            return nullptr;
        for (QDesignerCustomWidgetInterface* W : Collection->customWidgets())
            if (W->name() == Name)
                return W;
        return nullptr;
    }

  private slots:
    void theCollectionListsBothWidgets() {
        QObject* Instance = Loader.instance();
        QVERIFY2(Instance, qPrintable(Loader.errorString()));
        auto* Collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(Instance);
        QVERIFY(Collection);
        QStringList Names;
        for (QDesignerCustomWidgetInterface* W : Collection->customWidgets())
            Names << W->name();
        QCOMPARE(Names, (QStringList{"nimb::QNimbTabBar", "nimb::QNimbTabWidget"}));
    }

    // Each widget as the widget box shows it and a form takes it.
    void eachWidgetIsMadeAsAFormNamesIt_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Header");
        QTest::addColumn<bool>("Container");
        QTest::addColumn<QStringList>("FormWidgets");
        QTest::newRow("the bar") << "nimb::QNimbTabBar"
                                 << "nimbtabs/qt/QNimbTabBar.h" << false
                                 << QStringList{"nimb::QNimbTabBar"};
        QTest::newRow("the tab widget") << "nimb::QNimbTabWidget"
                                        << "nimbtabs/qt/QNimbTabWidget.h" << true
                                        << QStringList{"nimb::QNimbTabWidget", "QWidget"};
    }
    void eachWidgetIsMadeAsAFormNamesIt() {
        QFETCH(QString, Name);
        QFETCH(QString, Header);
        QFETCH(bool, Container);
        QFETCH(QStringList, FormWidgets);
        QDesignerCustomWidgetInterface* W = Widget(Name);
        QVERIFY2(W, qPrintable(Loader.errorString()));
        QCOMPARE(W->group(), QString("NimbTabs"));
        QCOMPARE(W->includeFile(), Header);
        QCOMPARE(W->isContainer(), Container);
        QVERIFY(!W->toolTip().isEmpty());
        QVERIFY(!W->whatsThis().isEmpty());
        QCOMPARE(WidgetClasses(W->domXml()), FormWidgets);
        QWidget Parent;
        QWidget* Made = W->createWidget(&Parent);
        QVERIFY(Made);
        QCOMPARE(Made->parentWidget(), &Parent);
        QCOMPARE(QString(Made->metaObject()->className()), Name);
        QCOMPARE(Made->property("count").toInt(), 0);
    }

    // Designer adds, switches and removes the tab widget's pages through its container.
    void designerKeepsTheTabWidgetsPages() {
        QDesignerCustomWidgetInterface* W = Widget("nimb::QNimbTabWidget");
        QVERIFY(W);
        TCore Core;
        W->initialize(&Core);
        QVERIFY(W->isInitialized());
        QWidget Parent;
        QWidget* Tabs = W->createWidget(&Parent);
        auto* Pages = qt_extension<QDesignerContainerExtension*>(Core.extensionManager(), Tabs);
        QVERIFY(Pages);
        QCOMPARE(Pages->count(), 0);
        QVERIFY(Pages->canAddWidget());
        auto* First = new QLabel("first");
        First->setObjectName("first");
        auto* Second = new QLabel("second");
        Second->setObjectName("second");
        Pages->addWidget(Second);
        Pages->insertWidget(0, First);
        QCOMPARE(Pages->count(), 2);
        QCOMPARE(Tabs->property("count").toInt(), 2);
        QCOMPARE(Pages->widget(0), First);
        QCOMPARE(Pages->widget(1), Second);
        Pages->setCurrentIndex(1);
        QCOMPARE(Pages->currentIndex(), 1);
        QCOMPARE(Tabs->property("currentIndex").toInt(), 1);
        QVERIFY(Pages->canRemove(0));
        Pages->remove(0);
        QCOMPARE(Pages->count(), 1);
        QCOMPARE(Pages->widget(0), Second);
        delete First;
        // The bar is no container: it gets no page extension.
        QWidget* Bar = Widget("nimb::QNimbTabBar")->createWidget(&Parent);
        QVERIFY(!qt_extension<QDesignerContainerExtension*>(Core.extensionManager(), Bar));
    }
};

QTEST_MAIN(TestDesignerPlugin)
#include "tst_designer_plugin.moc"
