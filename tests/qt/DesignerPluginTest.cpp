// The Qt Designer plugin as Designer uses it: loaded with QPluginLoader
// from its file, its collection lists CorvaneWidget under "Samples" with
// the palette bitmap, and createWidget makes a widget in design state whose
// properties the property editor can edit. This program does not link
// CorvaneWidget: everything comes through the plugin.
#include <gtest/gtest.h>
#include <QIcon>
#include <QImage>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

#include "vcl/controls/Controls.h"
#include "vcl/controls/Menus.h"

namespace {

QDesignerCustomWidgetInterface* CorvaneWidgetInterface() {
    static QPluginLoader loader(QStringLiteral(DESIGNER_PLUGIN));
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    EXPECT_NE(collection, nullptr) << loader.errorString().toStdString();
    if (!collection) return nullptr;
    for (QDesignerCustomWidgetInterface* widget : collection->customWidgets())
        if (widget->name() == "CorvaneWidget") return widget;
    return nullptr;
}

TEST(DesignerPlugin, ListsCorvaneWidgetUnderSamplesWithThePaletteBitmap) {
    QDesignerCustomWidgetInterface* widget = CorvaneWidgetInterface();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->group(), QString("Samples"));
    EXPECT_EQ(widget->includeFile(), QString("qt/CorvaneWidget.h"));
    EXPECT_FALSE(widget->isContainer());
    EXPECT_FALSE(widget->toolTip().isEmpty());
    EXPECT_GT(widget->whatsThis().size(), widget->toolTip().size());
    EXPECT_TRUE(widget->domXml().contains("class=\"CorvaneWidget\""));
    // The TCORVANE bitmap: 24 x 24 on silver, with the navy tab at the top
    // left somewhere in its picture.
    const QImage icon = widget->icon().pixmap(24, 24).toImage();
    ASSERT_EQ(icon.size(), QSize(24, 24));
    EXPECT_EQ(QColor(icon.pixel(0, 23)), QColor(192, 192, 192));
    bool navy = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) navy = navy || QColor(icon.pixel(x, y)) == QColor(0, 0, 128);
    EXPECT_TRUE(navy);
}

TEST(DesignerPlugin, CreatesAWidgetInDesignStateWithEditableProperties) {
    QDesignerCustomWidgetInterface* widget = CorvaneWidgetInterface();
    ASSERT_NE(widget, nullptr);
    widget->initialize(nullptr);
    EXPECT_TRUE(widget->isInitialized());
    QWidget form;
    QWidget* made = widget->createWidget(&form);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentWidget(), &form);
    EXPECT_STREQ(made->metaObject()->className(), "CorvaneWidget");
    for (const char* name : {"iniSection", "bevelInner", "bevelOuter", "bevelWidth", "borderStyle", "borderWidth"}) {
        SCOPED_TRACE(name);
        const int index = made->metaObject()->indexOfProperty(name);
        ASSERT_GE(index, 0);
        const QMetaProperty p = made->metaObject()->property(index);
        EXPECT_TRUE(p.isWritable());
        EXPECT_TRUE(p.isDesignable());
    }
    // Enumerations show their VCL names in the property editor.
    const QMetaProperty bevel = made->metaObject()->property(made->metaObject()->indexOfProperty("bevelOuter"));
    ASSERT_TRUE(bevel.isEnumType());
    EXPECT_STREQ(bevel.enumerator().valueToKey(2), "bvRaised");
    EXPECT_TRUE(made->setProperty("bevelOuter", 2));
    EXPECT_EQ(made->property("bevelOuter").toInt(), 2);
    EXPECT_TRUE(made->setProperty("iniSection", QString("Designed")));
    EXPECT_EQ(made->property("iniSection").toString(), QString("Designed"));
    // The area it holds fills it and is being designed: it shows no caption
    // of its own ("Right click to add a row" at run time), so every pixel
    // is its colour.
    auto* area = made->findChild<QWidget*>();
    ASSERT_NE(area, nullptr);
    made->setProperty("bevelOuter", 0);
    form.resize(300, 200);
    made->resize(300, 200);
    form.show();
    EXPECT_EQ(area->size(), QSize(300, 200));
    const QImage shown = made->grab().toImage();
    bool plain = true;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) plain = plain && shown.pixel(x, y) == shown.pixel(0, 0);
    EXPECT_TRUE(plain);
    delete made;
}

}  // namespace
