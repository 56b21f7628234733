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
    /// The settings file, or empty for the program's: the executable's path
    /// with ".ini" where that can be written, else
    /// $XDG_CONFIG_HOME/\<program\>/\<program\>.ini.
    Q_PROPERTY(QString settingsFile READ settingsFile WRITE setSettingsFile NOTIFY settingsFileChanged)
    /// The colour of the part of the bar from the minimum up to the value (yellow unless set).
    Q_PROPERTY(QColor barLeftColor READ barLeftColor WRITE setBarLeftColor NOTIFY colorsChanged)
    /// The colour of the part of the bar from the value up to the maximum (aqua unless set).
    Q_PROPERTY(QColor barRightColor READ barRightColor WRITE setBarRightColor NOTIFY colorsChanged)
    /// The colour of the bar's grid lines (the desktop's button face unless set).
    Q_PROPERTY(QColor barGridColor READ barGridColor WRITE setBarGridColor NOTIFY colorsChanged)
    /// The colour of the bar's average mark (grey unless set).
    Q_PROPERTY(QColor barAverageColor READ barAverageColor WRITE setBarAverageColor NOTIFY colorsChanged)
    /// The colour of the line through the history samples (red unless set).
    Q_PROPERTY(QColor historyGraphColor READ historyGraphColor WRITE setHistoryGraphColor NOTIFY colorsChanged)
    /// The colour of the history graph's grid lines (grey unless set).
    Q_PROPERTY(QColor historyGridColor READ historyGridColor WRITE setHistoryGridColor NOTIFY colorsChanged)
    /// The colour of the history graph's average line (blue unless set).
    Q_PROPERTY(QColor historyAverageColor READ historyAverageColor WRITE setHistoryAverageColor NOTIFY colorsChanged)

public:
    /// A data component with no items, owned by parent.
    explicit CorvaneData(QObject* parent = nullptr);
    /// Unbinds every widget bound to it, then frees the data component.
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
    /// Whether an item with this ID is registered.
    bool contains(int id) const;
    /// The registered IDs in the order they were first added.
    QList<int> ids() const;
    /// Forgets every item's samples.
    void clearValues();

    /// Reads the #iniSection property.
    QString iniSection() const;
    /// Sets the #iniSection property.
    void setIniSection(const QString& section);
    /// Reads the #settingsFile property.
    QString settingsFile() const;
    /// Sets the #settingsFile property.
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

    /// Reads the #barLeftColor property.
    QColor barLeftColor() const;
    /// Sets the #barLeftColor property; every cell shows it from its next repaint.
    void setBarLeftColor(const QColor& color);
    /// Reads the #barRightColor property.
    QColor barRightColor() const;
    /// Sets the #barRightColor property; every cell shows it from its next repaint.
    void setBarRightColor(const QColor& color);
    /// Reads the #barGridColor property.
    QColor barGridColor() const;
    /// Sets the #barGridColor property; every cell shows it from its next repaint.
    void setBarGridColor(const QColor& color);
    /// Reads the #barAverageColor property.
    QColor barAverageColor() const;
    /// Sets the #barAverageColor property; every cell shows it from its next repaint.
    void setBarAverageColor(const QColor& color);
    /// Reads the #historyGraphColor property.
    QColor historyGraphColor() const;
    /// Sets the #historyGraphColor property; every cell shows it from its next repaint.
    void setHistoryGraphColor(const QColor& color);
    /// Reads the #historyGridColor property.
    QColor historyGridColor() const;
    /// Sets the #historyGridColor property; every cell shows it from its next repaint.
    void setHistoryGridColor(const QColor& color);
    /// Reads the #historyAverageColor property.
    QColor historyAverageColor() const;
    /// Sets the #historyAverageColor property; every cell shows it from its next repaint.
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
    /// The #iniSection property changed.
    void iniSectionChanged(const QString& section);
    /// The #settingsFile property changed.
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
