<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CorvaneWidget</name>
    <message>
        <source>The widget has no area.</source>
        <translation>Das Widget hat keinen Bereich.</translation>
    </message>
</context>
<context>
    <name>TCorvane</name>
    <message>
        <source>&amp;Add row</source>
        <translation>Zeile &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Add a row to this area</source>
        <translation>Diesem Bereich eine Zeile hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete row</source>
        <translation>Zeile &amp;löschen</translation>
    </message>
    <message>
        <source>Delete this row</source>
        <translation>Diese Zeile löschen</translation>
    </message>
    <message>
        <source>Add &amp;cell</source>
        <translation>&amp;Zelle hinzufügen</translation>
    </message>
    <message>
        <source>Add a cell to this row</source>
        <translation>Dieser Zeile eine Zelle hinzufügen</translation>
    </message>
    <message>
        <source>C&amp;hange cell</source>
        <translation>Zelle ä&amp;ndern</translation>
    </message>
    <message>
        <source>Change the contents of this cell</source>
        <translation>Den Inhalt dieser Zelle ändern</translation>
    </message>
    <message>
        <source>D&amp;elete cell</source>
        <translation>Zelle l&amp;öschen</translation>
    </message>
    <message>
        <source>Delete this cell</source>
        <translation>Diese Zelle löschen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Set item options</source>
        <translation>Optionen des Elements einstellen</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Empty cell</source>
        <translation>Leere Zelle</translation>
    </message>
    <message>
        <source>Right click to add a row</source>
        <translation>Rechtsklick fügt eine Zeile hinzu</translation>
    </message>
    <message>
        <source>Right click to add a cell</source>
        <translation>Rechtsklick fügt eine Zelle hinzu</translation>
    </message>
</context>
<context>
    <name>TfrmValueOptions</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>M&amp;inimum</source>
        <translation>M&amp;inimum</translation>
    </message>
    <message>
        <source>M&amp;aximum</source>
        <translation>M&amp;aximum</translation>
    </message>
    <message>
        <source>&amp;Step</source>
        <translation>&amp;Schritt</translation>
    </message>
    <message>
        <source>&amp;Bar</source>
        <translation>&amp;Balken</translation>
    </message>
    <message>
        <source>A&amp;verage</source>
        <translation>&amp;Mittelwert</translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation>&amp;Raster</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>Av&amp;erage</source>
        <translation>Mi&amp;ttelwert</translation>
    </message>
    <message>
        <source>Gri&amp;d</source>
        <translation>Ras&amp;ter</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message>
        <source>&amp;Min / Max</source>
        <translation>Mi&amp;n. / Max.</translation>
    </message>
    <message>
        <source>Ba&amp;r colors</source>
        <translation>Balken&amp;farben</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Histor&amp;y colors</source>
        <translation>Verlaufsfar&amp;ben</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Kurve</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation>Änderungen verwerfen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Accept changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
</context>
</TS>
