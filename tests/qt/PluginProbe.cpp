// Finds the Corvane Designer plugin where Qt Designer looks for plugins
// (the "designer" folder of every library path, QT_PLUGIN_PATH included),
// loads it and creates a CorvaneWidget through it. Exits 0 when all of that
// worked, and says what failed otherwise.
#include <QApplication>
#include <QDir>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QString file = QDir(path).filePath("designer/libCorvaneDesignerPlugin.so");
        if (!QFile::exists(file)) continue;
        QPluginLoader loader(file);
        auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
        if (!collection) {
            std::fprintf(stderr, "%s does not load: %s\n", qPrintable(file), qPrintable(loader.errorString()));
            return 1;
        }
        for (QDesignerCustomWidgetInterface* widget : collection->customWidgets()) {
            if (widget->name() != "CorvaneWidget") continue;
            QWidget parent;
            QWidget* made = widget->createWidget(&parent);
            if (!made || qstrcmp(made->metaObject()->className(), "CorvaneWidget") != 0) {
                std::fprintf(stderr, "the plugin made no CorvaneWidget\n");
                return 1;
            }
            return 0;
        }
        std::fprintf(stderr, "%s offers no CorvaneWidget\n", qPrintable(file));
        return 1;
    }
    std::fprintf(stderr, "no Corvane Designer plugin in %s\n", qPrintable(QCoreApplication::libraryPaths().join(':')));
    return 1;
}
