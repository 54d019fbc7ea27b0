#include "xlsx/XmlCheck.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

namespace Xlsx {
namespace {
xmlParserCtxtPtr Ctxt(void* p) { return static_cast<xmlParserCtxtPtr>(p); }

// The most the parser is handed at once. Given a whole large part in one piece (a
// styles part of many named styles passes 10 MB), the parser gives up on the amount it
// must look through; in pieces, it lets go of what it has read.
constexpr qint64 kPiece = 1 << 20;

// A document type declaration: refused, its subset is never read.
void OnDocumentType(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    *static_cast<bool*>(ctxt->_private) = true;
    xmlStopParser(ctxt);
}
// Errors are read from the context; nothing is printed.
void Quiet(void*, xmlErrorPtr) {}
}

XmlCheck::XmlCheck() {
    static xmlSAXHandler sax = [] {
        xmlSAXHandler h{};
        h.initialized = XML_SAX2_MAGIC;  // namespaces checked, nothing built
        h.internalSubset = OnDocumentType;
        h.serror = Quiet;
        return h;
    }();
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!ctxt) {
        error_ = QStringLiteral("不能创建XML解析器");
        return;
    }
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ctxt->_private = &documentType_;
    ctxt_ = ctxt;
}

XmlCheck::~XmlCheck() {
    if (ctxt_) xmlFreeParserCtxt(Ctxt(ctxt_));
}

bool XmlCheck::Failed() {
    xmlParserCtxtPtr ctxt = Ctxt(ctxt_);
    if (documentType_) {
        if (error_.isEmpty()) error_ = QStringLiteral("工作簿部分不能有文档类型声明(DOCTYPE)");
        return true;
    }
    if (ctxt->wellFormed && ctxt->nsWellFormed) return false;
    if (error_.isEmpty()) {
        const xmlError* e = &ctxt->lastError;
        error_ = QStringLiteral("%1, 第%2行第%3列")
                     .arg(QString::fromUtf8(e->message ? e->message : "XML error").trimmed())
                     .arg(e->line)
                     .arg(e->int2);
    }
    return true;
}

bool XmlCheck::Feed(const char* data, qint64 size) {
    if (!ctxt_ || finished_ || !error_.isEmpty()) return false;
    while (size > 0) {
        const int n = int(qMin(size, kPiece));
        xmlParseChunk(Ctxt(ctxt_), data, n, 0);
        if (Failed()) return false;
        data += n;
        size -= n;
    }
    return true;
}

bool XmlCheck::Finish() {
    if (!ctxt_ || !error_.isEmpty()) return false;
    if (!finished_) {
        finished_ = true;
        xmlParseChunk(Ctxt(ctxt_), nullptr, 0, 1);
    }
    return !Failed();
}

QString XmlCheck::Problem(const QByteArray& xml) {
    XmlCheck check;
    check.Feed(xml);
    check.Finish();
    return check.Error();
}

}  // namespace Xlsx
