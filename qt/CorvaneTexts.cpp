// The texts the components show the user, as the translations know them:
// the context is the component's class name and the key its English text.
// The components look them up through vcl::TranslateText, which the Qt face
// points at the application's QTranslators (CorvaneData::useQtTranslations);
// this list is where lupdate finds them for the .ts files.
#include <QtGlobal>

namespace {

[[maybe_unused]] const char* const kComponentTexts[] = {
    // The area's context menu and captions.
    QT_TRANSLATE_NOOP("TCorvane", "&Add row"),
    QT_TRANSLATE_NOOP("TCorvane", "Add a row to this area"),
    QT_TRANSLATE_NOOP("TCorvane", "&Delete row"),
    QT_TRANSLATE_NOOP("TCorvane", "Delete this row"),
    QT_TRANSLATE_NOOP("TCorvane", "Add &cell"),
    QT_TRANSLATE_NOOP("TCorvane", "Add a cell to this row"),
    QT_TRANSLATE_NOOP("TCorvane", "C&hange cell"),
    QT_TRANSLATE_NOOP("TCorvane", "Change the contents of this cell"),
    QT_TRANSLATE_NOOP("TCorvane", "D&elete cell"),
    QT_TRANSLATE_NOOP("TCorvane", "Delete this cell"),
    QT_TRANSLATE_NOOP("TCorvane", "&Options"),
    QT_TRANSLATE_NOOP("TCorvane", "Set item options"),
    QT_TRANSLATE_NOOP("TCorvane", "Empty"),
    QT_TRANSLATE_NOOP("TCorvane", "Empty cell"),
    QT_TRANSLATE_NOOP("TCorvane", "Right click to add a row"),
    QT_TRANSLATE_NOOP("TCorvane", "Right click to add a cell"),
    // The options dialog.
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Options"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "M&inimum"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "M&aximum"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "&Step"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "&Bar"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "A&verage"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "&Grid"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "&History"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Av&erage"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Gri&d"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "&Left"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "&Min / Max"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Ba&r colors"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Left"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Right"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Average"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Grid"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Histor&y colors"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Graph"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Preview"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "&Cancel"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Cancel changes"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "&OK"),
    QT_TRANSLATE_NOOP("TfrmValueOptions", "Accept changes"),
};

}  // namespace
