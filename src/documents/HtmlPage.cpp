/*
 * Parses HTML page templates with libxml2 and returns either the markup inside body or the src of
 * each img. The first two entry points turn their input into bytes, parse them into a Doc that
 * frees the tree on every return, and pass the tree to BodyMarkup. ImageSources parses markup
 * again and walks the tree itself.
 */
#include "documents/HtmlPage.h"

#include <QFile>

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xmlsave.h>

namespace HtmlPage {
namespace {

// Recover keeps whatever a broken page still yields instead of failing, the NO flags silence parse
// messages, and NONET forbids network access.
constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;

// Frees the parsed page when it goes out of scope.
struct Doc {
    htmlDocPtr doc = nullptr;
    explicit Doc(htmlDocPtr d) : doc(d) {}
    ~Doc() {
        if (doc) xmlFreeDoc(doc);
    }
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
};

// Element nodes only, compared without letter case, so BODY and Img match while text and comment
// nodes never do.
bool Named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->name &&
           xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Depth-first in document order: each sibling is tested before its subtree, and the first match
// anywhere wins.
xmlNode* FindElement(xmlNode* node, const char* name) {
    for (xmlNode* n = node; n; n = n->next) {
        if (Named(n, name)) return n;
        if (xmlNode* inner = FindElement(n->children, name)) return inner;
    }
    return nullptr;
}

QString BodyMarkup(htmlDocPtr doc) {
    if (!doc) return QString();
    xmlNode* body = FindElement(xmlDocGetRootElement(doc), "body");
    if (!body) return QString();
    // No encoder: the buffer keeps the parser's UTF-8, which "UTF-8" below leaves unescaped.
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    if (!out) return QString();
    // Only the body's children are written, so the result has no body tag of its own; format 0
    // adds no indentation.
    for (xmlNode* n = body->children; n; n = n->next) htmlNodeDumpFormatOutput(out, doc, n, "UTF-8", 0);
    xmlOutputBufferFlush(out);
    // Read before xmlOutputBufferClose, which frees the buffer.
    const QString markup = QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                                             static_cast<qsizetype>(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    return markup;
}

}  // namespace

QString BodyOfFile(const QString& path, bool* ok) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return QString();
    }
    const QByteArray bytes = f.readAll();
    // ok is true for any readable file, even an empty one, which returns an empty string without
    // parsing.
    if (ok) *ok = true;
    if (bytes.isEmpty()) return QString();
    // No encoding given: the parser takes the page's own declaration (or its byte-order mark).
    Doc doc(htmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr, kOptions));
    return BodyMarkup(doc.doc);
}

QString BodyOfText(const QString& html) {
    if (html.isEmpty()) return QString();
    const QByteArray bytes = html.toUtf8();
    // The text goes in as UTF-8 and the parser is told so explicitly.
    Doc doc(htmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8", kOptions));
    return BodyMarkup(doc.doc);
}

QStringList ImageSources(const QString& markup) {
    QStringList out;
    if (markup.isEmpty()) return out;
    const QByteArray bytes = markup.toUtf8();
    Doc doc(htmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8", kOptions));
    if (!doc.doc) return out;
    // Depth-first in document order, without recursion (deeply nested pages).
    xmlNode* n = xmlDocGetRootElement(doc.doc);
    while (n) {
        // Only the first src attribute of a tag counts, trimmed; a blank one adds nothing.
        if (Named(n, "img")) {
            for (xmlAttr* a = n->properties; a; a = a->next) {
                if (!a->name || xmlStrcasecmp(a->name, reinterpret_cast<const xmlChar*>("src")) != 0) continue;
                xmlChar* value = xmlNodeListGetString(doc.doc, a->children, 1);
                const QString src = QString::fromUtf8(reinterpret_cast<const char*>(value)).trimmed();
                xmlFree(value);
                if (!src.isEmpty()) out << src;
                break;
            }
        }
        if (n->children) {
            n = n->children;
            continue;
        }
        // Climbs while the node is the last of its siblings; reaching the document node sets n to
        // null and ends the walk, as after the last leaf of a body that ends the page.
        while (n && !n->next) n = n->parent && n->parent->type != XML_DOCUMENT_NODE &&
                                          n->parent->type != XML_HTML_DOCUMENT_NODE ? n->parent : nullptr;
        if (n) n = n->next;
    }
    return out;
}

}  // namespace HtmlPage
