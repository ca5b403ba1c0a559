/*
 * Keeps a parsed copy of a document's named fields, answers reads from it and repeats the
 * library's own changes on it. fromSnapshot fills the model from the JSON text the content script
 * writes, the const methods read it, and apply imitates what the page does with the same operation
 * and arguments. Reads after a change are right only if apply has the same effect as the script's
 * operation of that name, so the two have to be changed together.
 */
#include "platform/DocumentModel.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// What document.title gives for a title element holding this text.
QString titleText(const QString& html)
{
    QString text = html;
    // The ampersand entity comes last so that text is decoded only once: "&amp;lt;" ends as
    // "&lt;". Replaced first, it would give "&lt;" and then "<".
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&nbsp;"), QString(QChar(0xa0)))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Trims the ends and joins runs of white space, so a title broken over two lines reads as one
    // line.
    return text.simplified();
}

// The value an element keeps when a script sets it to value.
QString sanitized(const DocumentModel::Element& e, QString value)
{
    // The pair has to go before the single carriage return, or "a\r\nb" would end up with two line
    // feeds instead of one.
    if (e.isTextArea)
        return value.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The input types that hold a single line; a browser strips line breaks from a value set on
    // them.
    static const QStringList lineless{QStringLiteral("text"), QStringLiteral("search"), QStringLiteral("tel"),
                                      QStringLiteral("url"), QStringLiteral("password"), QStringLiteral("email")};
    if (!lineless.contains(e.type))
        return value;
    value.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // These two types also lose white space at both ends: " a@b " is kept as "a@b".
    if (e.type == QLatin1String("url") || e.type == QLatin1String("email"))
        value = value.trimmed();
    return value;
}

} // namespace

// Text that is empty, does not parse or is no JSON object gives a default model, with isValid
// false and nothing in it. The valid flag is set last, after all parts are read.
DocumentModel DocumentModel::fromSnapshot(const QString& text)
{
    DocumentModel model;
    if (text.isEmpty())
        return model;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return model;
    const QJsonObject all = doc.object();
    const QJsonObject names = all.value(QLatin1String("n")).toObject();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        // Elements sharing a name stay in document order, so an index here means the same element
        // as the page's getElementsByName.
        QList<Element>& list = model.m_byName[it.key()];
        for (const QJsonValue& item : it.value().toArray()) {
            const QJsonObject e = item.toObject();
            Element element;
            // A password counts as text although its value was not sent, so it reads as empty
            // until apply sets one.
            element.isText = e.contains(QLatin1String("v")) || e.contains(QLatin1String("p"));
            element.isPassword = e.contains(QLatin1String("p"));
            element.value = e.value(QLatin1String("v")).toString();
            element.isInput = e.contains(QLatin1String("x"));
            element.isTextArea = e.contains(QLatin1String("a"));
            element.type = element.isInput ? e.value(QLatin1String("y")).toString(QStringLiteral("text")) : QString();
            element.checked = e.contains(QLatin1String("c"));
            element.inForm = e.contains(QLatin1String("f"));
            element.formName = e.value(QLatin1String("f")).toString();
            element.isTitle = e.contains(QLatin1String("t"));
            element.listKind = e.value(QLatin1String("s")).toInt();
            for (const QJsonValue& option : e.value(QLatin1String("o")).toArray()) {
                const QJsonArray o = option.toArray();
                // [2,"b","Bee",1] becomes position 2, value b, label Bee, selected.
                element.options.append({o.at(0).toInteger(), o.at(1).toString(), o.at(2).toString(), o.at(3).toInt() != 0});
            }
            list.append(element);
        }
    }
    for (const QJsonValue& form : all.value(QLatin1String("fo")).toArray())
        model.m_forms << form.toString();
    model.m_title = all.value(QLatin1String("t")).toString();
    model.m_titleId = all.value(QLatin1String("ti")).toString();
    model.m_documentId = all.value(QLatin1String("doc")).toString();
    model.m_address = all.value(QLatin1String("u")).toString();
    model.m_applied = static_cast<quint64>(all.value(QLatin1String("a")).toInteger());
    model.m_valid = true;
    return model;
}

// The pointer leads into the model's own list, so don't keep it beyond a change to the model or
// its end. An unknown name, a negative index or one past the end gives null.
const DocumentModel::Element* DocumentModel::element(const QString& name, long idx) const
{
    const auto it = m_byName.constFind(name);
    if (it == m_byName.constEnd() || idx < 0 || idx >= it->size())
        return nullptr;
    return &it->at(idx);
}

QString DocumentModel::textValue(const QString& name, long idx) const
{
    const Element* e = element(name, idx);
    return e && e->isText ? e->value : QString();
}

// Looks only at the first element of that name. With b at position 1 and c at position 2 selected,
// it returns "b,c" and sets index to 1. An element without options gives "" and -1, while a
// missing name returns before index is touched.
QString DocumentModel::selectValue(const QString& name, QString& text, long* index) const
{
    const Element* e = element(name, 0);
    text.clear();
    if (!e)
        return QString();
    QStringList values;
    QStringList texts;
    long first = -1;
    for (const Option& option : e->options) {
        if (!option.selected)
            continue;
        if (first < 0)
            first = static_cast<long>(option.position);
        values << option.value;
        texts << option.html;
    }
    if (index)
        *index = first;
    text = texts.join(QLatin1Char(','));
    return values.join(QLatin1Char(','));
}

QString DocumentModel::multiChoices(const QString& form, const QString& name) const
{
    QStringList values;
    for (const Element& e : m_byName.value(name)) {
        // An empty form name takes the fields of all forms and those outside any form.
        if (!form.isEmpty() && (!e.inForm || e.formName != form))
            continue;
        if (e.isInput && e.checked)
            values << e.value;
    }
    return values.join(QLatin1Char(','));
}

std::optional<QString> DocumentModel::divContent(const QString& id) const
{
    const auto it = m_divs.constFind(id);
    // No entry means the content is unknown here, which differs from a division set to an empty
    // string.
    if (it == m_divs.constEnd())
        return std::nullopt;
    return *it;
}

void DocumentModel::apply(const QString& op, const QJsonArray& args)
{
    // Uses find, not the [] operator, so a change to an unknown name adds no empty list that
    // hasName would then report.
    const auto at = [this](const QJsonValue& name, const QJsonValue& idx) -> Element* {
        auto it = m_byName.find(name.toString());
        const qint64 i = idx.toInteger();
        if (it == m_byName.end() || i < 0 || i >= it->size())
            return nullptr;
        return &(*it)[i];
    };
    if (op == QLatin1String("setTextValue")) {
        if (Element* e = at(args.at(1), args.at(3)); e && e->isText)
            e->value = sanitized(*e, args.at(2).toString());
    } else if (op == QLatin1String("setSelectValue")) {
        Element* e = at(args.at(1), args.at(3));
        if (!e)
            return;
        const QString given = args.at(2).toString();
        for (Option& option : e->options) {
            // The given text is searched for the option's value: "12" picks the options "1", "2"
            // and "12". A multiple-choice list keeps them all, along with earlier choices, and a
            // single-choice list ends with "12" if it stands last.
            if (option.value.isEmpty() || !given.contains(option.value))
                continue;
            // A single-choice list keeps one chosen option: the last one chosen.
            if (e->listKind == 1)
                for (Option& other : e->options)
                    other.selected = false;
            option.selected = true;
        }
    } else if (op == QLatin1String("setMultiChoices")) {
        const QString form = args.at(0).toString();
        const QString given = args.at(2).toString();
        auto it = m_byName.find(args.at(1).toString());
        if (it == m_byName.end())
            return;
        for (Element& e : *it) {
            if ((!form.isEmpty() && (!e.inForm || e.formName != form)) || !e.isInput)
                continue;
            // Unlike the option lists, this also clears: a box whose value is not in the given
            // text becomes unchecked, and one with an empty value is never checked.
            e.checked = !e.value.isEmpty() && given.contains(e.value);
            // A radio button checked leaves the others of its group unchecked.
            if (!e.checked || e.type != QLatin1String("radio"))
                continue;
            for (Element& other : *it) {
                if (&other != &e && other.type == QLatin1String("radio") && other.inForm == e.inForm
                    && other.formName == e.formName)
                    other.checked = false;
            }
        }
    } else if (op == QLatin1String("setDivContent")) {
        const QString id = args.at(0).toString();
        const QString html = args.at(1).toString();
        m_divs.insert(id, html);
        // The title can be written like any element with an id, so the cached title has to follow:
        // "A &amp; B" makes it "A & B".
        if (!m_titleId.isEmpty() && id == m_titleId)
            m_title = titleText(html);
    } else if (op == QLatin1String("setAnchorContent")) {
        if (Element* e = at(args.at(1), 0); e && e->isTitle)
            m_title = titleText(args.at(2).toString());
    }
}
