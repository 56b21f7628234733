// CorvaneData: the data component for Qt programs, with Qt's types.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace untCorvane {
class TValueData;
}  // namespace untCorvane

/// The items a Qt program shows and the palette they are drawn with: the
/// Qt face of untCorvane::TValueData, which it owns.
///
/// @code
///   CorvaneData data;
///   data.addItem(1, tr("Load"), tr("Processor load in per cent"), "%3.0f");
///   QString error;
///   if (!data.restoreSettings(&error)) qWarning() << error;
///   view->setData(&data);                 // a CorvaneWidget
///   data.setValue(1, 42.0);               // every bound cell repaints
///   if (!data.saveSettings(&error)) QMessageBox::warning(this, tr("Settings"), error);
/// @endcode
///
/// Colours are QColors in the usual RGB sense; a colour the palette takes
/// from the desktop (the bar grid's, at first) reads as the desktop's
/// colour now. Texts are UTF-8 on the way to the components. Destroying a
/// CorvaneData unbinds every widget bound to it.
class CorvaneData : public QObject {
    Q_OBJECT
    /// The data component's section of the settings file.
    Q_PROPERTY(QString iniSection READ iniSection WRITE setIniSection NOTIFY iniSectionChanged)
    /// The settings file; empty for the program's (the executable's path
    /// with ".ini" where that can be written, else
    /// $XDG_CONFIG_HOME/\<program\>/\<program\>.ini).
    Q_PROPERTY(QString settingsFile READ settingsFile WRITE setSettingsFile NOTIFY settingsFileChanged)
    Q_PROPERTY(QColor barLeftColor READ barLeftColor WRITE setBarLeftColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor barRightColor READ barRightColor WRITE setBarRightColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor barGridColor READ barGridColor WRITE setBarGridColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor barAverageColor READ barAverageColor WRITE setBarAverageColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor historyGraphColor READ historyGraphColor WRITE setHistoryGraphColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor historyGridColor READ historyGridColor WRITE setHistoryGridColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor historyAverageColor READ historyAverageColor WRITE setHistoryAverageColor NOTIFY colorsChanged)

public:
    explicit CorvaneData(QObject* parent = nullptr);
    ~CorvaneData() override;

    /// Registers an item, or resets a registered one with new texts. The
    /// format shows the value, with one floating-point conversion such as
    /// "%3.0f"; a format that does not take one number is refused (false)
    /// and nothing is registered.
    bool addItem(int id, const QString& caption, const QString& hint, const QString& format);
    /// Takes a sample of a registered item; every bound cell repaints. Any
    /// thread, as untCorvane::TValueData::SetData.
    void setValue(int id, double value);
    /// The item's latest value; 0 for an ID that is not registered.
    double value(int id) const;
    bool contains(int id) const;
    /// The registered IDs in the order they were first added.
    QList<int> ids() const;
    /// Forgets every item's samples.
    void clearValues();

    QString iniSection() const;
    void setIniSection(const QString& section);
    QString settingsFile() const;
    void setSettingsFile(const QString& fileName);

    /// Reads the palette and the items' scales and options from the
    /// settings file. False, with the reason in errorString() and in
    /// *error, when a value does not read; what was read before it stays.
    bool restoreSettings(QString* error = nullptr);
    /// Writes the palette and the items' scales and options. False, with
    /// the reason (naming the file) in errorString() and in *error, when
    /// the file cannot be written.
    bool saveSettings(QString* error = nullptr);
    /// Why the last restoreSettings or saveSettings failed; empty after one
    /// that succeeded.
    QString errorString() const;

    QColor barLeftColor() const;
    void setBarLeftColor(const QColor& color);
    QColor barRightColor() const;
    void setBarRightColor(const QColor& color);
    QColor barGridColor() const;
    void setBarGridColor(const QColor& color);
    QColor barAverageColor() const;
    void setBarAverageColor(const QColor& color);
    QColor historyGraphColor() const;
    void setHistoryGraphColor(const QColor& color);
    QColor historyGridColor() const;
    void setHistoryGridColor(const QColor& color);
    QColor historyAverageColor() const;
    void setHistoryAverageColor(const QColor& color);

    /// The data component itself, for everything else it does.
    untCorvane::TValueData* component() const;

    /// Has the components' menu and dialog texts looked up in the
    /// application's QTranslators (context "TCorvane" for the menu,
    /// "TfrmValueOptions" for the options dialog). CorvaneData and
    /// CorvaneWidget call it when they are made; install the translators
    /// before the first widget is made.
    static void useQtTranslations();

Q_SIGNALS:
    void iniSectionChanged(const QString& section);
    void settingsFileChanged(const QString& fileName);
    /// A colour property was set, or restoreSettings read the palette.
    void colorsChanged();

private:
    QColor color(int slot) const;
    void setColor(int slot, const QColor& color);
    bool finish(bool ok, const QString& reason, QString* error);

    std::unique_ptr<untCorvane::TValueData> FData;
    QString FError;
};
