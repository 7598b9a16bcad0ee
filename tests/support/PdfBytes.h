#pragma once

// Kept free of the test framework: the benchmarks write their documents with it too.
#include <QByteArray>

#include <vector>

namespace sorvek::previewtest {

// Bytes of a PDF whose objects are given in order (1 0 obj …), with a correct cross-reference
// table and `trailerExtra` in the trailer.
inline QByteArray pdfFile(const std::vector<QByteArray>& objects, const QByteArray& trailerExtra) {
    QByteArray out = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out +=
        "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) +
           " /Root 1 0 R " + trailerExtra + " >>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return out;
}

} // namespace sorvek::previewtest
