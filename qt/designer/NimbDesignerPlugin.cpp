// Qt Designer's view of QNimbTabBar and QNimbTabWidget: a plugin whose collection puts both in
// the widget box under "NimbTabs", and a container extension through which Designer adds,
// removes and switches the tab widget's pages as it does a QTabWidget's.
//
// Sections:
//   1. One widget of the collection
//   2. The tab widget's pages as Designer's container
//   3. The collection
#include <nimbtabs/qt/QNimbTabBar.h>
#include <nimbtabs/qt/QNimbTabWidget.h>

#include <QDesignerContainerExtension>
#include <QDesignerFormEditorInterface>
#include <QExtensionFactory>
#include <QExtensionManager>
#include <QtPlugin>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace nimb {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. One widget of the collection
// ---------------------------------------------------------------------------------------------

// What Designer knows of one of the two widgets. The form's XML names the classes with their
// namespace, and tells uic that the tab widget's pages are a QTabWidget's (addTab, setTabText),
// which QNimbTabWidget's members of the same names take.
class TWidgetPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

  public:
    enum EKind { wkBar, wkTabWidget };

    TWidgetPlugin(EKind Kind, QObject* Parent) : QObject(Parent), FKind(Kind) {}

    QString name() const override {
        return FKind == wkBar ? QStringLiteral("nimb::QNimbTabBar")
                              : QStringLiteral("nimb::QNimbTabWidget");
    }
    QString group() const override { return QStringLiteral("NimbTabs"); }
    QString toolTip() const override {
        return FKind == wkBar ? QStringLiteral("A skinnable tab bar with QTabBar's members")
                              : QStringLiteral("Tabbed pages with QTabWidget's members");
    }
    QString whatsThis() const override {
        return FKind == wkBar ? QStringLiteral("QNimbTabBar: the NimbTabs strip as a drop-in for "
                                               "QTabBar, with pinned, modified and busy tabs, "
                                               "groups and skins.")
                              : QStringLiteral("QNimbTabWidget: a QNimbTabBar over a stack of "
                                               "pages, a drop-in for QTabWidget.");
    }
    QString includeFile() const override {
        return FKind == wkBar ? QStringLiteral("nimbtabs/qt/QNimbTabBar.h")
                              : QStringLiteral("nimbtabs/qt/QNimbTabWidget.h");
    }
    QIcon icon() const override { return {}; }
    bool isContainer() const override { return FKind == wkTabWidget; }
    QWidget* createWidget(QWidget* Parent) override {
        if (FKind == wkBar)
            return new QNimbTabBar(Parent);
        return new QNimbTabWidget(Parent);
    }
    bool isInitialized() const override { return FInitialized; }
    void initialize(QDesignerFormEditorInterface* Core) override;

    QString domXml() const override {
        if (FKind == wkBar)
            return QStringLiteral(R"(<ui language="c++">
 <widget class="nimb::QNimbTabBar" name="tabBar"/>
 <customwidgets>
  <customwidget>
   <class>nimb::QNimbTabBar</class>
   <extends>QWidget</extends>
   <header>nimbtabs/qt/QNimbTabBar.h</header>
  </customwidget>
 </customwidgets>
</ui>
)");
        return QStringLiteral(R"(<ui language="c++">
 <widget class="nimb::QNimbTabWidget" name="tabWidget">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>400</width><height>300</height></rect>
  </property>
  <widget class="QWidget" name="tab">
   <attribute name="title"><string>Tab 1</string></attribute>
  </widget>
 </widget>
 <customwidgets>
  <customwidget>
   <class>nimb::QNimbTabWidget</class>
   <extends>QTabWidget</extends>
   <header>nimbtabs/qt/QNimbTabWidget.h</header>
   <container>1</container>
  </customwidget>
 </customwidgets>
</ui>
)");
    }

  private:
    EKind FKind;
    bool FInitialized = false;
};

// ---------------------------------------------------------------------------------------------
// 2. The tab widget's pages as Designer's container
// ---------------------------------------------------------------------------------------------

// Designer's page operations on a QNimbTabWidget, each a QTabWidget member of the widget's.
class TTabWidgetContainer : public QObject, public QDesignerContainerExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerContainerExtension)

  public:
    TTabWidgetContainer(QNimbTabWidget* Widget, QObject* Parent)
        : QObject(Parent), FWidget(Widget) {}

    int count() const override { return FWidget->count(); }
    QWidget* widget(int Index) const override { return FWidget->widget(Index); }
    int currentIndex() const override { return FWidget->currentIndex(); }
    void setCurrentIndex(int Index) override { FWidget->setCurrentIndex(Index); }
    bool canAddWidget() const override { return true; }
    void addWidget(QWidget* Page) override { FWidget->addTab(Page, Page->objectName()); }
    void insertWidget(int Index, QWidget* Page) override {
        FWidget->insertTab(Index, Page, Page->objectName());
    }
    bool canRemove(int) const override { return true; }
    void remove(int Index) override { FWidget->removeTab(Index); }

  private:
    QNimbTabWidget* FWidget;
};

// Makes the container extension for the tab widgets of a form.
class TContainerFactory : public QExtensionFactory {
  public:
    explicit TContainerFactory(QExtensionManager* Parent) : QExtensionFactory(Parent) {}

  protected:
    QObject* createExtension(QObject* Object, const QString& Iid, QObject* Parent) const override {
        auto* Widget = qobject_cast<QNimbTabWidget*>(Object);
        if (!Widget || Iid != Q_TYPEID(QDesignerContainerExtension))
            return nullptr;
        return new TTabWidgetContainer(Widget, Parent);
    }
};

void TWidgetPlugin::initialize(QDesignerFormEditorInterface* Core) {
    if (FInitialized)
        return;
    FInitialized = true;
    if (FKind != wkTabWidget || !Core)
        return;
    if (QExtensionManager* Manager = Core->extensionManager())
        Manager->registerExtensions(new TContainerFactory(Manager),
                                    Q_TYPEID(QDesignerContainerExtension));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 3. The collection
// ---------------------------------------------------------------------------------------------

/// The plugin Qt Designer loads: QNimbTabBar and QNimbTabWidget in its widget box.
class TNimbDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

  public:
    explicit TNimbDesignerPlugin(QObject* Parent = nullptr) : QObject(Parent) {
        FWidgets = {new TWidgetPlugin(TWidgetPlugin::wkBar, this),
                    new TWidgetPlugin(TWidgetPlugin::wkTabWidget, this)};
    }
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FWidgets; }

  private:
    QList<QDesignerCustomWidgetInterface*> FWidgets;
};

} // namespace nimb

#include "NimbDesignerPlugin.moc"
