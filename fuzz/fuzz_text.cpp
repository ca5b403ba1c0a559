// The text functions on any text: what each promises about its result, and that the escapes
// decode back to the input.
#include "FuzzSupport.h"

#include "data/CInternalData.h"
#include "data/TextFunctions.h"
#include "data/Utilities.h"

#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

using namespace FuzzSupport;

namespace {

// Folding maps one UTF-16 unit to one unit, so the two texts can be compared index by index. The
// length is checked first because the loop reads the result at the indexes of the input.
void checkWidth(const QString& s)
{
    const QString r = WideWidth2HalfWidth(s);
    check(r.size() == s.size(), "WideWidth2HalfWidth changed the length", s);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t in = s.at(i).unicode();
        const char16_t out = r.at(i).unicode();
        if (in == 0x3000)
            check(out == u' ', "ideographic space not folded", s);
        else if (in >= 0xFF00 && in <= 0xFF5E)
            check(out == in - 0xFEE0, "full-width form not folded", s);
        else
            check(out == in, "character outside the full-width block changed", s);
    }
    // Folded characters land in 0x20 to 0x7E, outside both tested ranges, so a second pass must
    // find nothing to do.
    check(WideWidth2HalfWidth(r) == r, "fold not stable", s);
}

void checkScriptString(const QString& s)
{
    const QString r = Utilities::toJSString(s);
    for (const QChar ch : r) {
        const char16_t u = ch.unicode();
        // U+2028 and U+2029 count as line ends in older script engines, and an angle bracket could
        // form a closing script tag. With backslashes ruled out as well, the escapes have to be
        // numeric references.
        check(u != u'"' && u != u'\\' && u != u'\r' && u != u'\n' && u != 0x2028 && u != 0x2029
                  && u != u'<' && u != u'>',
              "toJSString left a character that ends a script string or opens markup", s);
    }
    check(decodeNumericReferences(r) == s, "toJSString does not decode back to its input", s);
}

void checkUrl(const QString& s)
{
    // A lone surrogate has no UTF-8 form, so such text cannot survive the round trip.
    if (!s.isValidUtf16())
        return;
    const QString r = Utilities::URLEncode(s);
    // The percent sign is allowed because it starts each escape. Whether a literal one was escaped
    // shows only in the decoding below: a bare "%41" would come back as "A".
    static const QString kept = QStringLiteral("/!$'()*,;:@-._~%");
    for (const QChar ch : r) {
        const bool ok = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')
            || kept.contains(ch);
        check(ok, "URLEncode left a character that a URL reads differently", s);
    }
    // Decoded as a page decodes it: an initial byte order mark is a character like any other.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // The loop above admits ASCII only, so the Latin-1 conversion loses nothing.
    const QString decoded = utf8(QByteArray::fromPercentEncoding(r.toLatin1()));
    check(decoded == s, "URLEncode does not decode back to its input", s);
}

void checkStrip(const QString& s)
{
    // stripSpaceAndCR edits its argument in place, so it gets a copy and the input stays available
    // for the expected text.
    QString r = s;
    Utilities::stripSpaceAndCR(r);
    QString expected;
    for (const QChar ch : s) {
        if (ch != u' ' && ch != u'\r' && ch != u'\n')
            expected += ch;
    }
    check(r == expected, "stripSpaceAndCR", s);
}

void checkMarkup(const QString& s)
{
    const QString r = Utilities::RemoveXMLSpecialCharacters(s);
    // A well-formed document needs a single root element, hence the wrapper around the text.
    QXmlStreamReader xml(QStringLiteral("<a>") + r + QStringLiteral("</a>"));
    QString text;
    // The reader may deliver the text in several pieces, so they are joined. atEnd also becomes
    // true on an error, which ends the loop on malformed text and leaves hasError to report it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
    }
    check(!xml.hasError(), "RemoveXMLSpecialCharacters gave text that is not well-formed XML",
          s + QStringLiteral("\n") + xml.errorString());
    // The comparison is with markupModel and not with the input, since XML cannot carry every
    // character, U+0001 for one.
    check(text == markupModel(s), "RemoveXMLSpecialCharacters does not decode back to its input", s);
    check(!r.contains(QLatin1Char('"')) && !r.contains(QLatin1Char('\'')), "quote left in markup text", s);
}

void checkFileName(const QString& s)
{
    const QString r = Utilities::FileNamePart(s);
    check(!r.contains(QLatin1Char('/')) && !r.contains(QLatin1Char('\\')) && !r.contains(QLatin1String("..")),
          "FileNamePart leaves a way out of the folder", s);
    // Host names come from the system, well-formed; the pattern matcher leaves other text as it is.
    if (!s.isValidUtf16())
        return;
    const QString host = Utilities::ComputerNameFrom(s);
    check(!host.startsWith(QLatin1Char('-')) && !host.endsWith(QLatin1Char('-')), "ComputerNameFrom", s);
}

void checkDebugUrl(const QString& s)
{
    QString accepted;
    // A refusal is not examined; the promises below concern accepted URLs only, and they are
    // tested on the text handed back for storing, not on the input.
    if (!CInternalData::IsAcceptableDebugOploURL(s, QStringLiteral("norvex.example"), &accepted))
        return;
    const QUrl url(accepted);
    check(url.isValid(), "accepted debug URL does not parse", s);
    const QString scheme = url.scheme().toLower();
    check(scheme == QLatin1String("http") || scheme == QLatin1String("https"), "accepted debug URL scheme", s);
    check(url.userInfo().isEmpty(), "accepted debug URL has a user", s);
    // The leading dot matters: "a.norvex.example" passes, while "anorvex.example" only shares the
    // ending and must fail.
    check(url.host().toLower().endsWith(QStringLiteral(".norvex.example")), "accepted debug URL leaves the domain", s);
    check(!accepted.contains(QLatin1Char('\\')), "accepted debug URL holds a backslash", s);
}

void checkRecord(const QString& s)
{
    CInternalData d;
    d.SetCustomTimeout(s);
    check(d.m_nCustomTimeout >= 0, "negative time-out", s);
    // Cuts the text into three parts, the last taking the remainder: 10 units give 3, 3 and 4.
    const qsizetype third = s.size() / 3;
    d.phone = s.left(third);
    d.phone1 = s.mid(third, third);
    d.phone2 = s.mid(2 * third);
    d.fax = d.phone2;
    // The results of the formatting calls are dropped; they run only to expose a crash.
    d.GetFormattedPhone();
    d.GetFormattedFax();
    d.appusage = s;
    d.GetMKQforOploBackend();
    d.SetProcessStage(s);
}

void checkAll(const QString& s)
{
    checkWidth(s);
    checkScriptString(s);
    checkUrl(s);
    checkStrip(s);
    checkMarkup(s);
    checkFileName(s);
    checkDebugUrl(s);
    checkRecord(s);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // libFuzzer keeps an input out of its corpus when -1 is returned, so oversized texts do not
    // slow later runs.
    if (size > 4096)
        return -1;
    // The same bytes are read in two ways. fromUtf8 replaces malformed sequences, so lone
    // surrogates can reach the checks only through the UTF-16 reading.
    checkAll(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    checkAll(fromUtf16Bytes(data, size));
    return 0;
}
