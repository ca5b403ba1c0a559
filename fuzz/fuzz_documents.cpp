// The document writers with any record: each written file keeps its structure (script lines,
// form markup, XML, HTML tags) and the values read back from it equal what went in.
#include "FuzzSupport.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

using namespace FuzzSupport;

// The target defines this member itself with a fixed answer, so results do not vary with the
// machine's network.
bool Utilities::hasInternetConnection()
{
    return false;
}

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString utf16File(const QString& path)
{
    const QByteArray bytes = readAll(path);
    check(bytes.startsWith("\xFF\xFE"), "UTF-16 document without its byte order mark", path);
    return QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2));
}

// Takes up to 200 bytes, then a flag that picks how to decode them: as UTF-8, or as raw code
// units, where lone surrogates can appear. Once the input runs out the provider yields empty
// strings and false, so a short input still fills a whole record.
QString text(FuzzedDataProvider& in)
{
    const std::string bytes = in.ConsumeRandomLengthString(200);
    if (in.ConsumeBool())
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return fromUtf16Bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// An HTML reader turns NUL into U+FFFD, written raw or as a reference.
QString htmlAttributeModel(const QString& s)
{
    QString r = s;
    r.replace(QChar(0), QChar(0xFFFD));
    return r;
}

// One script string literal "..." starting at at; returns its content and moves at past it.
QString scriptString(const QString& line, qsizetype& at, const QString& whole)
{
    check(at < line.size() && line.at(at) == u'"', "script string expected", whole);
    QString value;
    // For the text "a\"b"; the result is a"b and at ends on index 6, the semicolon.
    for (++at; at < line.size(); ++at) {
        const QChar ch = line.at(at);
        if (ch == u'"') {
            ++at;
            return value;
        }
        check(ch != u'\r' && ch != u'\n' && ch != QChar(0x2028) && ch != QChar(0x2029),
              "line break inside a script string", whole);
        if (ch == u'\\') {
            // The backslash-quote pair is the one escape accepted, so a backslash in a value must
            // reach the file in some other form, such as a numeric reference.
            check(at + 1 < line.size() && line.at(at + 1) == u'"', "unknown escape in a script string", whole);
            value += QLatin1Char('"');
            ++at;
            continue;
        }
        value += ch;
    }
    fail("script string not closed", whole);
}

// fill makes utilities and data point at each other, so a filled Record must not be copied or
// moved: the copy's pointers would still lead to the old one.
struct Record
{
    Utilities utilities;
    CInternalData data;
    QString folder;
};

// The order of reads from in is the input format: adding, dropping or moving one changes what
// stored inputs mean. Expects r.folder to be set, as the data paths come from it.
void fill(Record& r, FuzzedDataProvider& in)
{
    Utilities& u = r.utilities;
    CInternalData& d = r.data;
    d.m_pUtilities = &u;
    u.m_pInternalData = &d;
    u.m_nProxyType = 2;
    static const int modes[] = {-1, 0, 1, 6, 7};
    // The range is inclusive and covers the five entries. Mode 6 is the one checkForm treats
    // apart, expecting the user's company and names in the form instead of the session and user
    // ids.
    u.m_nMode = modes[in.ConsumeIntegralInRange<int>(0, 4)];
    u.m_szProductCode = QStringLiteral("ZS");
    u.m_szRelease = QStringLiteral("2013");
    u.m_szSubRelease = text(in);
    u.m_szMinorRelease = text(in);
    u.m_chReleaseType = QLatin1Char(in.ConsumeBool() ? 'F' : 'B');
    u.m_szLocaleID = in.ConsumeBool() ? QStringLiteral("en_US") : QStringLiteral("ja_JP");
    u.m_szProductName = text(in);
    u.m_szUserFirstName = text(in);
    u.m_szUserLastName = text(in);
    u.m_szUserCompany = text(in);
    u.m_szOSName = text(in);
    u.m_szOSVersion = text(in);
    u.m_szSystemType = text(in);
    u.m_szComputerName = text(in);
    u.m_bNoDynamic = in.ConsumeBool();
    u.m_bNoMarketingQuestion = in.ConsumeBool();
    u.m_resourceMap.insert(ResourceBannerImage, text(in));

    static const char* types[] = {"c", "i", "C", ""};
    d.customertype = QString::fromLatin1(types[in.ConsumeIntegralInRange<int>(0, 3)]);
    d.country = in.ConsumeBool() ? QStringLiteral("JP") : (in.ConsumeBool() ? QStringLiteral("US") : text(in));
    d.sal = in.ConsumeBool() ? SelectField : text(in);
    d.state = in.ConsumeBool() ? SelectField : text(in);
    for (QString* field : {&d.comp, &d.compkat, &d.dept, &d.add1, &d.add2, &d.add3, &d.city, &d.statelong,
                           &d.zip, &d.countrylong, &d.sallong, &d.fname, &d.lname, &d.email, &d.appusage,
                           &d.appusagelong, &d.phone, &d.phone1, &d.phone2, &d.fax, &d.fax1, &d.fax2,
                           &d.dealer, &d.custid, &d.formWebData, &d.formEmailData, &d.formStPrRegData,
                           &d.m_szFrameworkVersion, &d.m_szProdLang, &d.m_szSessionID, &d.m_szAssetID,
                           &d.m_szUserID, &d.m_szErrorMsg, &d.m_szErrorDetail, &d.m_szSurveyText,
                           &d.m_szSurveyURL, &d.m_szReturnPage})
        *field = text(in);
    d.m_nErrorNum = in.ConsumeIntegral<int>();
    d.m_bHasZipPostal = in.ConsumeBool();
    d.m_bDebugOplo = true;
    // The free text lands behind a fixed host, so the host stays the same while the escaping of
    // the URL is exercised. Otherwise the URL keeps its initial value.
    if (in.ConsumeBool())
        d.m_szDebugOploURL = QStringLiteral("https://reg.norvex.example/a?x=") + text(in);
    d.m_szRegDataPath = r.folder + QLatin1Char('/');
    u.m_szUserTempPath = r.folder + QLatin1Char('/');
}

// Parses the file as lines of script declarations, decodes each string and compares it with the
// field it came from. The comparison is exact, with no model in between, so NULs, control
// characters and lone surrogates have to come through unchanged.
void checkVariables(Record& r)
{
    check(r.utilities.CreateVarInputFile() == 0, "the script variable file was not written");
    const QString file = utf16File(r.folder + QLatin1Char('/') + ConfirmVars);
    // Needed before chopped(2): that call drops the last line end so that split does not yield an
    // empty extra line.
    check(file.endsWith(QLatin1String("\r\n")), "script variable file does not end its last line", file);
    QHash<QString, QString> vars;
    static const QRegularExpression head(QStringLiteral("^var ([A-Za-z_][A-Za-z0-9_]*)=\\s?"));
    for (const QString& line : file.chopped(2).split(QLatin1String("\r\n"))) {
        const auto m = head.match(matchable(line));
        check(m.hasMatch(), "a line of the script variable file is not a declaration", line);
        qsizetype at = m.capturedEnd();
        // The list is not a single string, so just its brackets are looked at and it is not stored
        // in vars.
        if (m.captured(1) == szprevProdInfoField) {
            check(line.at(at) == u'[' && line.endsWith(QLatin1String("];")), "list declaration", line);
            continue;
        }
        const QString value = scriptString(line, at, line);
        // For var a="b"; the match ends at 6 and the string at 9, the last index, where the
        // semicolon must be.
        check(at == line.size() - 1 && line.at(at) == u';', "text after a script string", line);
        for (const QChar ch : value)
            check(ch != u'<' && ch != u'>', "markup character in a script variable", line);
        vars.insert(m.captured(1), decodeNumericReferences(value));
    }
    const Utilities& u = r.utilities;
    const CInternalData& d = r.data;
    const QList<QPair<QString, QString>> expected{
        {ProductField, u.m_szProductName}, {CompField, d.comp}, {Add1Field, d.add1}, {Add2Field, d.add2},
        {Add3Field, d.add3}, {CityField, d.city}, {StateLongField, d.statelong}, {ZipField, d.zip},
        {CountryLongField, d.countrylong}, {SalutationLongField, d.sallong}, {FirstNameField, d.fname},
        {LastNameField, d.lname}, {EmailField, d.email}, {MKQLongField, d.appusagelong},
        {DealerField, d.dealer}, {ServerErrorMsg, d.m_szErrorMsg}, {DeptField, d.dept},
        {SurveyTextField, d.m_szSurveyText}, {SurveyURLField, d.m_szSurveyURL}};
    for (const auto& [name, value] : expected) {
        // Asked separately because value() gives an empty string for a missing name, which would
        // pass for an empty field.
        check(vars.contains(name), "script variable missing", name);
        check(vars.value(name) == value, "script variable does not decode to its value",
              name + QStringLiteral(": [") + value + QStringLiteral("] -> [") + vars.value(name) + QLatin1Char(']'));
    }
}

// Rebuilds the markup that the script lines would write, then takes the form apart and compares
// its fields. Patterns run on matchable copies while the values are cut from the original text by
// offset, so lone surrogates reach the comparison.
void checkForm(Record& r)
{
    check(r.utilities.CreateThinPackage() == 0, "the hidden form was not written");
    const QByteArray bytes = readAll(r.folder + QLatin1Char('/') + ThinPackageJS);
    QString file;
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    if (utf8)
        file = QString::fromUtf8(bytes.mid(3));
    else
        file = utf16File(r.folder + QLatin1Char('/') + ThinPackageJS);
    check(file.endsWith(QLatin1String("\r\n")), "form script does not end its last line", file);
    const QString head = QStringLiteral("document.writeln(");
    QString markup;
    for (const QString& line : file.chopped(2).split(QLatin1String("\r\n"))) {
        check(line.startsWith(head) && line.endsWith(QLatin1String(");")), "a form script line is not a write", line);
        qsizetype at = head.size();
        markup += scriptString(line, at, line);
        // Handles "a" + NAME + "b": at is on the blank after a string, skips to the name, and ends
        // on the next opening quote for scriptString.
        while (line.mid(at, 3) == QLatin1String(" + ")) {
            at += 3;
            const qsizetype end = line.indexOf(QLatin1String(" + "), at);
            check(end > at, "expression in a form script line", line);
            check(line.mid(at, end - at) == ProdLangVariable, "unknown variable in a form script line", line);
            markup += QStringLiteral("VARIABLE");
            at = end + 3;
            markup += scriptString(line, at, line);
        }
        check(at == line.size() - 2, "text after the written markup", line);
    }
    // Anchored at both ends and with no quotes or angle brackets allowed in values, so a value
    // that breaks out of its attribute makes the whole match fail.
    static const QRegularExpression form(QStringLiteral(
        "^<form name=\"oploForm\" action=\"([^\"<>]*)\" method=\"post\">((?:<input type=\"hidden\" name=\"[A-Za-z0-9_]+\""
        " value=\"[^\"<>]*\">)*)</form>$"));
    const auto m = form.match(matchable(markup));
    check(m.hasMatch(), "the hidden form is not a form of hidden inputs", markup);
    static const QRegularExpression input(QStringLiteral("<input type=\"hidden\" name=\"([A-Za-z0-9_]+)\" value=\"([^\"]*)\">"));
    QHash<QString, QString> values;
    const QString inputs = markup.mid(m.capturedStart(2), m.capturedLength(2));
    for (auto it = input.globalMatch(matchable(inputs)); it.hasNext();) {
        const auto field = it.next();
        // Decoding comes first because a NUL may be written as a reference, and just the decoded
        // one can be turned into U+FFFD. A repeated name keeps its last value.
        values.insert(field.captured(1),
                      htmlAttributeModel(decodeReferences(inputs.mid(field.capturedStart(2), field.capturedLength(2)))));
    }
    const Utilities& u = r.utilities;
    const CInternalData& d = r.data;
    const QString action = d.m_szDebugOploURL.isEmpty() ? QString() : d.m_szDebugOploURL;
    if (!action.isEmpty())
        check(htmlAttributeModel(decodeReferences(markup.mid(m.capturedStart(1), m.capturedLength(1))))
                  == htmlAttributeModel(action),
              "form action changed", markup);
    // ProductField carries the product code here, whereas the script variable of the same name
    // carries the product name.
    QList<QPair<QString, QString>> expected{{AssetIDField, d.m_szAssetID}, {ProductField, u.m_szProductCode},
                                            {OSVERSION_KEY, u.m_szOSVersion}};
    if (u.m_nMode == 6) {
        expected.append({CompField, u.m_szUserCompany});
        expected.append({FirstNameField, u.m_szUserFirstName});
        expected.append({LastNameField, u.m_szUserLastName});
    } else {
        expected.append({SessionIDField, d.m_szSessionID});
        expected.append({UserIDField, d.m_szUserID});
    }
    // UTF-8 has no form for a lone surrogate: it is written as U+FFFD.
    for (const auto& [name, value] : expected)
        check(values.value(name) == htmlAttributeModel(utf8 ? matchable(value) : value),
              "a form value does not decode to its input",
              name + QStringLiteral(": [") + value + QStringLiteral("] -> [") + values.value(name) + QLatin1Char(']'));
    // These two follow the markup model instead: an "a" and a "b" with U+0001 between them must
    // read back as "ab", and text after a NUL is gone. The fields above keep control characters
    // and turn NUL into U+FFFD.
    check(values.value(OSNAME_KEY) == markupModel(u.m_szOSName), "OS name does not decode to its input", markup);
    check(values.value(COMPUTER_NAME_KEY) == markupModel(u.m_szComputerName), "computer name", markup);
}

// Reads the document with a real XML parser and expects a root with a flat list of unique
// children. depth is 1 inside the root and 2 inside a field.
void checkEmailDocument(Record& r)
{
    check(r.utilities.CreateRegEmailXML() == 0, "the e-mail document was not written");
    const QByteArray bytes = readAll(r.folder + QLatin1Char('/') + r.utilities.GetRegEmailXML());
    QXmlStreamReader xml(bytes);
    QHash<QString, QString> values;
    QString current;
    int depth = 0;
    bool dtd = false;
    // atEnd is also true after a parse error, so hasError has to be asked once the loop is over.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: dtd = true; break;
        case QXmlStreamReader::StartElement:
            ++depth;
            check(depth <= 2, "nested element in the e-mail document", QString::fromUtf8(bytes));
            current = xml.name().toString();
            if (depth == 2)
                check(!values.contains(current), "element twice in the e-mail document", current);
            // The empty entry is made at once so that a second element is noticed even if the
            // first had no text. The root's name is entered too, so no child may share it.
            values.insert(current, QString());
            break;
        case QXmlStreamReader::Characters:
            // The parser may deliver one text in several pieces, hence the appending; white space
            // between fields arrives at depth 1 and is ignored.
            if (depth == 2)
                values[current] += xml.text();
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    check(!xml.hasError(), "the e-mail document is not well-formed",
          xml.errorString() + QLatin1Char('\n') + QString::fromUtf8(bytes));
    check(dtd, "the e-mail document has no document type");
    const CInternalData& d = r.data;
    const QList<QPair<QString, QString>> expected{
        {Add1Field, d.add1}, {Add2Field, d.add2}, {Add3Field, d.add3}, {CityField, d.city}, {ZipField, d.zip},
        {LastNameField, d.lname}, {FirstNameField, d.fname}, {DeptField, d.dept}, {EmailField, d.email},
        {DealerField, d.dealer}, {OSNAME_KEY, r.utilities.m_szOSName},
        {COMPUTER_NAME_KEY, r.utilities.m_szComputerName}};
    // A missing element reads as empty here and passes when the model is empty too. The model
    // keeps carriage returns, which an XML reader turns into line feeds when they are written raw,
    // so they have to be written as references.
    for (const auto& [name, value] : expected)
        check(values.value(name) == markupModel(value), "an e-mail document value does not read back",
              name + QStringLiteral(": [") + value + QStringLiteral("] -> [") + values.value(name) + QLatin1Char(']'));
}

QStringList tagNames(const QString& page)
{
    static const QRegularExpression tag(QStringLiteral("<(/?[A-Za-z!][A-Za-z0-9-]*)"));
    QStringList names;
    // Closing tags keep their slash, and declarations and comment openings count as well: a
    // doctype followed by a P element gives !doctype, p, /p.
    for (auto it = tag.globalMatch(matchable(page)); it.hasNext();)
        names << it.next().captured(1).toLower();
    return names;
}

void checkComments(const QString& page)
{
    qsizetype at = 0;
    while ((at = page.indexOf(QLatin1String("<!--"), at)) >= 0) {
        const qsizetype end = page.indexOf(QLatin1String("-->"), at + 4);
        check(end > 0, "comment not closed", page);
        check(!page.mid(at + 4, end - at - 4).contains(QLatin1String("--")), "\"--\" inside a comment", page);
        at = end + 3;
    }
}

// The same record with each value made harmless but kept empty or not: the page must have the
// same tags, so no value brought markup of its own.
void neutralize(Record& r)
{
    auto plain = [](QString& s) {
        if (!s.isEmpty() && s != SelectField)
            s = QStringLiteral("v");
    };
    Utilities& u = r.utilities;
    CInternalData& d = r.data;
    for (QString* field : {&u.m_szProductName, &u.m_szSubRelease, &u.m_szMinorRelease, &d.comp, &d.compkat,
                           &d.dept, &d.add1, &d.add2, &d.add3, &d.city, &d.statelong, &d.zip, &d.countrylong,
                           &d.sallong, &d.fname, &d.lname, &d.email, &d.appusagelong, &d.phone, &d.phone1,
                           &d.phone2, &d.fax, &d.fax1, &d.fax2, &d.dealer, &d.custid, &d.formEmailData,
                           &d.formStPrRegData, &d.m_szFrameworkVersion, &d.m_szAssetID})
        plain(*field);
    // Replacing JP would compare the pages of two different countries; US and other non-empty text
    // become "v".
    if (d.country != QLatin1String("JP"))
        plain(d.country);
    plain(d.state);
    plain(d.sal);
    if (!d.formWebData.isEmpty())
        d.formWebData = d.formWebData.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                || d.formWebData.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
            ? QStringLiteral("http://v") : QStringLiteral("v");
}

// Writes the page, reads it back as an older release's, updates it with new values, and finally
// writes it again from harmless ones. It overwrites fields of r, so it has to be the last check on
// a record.
void checkInformationPage(Record& r, FuzzedDataProvider& in)
{
    Utilities& u = r.utilities;
    check(u.CreateRegInfoHTML() == 0, "the information page was not written");
    const QString path = r.folder + QLatin1Char('/') + u.GetRegInfoHTML();
    const QString page = utf16File(path);
    checkComments(page);

    // Read back as an earlier registration: the product name is the one written.
    const QString earlier = r.folder + QStringLiteral("/ZS2012") + u.m_szLocaleID + RegInfoPage + RegInfoExtPage;
    // QFile::copy does not overwrite, so a file already under this name has to go first.
    QFile::remove(earlier);
    QFile::copy(path, earlier);
    QString name;
    QString second;
    check(r.data.parseRegInfoHTML(earlier, name, second), "the information page cannot be read back");
    check(name == markupModel(u.m_szProductName), "product name read back from the information page",
          QStringLiteral("[") + u.m_szProductName + QStringLiteral("] -> [") + name + QLatin1Char(']'));

    // An update with new values keeps the page's tags.
    CInternalData& d = r.data;
    const QStringList written{d.comp, d.compkat, d.fname, d.lname, d.email};
    d.comp = text(in);
    d.compkat = text(in);
    d.fname = text(in);
    d.lname = text(in);
    d.email = text(in);
    check(u.UpdateRegInfoHTML() == 0, "the information page was not updated");
    const QString updated = utf16File(path);
    checkComments(updated);
    // The new values may be empty where the old were not, or the reverse; the tags must be the
    // same either way.
    check(tagNames(updated) == tagNames(page), "an update changed the information page's tags",
          page + QStringLiteral("\n=====\n") + updated);

    const QStringList tags = tagNames(page);
    d.comp = written.at(0);
    d.compkat = written.at(1);
    d.fname = written.at(2);
    d.lname = written.at(3);
    d.email = written.at(4);
    // neutralize keeps what is empty as empty, so the first values have to be back in place before
    // it runs.
    neutralize(r);
    check(u.CreateRegInfoHTML() == 0, "the information page was not written");
    const QString plain = utf16File(path);
    check(tagNames(plain) == tags, "a value brought tags into the information page",
          tags.join(QLatin1Char(' ')) + QStringLiteral("\n=====\n") + tagNames(plain).join(QLatin1Char(' ')));
}

// No model and no decoding: the dump must come back unit for unit.
void checkDebugDump(Record& r, const QString& dump)
{
    check(r.utilities.CreateDebugOploHTML(dump) == 0, "the debug page was not written");
    check(utf16File(r.folder + QLatin1Char('/') + KTDebugOploPage) == dump, "the debug page changed its text");
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Returning -1 tells libFuzzer not to keep the input in its corpus.
    if (size > 32 * 1024)
        return -1;
    FuzzedDataProvider in(data, size);
    Record r;
    // The folder has to be known before fill, which copies it into the record's paths.
    r.folder = freshFolder(QStringLiteral("documents"));
    fill(r, in);
    checkVariables(r);
    checkForm(r);
    checkEmailDocument(r);
    checkDebugDump(r, text(in));
    checkInformationPage(r, in);
    return 0;
}
