#pragma once
// Reads back a workbook the console wrote: the first sheet's cells (shared strings
// resolved, inline strings as written in the cell), which cells are numbers, merges,
// column widths, the sheet's name and the styles part.
#include "xlsx/ZipPackage.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

// What a written sheet holds: cell texts by address ("C5"), which cells are numbers,
// the merges, the sheet's name, the column widths and the styles part.
struct Sheet {
    QHash<QString, QString> cells;
    QSet<QString> numbers;
    QStringList merges;
    QString name;
    QList<double> widths;
    QByteArray styles;
};

inline Sheet ReadSheet(const QString& path) {
    Sheet s;
    QByteArray xml;
    QStringList shared;
    if (Zip::ReadEntry(path, "xl/sharedStrings.xml", &xml)) {
        QXmlStreamReader r(xml);
        QString text;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"si") text.clear();
            if (r.isStartElement() && r.name() == u"t") text += r.readElementText();
            if (r.isEndElement() && r.name() == u"si") shared << text;
        }
    }
    if (Zip::ReadEntry(path, "xl/workbook.xml", &xml)) {
        QXmlStreamReader r(xml);
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"sheet")
                s.name = r.attributes().value("name").toString();
    }
    Zip::ReadEntry(path, "xl/styles.xml", &s.styles);
    if (!Zip::ReadEntry(path, "xl/worksheets/sheet1.xml", &xml)) return s;
    QXmlStreamReader r(xml);
    QString ref, type;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == u"col") s.widths << r.attributes().value("width").toDouble();
        if (r.name() == u"mergeCell") s.merges << r.attributes().value("ref").toString();
        if (r.name() == u"c") {
            ref = r.attributes().value("r").toString();
            type = r.attributes().value("t").toString();
        }
        if (r.name() == u"is") {  // an inline string: the texts of its runs
            QString text;
            while (!r.atEnd() && !(r.readNext() == QXmlStreamReader::EndElement && r.name() == u"is"))
                if (r.isStartElement() && r.name() == u"t") text += r.readElementText();
            s.cells[ref] = text;
        }
        if (r.name() == u"v") {
            const QString v = r.readElementText();
            if (type == u"s") s.cells[ref] = shared.value(v.toInt());
            else {
                s.cells[ref] = v;
                s.numbers << ref;
            }
        }
    }
    return s;
}
