#include "xlsx/XmlCheck.h"

#include <algorithm>
#include <string_view>

namespace Xlsx {
namespace {
bool Space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool NameStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
bool NameChar(unsigned char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool XmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}
std::string Prefix(const std::string& qname) {
    const size_t colon = qname.find(':');
    return colon == std::string::npos ? std::string() : qname.substr(0, colon);
}
}  // namespace

bool XmlCheck::Fail(const char* what) {
    if (error_.isEmpty()) error_ = QStringLiteral("第%1字节处%2").arg(offset_).arg(QString::fromUtf8(what));
    return false;
}

bool XmlCheck::Feed(const char* data, qint64 size) {
    if (!error_.isEmpty()) return false;
    // Bytes that need no look in text and in attribute values: printable ASCII other
    // than the markup characters, and white space.
    static const auto plain = [] {
        struct Tables { bool text[256] = {}, value[256] = {}, name[256] = {}; } t;
        for (int c = 0; c < 0x80; ++c) t.name[c] = NameChar(static_cast<unsigned char>(c));
        for (int c = 0x20; c < 0x80; ++c) t.text[c] = t.value[c] = true;
        for (int c : {'\t', '\n', '\r'}) t.text[c] = t.value[c] = true;
        for (int c : {'<', '&', ']', '>'}) t.text[c] = false;
        for (int c : {'<', '&', '"', '\''}) t.value[c] = false;
        return t;
    }();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    for (qint64 i = 0; i < size; ++i) {
        if (utf8Need_ == 0) {
            const bool* table = state_ == Text && !stack_.empty() ? plain.text : state_ == Value ? plain.value : nullptr;
            if (table && table[p[i]]) {
                const qint64 from = i;
                while (i + 1 < size && table[p[i + 1]]) ++i;
                offset_ += i + 1 - from;
                textBrackets_ = 0;
                continue;
            }
            std::string* name = state_ == StartName || (state_ == EndName && !name_.empty()) ? &name_
                                : state_ == AttrName ? &attr_ : nullptr;
            if (name && plain.name[p[i]]) {
                const qint64 from = i;
                while (i + 1 < size && plain.name[p[i + 1]]) ++i;
                name->append(data + from, i + 1 - from);
                offset_ += i + 1 - from;
                continue;
            }
        }
        const unsigned char b = p[i];
        ++offset_;
        if (utf8Need_ == 0) {
            if (b < 0x80) {
                if (!Byte(b)) return false;
                continue;
            }
            if (b >= 0xC2 && b <= 0xDF) { utf8Need_ = 1; utf8Value_ = b & 0x1F; utf8Min_ = 0x80; }
            else if (b >= 0xE0 && b <= 0xEF) { utf8Need_ = 2; utf8Value_ = b & 0x0F; utf8Min_ = 0x800; }
            else if (b >= 0xF0 && b <= 0xF4) { utf8Need_ = 3; utf8Value_ = b & 0x07; utf8Min_ = 0x10000; }
            else return Fail("不是有效的UTF-8编码");
            utf8Bytes_[0] = char(b);
            utf8Len_ = 1;
            continue;
        }
        if ((b & 0xC0) != 0x80) return Fail("不是有效的UTF-8编码");
        utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
        utf8Bytes_[utf8Len_++] = char(b);
        if (--utf8Need_ > 0) continue;
        if (utf8Value_ < utf8Min_ || !XmlChar(utf8Value_)) return Fail("有XML不允许的字符");
        if (!Character(utf8Value_)) return false;
    }
    return true;
}

bool XmlCheck::Byte(unsigned char c) {
    if (c < 0x20 && !Space(c)) return Fail("有控制字符");
    switch (state_) {
    case Start:
        if (c == '<') { state_ = Lt; atStart_ = true; return true; }
        atStart_ = false;
        state_ = Text;
        return Space(c) || Fail("根元素之外有文字");
    case Text:
        if (c == '<') { state_ = Lt; textBrackets_ = 0; return true; }
        if (stack_.empty()) return Space(c) || Fail("根元素之外有文字");
        if (c == '&') { refReturn_ = Text; ref_.clear(); state_ = Ref; textBrackets_ = 0; return true; }
        if (c == '>' && textBrackets_ >= 2) return Fail("文字中有“]]>”");
        textBrackets_ = c == ']' ? textBrackets_ + 1 : 0;
        return true;
    case Lt: {
        const bool atStart = atStart_;
        atStart_ = false;
        if (c == '/') {
            if (stack_.empty()) return Fail("结束标记没有对应的开始标记");
            name_.clear();
            state_ = EndName;
            return true;
        }
        if (c == '?') { piTarget_.clear(); piTargetDone_ = false; piAtStart_ = atStart; state_ = Pi; return true; }
        if (c == '!') { ref_.clear(); state_ = Bang; return true; }
        if (!NameStart(c)) return Fail("“<”后的字符无效");
        if (rootClosed_) return Fail("有第二个根元素");
        name_.assign(1, char(c));
        attrs_.clear();
        newPrefixes_.clear();
        state_ = StartName;
        return true;
    }
    case StartName:
        if (NameChar(c)) { name_ += char(c); return true; }
        if (Space(c)) { sawSpace_ = true; state_ = InTag; return true; }
        if (c == '/') { state_ = EmptyClose; return true; }
        if (c == '>') return EndStartTag(false);
        return Fail("元素名称中有无效字符");
    case InTag:
        if (Space(c)) { sawSpace_ = true; return true; }
        if (c == '/') { state_ = EmptyClose; return true; }
        if (c == '>') return EndStartTag(false);
        if (!NameStart(c)) return Fail("标记中有无效字符");
        if (!sawSpace_) return Fail("属性之间缺少空白");
        attr_.assign(1, char(c));
        state_ = AttrName;
        return true;
    case AttrName:
        if (NameChar(c)) { attr_ += char(c); return true; }
        if (Space(c)) { state_ = AfterAttrName; return true; }
        if (c == '=') { state_ = BeforeValue; return true; }
        return Fail("属性名称中有无效字符");
    case AfterAttrName:
        if (Space(c)) return true;
        if (c == '=') { state_ = BeforeValue; return true; }
        return Fail("属性缺少“=”");
    case BeforeValue:
        if (Space(c)) return true;
        if (c != '"' && c != '\'') return Fail("属性值缺少引号");
        if (std::find(attrs_.begin(), attrs_.end(), attr_) != attrs_.end()) return Fail("属性重复");
        attrs_.push_back(attr_);
        if (attr_.compare(0, 6, "xmlns:") == 0) newPrefixes_.push_back(attr_.substr(6));
        quote_ = char(c);
        state_ = Value;
        return true;
    case Value:
        if (c == quote_) { sawSpace_ = false; state_ = InTag; return true; }
        if (c == '<') return Fail("属性值中有“<”");
        if (c == '&') { refReturn_ = Value; ref_.clear(); state_ = Ref; }
        return true;
    case EmptyClose:
        return c == '>' ? EndStartTag(true) : Fail("“/”后缺少“>”");
    case EndName:
        if (name_.empty() ? NameStart(c) : NameChar(c)) { name_ += char(c); return true; }
        if (!name_.empty() && Space(c)) { state_ = AfterEndName; return true; }
        if (!name_.empty() && c == '>') return EndElement();
        return Fail("结束标记无效");
    case AfterEndName:
        if (Space(c)) return true;
        return c == '>' ? EndElement() : Fail("结束标记无效");
    case Ref:
        if (c == '#') { charRef_ = 0; charRefDigits_ = 0; state_ = CharRefStart; return true; }
        if (!NameStart(c)) return Fail("“&”后不是实体引用");
        ref_.assign(1, char(c));
        state_ = EntityName;
        return true;
    case EntityName:
        if (NameChar(c)) { ref_ += char(c); return true; }
        if (c != ';') return Fail("实体引用缺少“;”");
        if (ref_ != "amp" && ref_ != "lt" && ref_ != "gt" && ref_ != "quot" && ref_ != "apos") return Fail("未知的实体引用");
        state_ = refReturn_;
        return true;
    case CharRefStart:
        if (c == 'x') { state_ = CharRefHex; return true; }
        state_ = CharRefDec;
        [[fallthrough]];
    case CharRefDec:
    case CharRefHex: {
        if (c == ';') {
            if (charRefDigits_ == 0 || !XmlChar(charRef_)) return Fail("字符引用无效");
            state_ = refReturn_;
            return true;
        }
        const int d = HexDigit(c);
        if (d < 0 || (state_ == CharRefDec && d > 9)) return Fail("字符引用无效");
        charRef_ = std::min<char32_t>(charRef_ * (state_ == CharRefDec ? 10 : 16) + d, 0x110000);
        ++charRefDigits_;
        return true;
    }
    case Bang: {
        ref_ += char(c);
        static const std::string comment = "--", cdata = "[CDATA[";
        if (ref_ == comment) { state_ = Comment; return true; }
        if (ref_ == cdata) {
            if (stack_.empty()) return Fail("根元素之外有CDATA段");
            state_ = CData;
            return true;
        }
        if (comment.compare(0, ref_.size(), ref_) == 0 || cdata.compare(0, ref_.size(), ref_) == 0) return true;
        return Fail(ref_ == "D" || ref_.compare(0, 2, "DO") == 0 ? "不允许文档类型声明" : "“<!”后的内容无效");
    }
    case Comment:
        if (c == '-') state_ = CommentDash;
        return true;
    case CommentDash:
        state_ = c == '-' ? CommentDashDash : Comment;
        return true;
    case CommentDashDash:
        if (c != '>') return Fail("注释中有“--”");
        state_ = Text;
        return true;
    case CData:
        if (c == ']') state_ = CDataBracket;
        return true;
    case CDataBracket:
        state_ = c == ']' ? CDataBrackets : CData;
        return true;
    case CDataBrackets:
        if (c == '>') state_ = Text;
        else if (c != ']') state_ = CData;
        return true;
    case Pi:
        if (!piTargetDone_) {
            if (piTarget_.empty() ? NameStart(c) : NameChar(c)) { piTarget_ += char(c); return true; }
            if (piTarget_.empty()) return Fail("处理指令缺少名称");
            if (!Space(c) && c != '?') return Fail("处理指令的名称无效");
            piTargetDone_ = true;
        }
        if (c == '?') state_ = PiQuestion;
        return true;
    case PiQuestion:
        if (c == '?') return true;
        if (c != '>') { state_ = Pi; return true; }
        if (piTarget_.size() == 3 && (piTarget_[0] | 0x20) == 'x' && (piTarget_[1] | 0x20) == 'm' &&
            (piTarget_[2] | 0x20) == 'l' && !piAtStart_)
            return Fail("XML声明不在开头");
        state_ = Text;
        return true;
    }
    return Fail("内部状态错误");
}

bool XmlCheck::Character(char32_t c) {
    const std::string_view bytes(utf8Bytes_, utf8Len_);
    switch (state_) {
    case Start:
        if (c == 0xFEFF && offset_ == 3) return true;  // byte order mark
        return Fail("根元素之外有文字");
    case Text:
        textBrackets_ = 0;
        return !stack_.empty() || Fail("根元素之外有文字");
    case Lt:
        atStart_ = false;
        if (rootClosed_) return Fail("有第二个根元素");
        name_ = bytes;
        attrs_.clear();
        newPrefixes_.clear();
        state_ = StartName;
        return true;
    case StartName: name_ += bytes; return true;
    case AttrName: attr_ += bytes; return true;
    case EndName: name_ += bytes; return true;
    case EntityName: ref_ += bytes; return true;
    case InTag:
        if (!sawSpace_) return Fail("属性之间缺少空白");
        attr_ = bytes;
        state_ = AttrName;
        return true;
    case Value:
    case Comment:
    case CData:
        return true;
    case CommentDash: state_ = Comment; return true;
    case CDataBracket:
    case CDataBrackets: state_ = CData; return true;
    case Pi:
        if (!piTargetDone_) {
            if (piTarget_.empty()) return Fail("处理指令缺少名称");
            piTarget_ += bytes;
        }
        return true;
    case PiQuestion: state_ = Pi; return true;
    default:
        return Fail("标记中有无效字符");
    }
}

bool XmlCheck::Declared(const std::string& qname, bool element) const {
    if (qname.find(':') == std::string::npos) return true;
    const std::string prefix = Prefix(qname);
    if (prefix.empty()) return false;
    if (prefix == "xml") return true;
    if (!element && prefix == "xmlns") return qname.size() > 6;
    if (qname.back() == ':' || qname.find(':', prefix.size() + 1) != std::string::npos) return false;
    return std::find(prefixes_.rbegin(), prefixes_.rend(), prefix) != prefixes_.rend();
}

bool XmlCheck::EndStartTag(bool empty) {
    const size_t mark = prefixes_.size();
    prefixes_.insert(prefixes_.end(), newPrefixes_.begin(), newPrefixes_.end());
    if (!Declared(name_, true)) return Fail("元素名称的前缀未声明");
    for (const std::string& a : attrs_)
        if (!Declared(a, false)) return Fail("属性名称的前缀未声明");
    rootSeen_ = true;
    state_ = Text;
    textBrackets_ = 0;
    sawSpace_ = false;
    if (empty) {
        prefixes_.resize(mark);
        if (stack_.empty()) rootClosed_ = true;
        return true;
    }
    stack_.push_back(name_);
    prefixMarks_.push_back(mark);
    return true;
}

bool XmlCheck::EndElement() {
    if (stack_.back() != name_) return Fail("结束标记与开始标记不一致");
    stack_.pop_back();
    prefixes_.resize(prefixMarks_.back());
    prefixMarks_.pop_back();
    if (stack_.empty()) rootClosed_ = true;
    state_ = Text;
    textBrackets_ = 0;
    return true;
}

bool XmlCheck::Finish() {
    if (!error_.isEmpty()) return false;
    if (utf8Need_ > 0) return Fail("UTF-8字符不完整");
    if (!rootSeen_) return Fail("没有根元素");
    if (!stack_.empty() || state_ != Text) return Fail("文档不完整");
    return true;
}

QString XmlCheck::Problem(const QByteArray& xml) {
    XmlCheck check;
    check.Feed(xml);
    check.Finish();
    return check.Error();
}

}  // namespace Xlsx
