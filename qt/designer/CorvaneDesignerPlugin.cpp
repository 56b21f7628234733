/*
 * Describes CorvaneWidget to Qt Designer and makes the instances shown on its forms. Designer
 * loads the collection object, takes the list of widget descriptions from it, reads the name,
 * group, icon and starting XML there, and calls createWidget for a widget on a form. The
 * description keeps no state of its own but the flag that initialize sets.
 */
#include "qt/designer/CorvaneDesignerPlugin.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "components/Register.h"
#include "qt/CorvaneWidget.h"
#include "vcl/packages/Packages.h"
#include "vcl/streaming/Resources.h"

CorvaneWidgetPlugin::CorvaneWidgetPlugin(QObject* parent) : QObject(parent) {}

QString CorvaneWidgetPlugin::name() const { return QStringLiteral("CorvaneWidget"); }

QString CorvaneWidgetPlugin::group() const { return QString::fromLatin1(untCorvane::PalettePage); }

QString CorvaneWidgetPlugin::toolTip() const { return QStringLiteral("Live values in a grid of cells"); }

QString CorvaneWidgetPlugin::whatsThis() const {
    return QStringLiteral(
        "A Corvane area: live numeric values in rows of cells, each with big digits, a bar, a history graph, "
        "averages, grids and labels. Bind it to a data component with setData(); at run time the user builds the "
        "rows and cells with its context menu and tunes each item in its options dialog.");
}

QString CorvaneWidgetPlugin::includeFile() const { return QStringLiteral("qt/CorvaneWidget.h"); }

// The palette bitmap the component package carries, as the VCL designer
// shows it; an empty icon should the package not have it.
QIcon CorvaneWidgetPlugin::icon() const {
    const vcl::TResource* bitmap = vcl::FindResource("BITMAP", "TCORVANE");
    if (!bitmap) return QIcon();
    try {
        // The resource data is turned into a complete BMP file first, because QImage's BMP reader
        // expects one. An exception on the way or an unreadable image ends in an empty icon, so a
        // bad bitmap does not stop the plugin from loading.
        const std::vector<vcl::Byte> file = vcl::BitmapFileFromResource(bitmap->Data);
        const QImage image = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
        return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    } catch (const std::exception&) {
        return QIcon();
    }
}

bool CorvaneWidgetPlugin::isContainer() const { return false; }

// The class attribute has to equal what name() returns, as Designer matches the two.
QString CorvaneWidgetPlugin::domXml() const {
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"CorvaneWidget\" name=\"corvaneWidget\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>400</width><height>120</height></rect></property>\n"
        " </widget>\n"
        "</ui>\n");
}

QWidget* CorvaneWidgetPlugin::createWidget(QWidget* parent) { return new CorvaneWidget(parent, true); }

bool CorvaneWidgetPlugin::isInitialized() const { return FInitialized; }

void CorvaneWidgetPlugin::initialize(QDesignerFormEditorInterface* /*core*/) { FInitialized = true; }

CorvaneDesignerPlugins::CorvaneDesignerPlugins(QObject* parent) : QObject(parent) {
    // The collection is the QObject parent and so frees the description; FWidgets only lists it.
    FWidgets.append(new CorvaneWidgetPlugin(this));
}

QList<QDesignerCustomWidgetInterface*> CorvaneDesignerPlugins::customWidgets() const { return FWidgets; }
