#include "platform/CWebEngineContentController.h"

#include "platform/CBrowserPage.h"
#include "platform/ContentScript.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QWebEngineLoadingInfo>

namespace {

QJsonValue index(long idx)
{
    return QJsonValue(static_cast<qint64>(idx));
}

QList<CWebEngineContentController*>& liveObjects()
{
    static QList<CWebEngineContentController*> objects;
    return objects;
}

int s_batchDepth = 0;

// Chromium shows the address in place of a missing title; such a text is never taken for one.
bool isTitleOf(const QString& title, const QUrl& url)
{
    if (title.isEmpty())
        return false;
    for (const QString& address : {url.toString(QUrl::FullyEncoded), url.toString(), url.toDisplayString(),
                                   QUrl::fromPercentEncoding(url.toEncoded())}) {
        if (address.contains(title))
            return false;
    }
    return true;
}

} // namespace

struct CWebEngineContentController::Snapshot
{
    struct Option
    {
        qint64 position = -1;
        QString value;
        QString html;
    };

    struct Element
    {
        bool isText = false;
        QString value;
        bool checked = false;
        QString checkedValue;
        QString formName;
        QList<Option> selected;
    };

    explicit Snapshot(const QString& text)
    {
        const QJsonObject all = QJsonDocument::fromJson(text.toUtf8()).object();
        const QJsonObject names = all.value(QStringLiteral("n")).toObject();
        for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
            QList<Element>& list = byName[it.key()];
            for (const QJsonValue& item : it.value().toArray()) {
                const QJsonObject e = item.toObject();
                Element element;
                element.isText = e.contains(QStringLiteral("v"));
                element.value = e.value(QStringLiteral("v")).toString();
                element.checked = e.contains(QStringLiteral("c"));
                element.checkedValue = e.value(QStringLiteral("c")).toString();
                element.formName = e.value(QStringLiteral("f")).toString();
                for (const QJsonValue& option : e.value(QStringLiteral("s")).toArray()) {
                    const QJsonArray o = option.toArray();
                    element.selected.append({o.at(0).toInteger(), o.at(1).toString(), o.at(2).toString()});
                }
                list.append(element);
            }
        }
        title = all.value(QStringLiteral("t")).toString();
    }

    const Element* at(const QString& name, long idx) const
    {
        const auto it = byName.constFind(name);
        if (it == byName.constEnd() || idx < 0 || idx >= it->size())
            return nullptr;
        return &it->at(idx);
    }

    QHash<QString, QList<Element>> byName;
    QString title;
};

CWebEngineContentController::Batch::Batch()
{
    ++s_batchDepth;
}

CWebEngineContentController::Batch::~Batch()
{
    --s_batchDepth;
    flushAll();
    dropSnapshots();
}

CWebEngineContentController::CWebEngineContentController(CBrowserPage* page, const QString& token,
                                                         const QStringList& framePath)
    : m_page(page)
    , m_token(token)
    , m_framePath(framePath)
    , m_sameDocument(std::make_shared<bool>(true))
{
    liveObjects().append(this);
    if (!page)
        return;
    std::weak_ptr<bool> same = m_sameDocument;
    auto changed = [same] {
        if (auto flag = same.lock())
            *flag = false;
    };
    m_watches << QObject::connect(page, &QWebEnginePage::urlChanged, changed);
    m_watches << QObject::connect(page, &QWebEnginePage::loadingChanged,
                                  [changed](const QWebEngineLoadingInfo& info) {
                                      if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                                          changed();
                                  });
}

CWebEngineContentController::~CWebEngineContentController()
{
    flush();
    for (const QMetaObject::Connection& c : std::as_const(m_watches))
        QObject::disconnect(c);
    liveObjects().removeOne(this);
}

CWebEngineContentController* CWebEngineContentController::attach(CBrowserPage* page)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (page)
        evaluateContentScript(page, QStringLiteral("attach"), QJsonArray{token});
    return new CWebEngineContentController(page, token, {});
}

void CWebEngineContentController::flushAll()
{
    flushOthers(nullptr);
}

void CWebEngineContentController::flushOthers(const CWebEngineContentController* except)
{
    // A flush waits for the page, and objects may come and go meanwhile.
    const QList<CWebEngineContentController*> objects = liveObjects();
    for (CWebEngineContentController* c : objects) {
        if (c != except && !c->m_pending.isEmpty() && liveObjects().contains(c))
            c->flush();
    }
}

void CWebEngineContentController::dropSnapshots()
{
    for (CWebEngineContentController* c : std::as_const(liveObjects())) {
        c->m_snapshot.reset();
        if (c->m_page)
            c->m_page->dropDecisionSnapshot();
    }
}

QVariantMap CWebEngineContentController::send(const QJsonArray& calls)
{
    if (!m_page)
        return {};
    const QJsonArray args{m_token, QJsonArray::fromStringList(m_framePath), calls};
    const QVariantMap answer = evaluateContentScript(m_page, QStringLiteral("run"), args).toMap();
    return answer.value(QStringLiteral("ok")).toBool() ? answer.value(QStringLiteral("r")).toMap() : QVariantMap();
}

void CWebEngineContentController::flush()
{
    if (m_pending.isEmpty())
        return;
    const QJsonArray calls = m_pending;
    m_pending = QJsonArray();
    send(calls);
}

QVariantMap CWebEngineContentController::call(const QString& op, const QJsonArray& args)
{
    flushOthers(this);
    QJsonArray calls = m_pending;
    m_pending = QJsonArray();
    calls.append(QJsonArray{op, args});
    return send(calls);
}

void CWebEngineContentController::set(const QString& op, const QJsonArray& args)
{
    dropSnapshots();
    if (s_batchDepth == 0) {
        call(op, args);
        return;
    }
    flushOthers(this);
    m_pending.append(QJsonArray{op, args});
}

const CWebEngineContentController::Snapshot* CWebEngineContentController::snapshot()
{
    if (s_batchDepth == 0)
        return nullptr;
    if (!m_snapshot) {
        // What the page sent with the navigation being decided; a queued set has dropped it.
        QString sent;
        if (m_page && m_framePath.isEmpty() && *m_sameDocument)
            sent = m_page->takeDecisionSnapshot();
        if (sent.isNull())
            sent = call(QStringLiteral("snapshot"), {}).value(QStringLiteral("j")).toString();
        m_snapshot = std::make_unique<Snapshot>(sent);
    }
    return m_snapshot.get();
}

QString CWebEngineContentController::getTextValue(const QString& form, const QString& name, long idx)
{
    if (const Snapshot* s = snapshot()) {
        const Snapshot::Element* e = s->at(name, idx);
        return e && e->isText ? e->value : QString();
    }
    return call(QStringLiteral("getTextValue"), {form, name, index(idx)}).value(QStringLiteral("v")).toString();
}

void CWebEngineContentController::setTextValue(const QString& form, const QString& name, const QString& value,
                                               long idx)
{
    set(QStringLiteral("setTextValue"), {form, name, value, index(idx)});
}

QString CWebEngineContentController::getSelectValue(const QString& form, const QString& name, QString& text,
                                                    long* idx)
{
    if (const Snapshot* s = snapshot()) {
        const Snapshot::Element* e = s->at(name, 0);
        text.clear();
        if (!e)
            return QString();
        QStringList values;
        QStringList texts;
        for (const Snapshot::Option& option : e->selected) {
            values << option.value;
            texts << option.html;
        }
        if (idx)
            *idx = e->selected.isEmpty() ? -1 : static_cast<long>(e->selected.constFirst().position);
        text = texts.join(QLatin1Char(','));
        return values.join(QLatin1Char(','));
    }
    const QVariantMap answer = call(QStringLiteral("getSelectValue"), {form, name});
    text = answer.value(QStringLiteral("t")).toString();
    if (answer.value(QStringLiteral("found")).toBool() && idx)
        *idx = static_cast<long>(answer.value(QStringLiteral("i")).toLongLong());
    return answer.value(QStringLiteral("v")).toString();
}

void CWebEngineContentController::setSelectValue(const QString& form, const QString& name, const QString& value,
                                                 long idx)
{
    set(QStringLiteral("setSelectValue"), {form, name, value, index(idx)});
}

QString CWebEngineContentController::getMultiChoices(const QString& form, const QString& name, long idx)
{
    if (const Snapshot* s = snapshot()) {
        QStringList values;
        for (const Snapshot::Element& e : s->byName.value(name)) {
            if (e.checked && (form.isEmpty() || e.formName == form))
                values << e.checkedValue;
        }
        return values.join(QLatin1Char(','));
    }
    return call(QStringLiteral("getMultiChoices"), {form, name, index(idx)}).value(QStringLiteral("v")).toString();
}

void CWebEngineContentController::setMultiChoices(const QString& form, const QString& name, const QString& values,
                                                  long idx)
{
    set(QStringLiteral("setMultiChoices"), {form, name, values, index(idx)});
}

QString CWebEngineContentController::getDivContent(QString id, long idx)
{
    return call(QStringLiteral("getDivContent"), {id, index(idx)}).value(QStringLiteral("v")).toString();
}

void CWebEngineContentController::setDivContent(const QString& id, const QString& html, long idx)
{
    set(QStringLiteral("setDivContent"), {id, html, index(idx)});
}

void CWebEngineContentController::setAnchorHref(const QString& form, const QString& name, const QString& href)
{
    set(QStringLiteral("setAnchorHref"), {form, name, href});
}

void CWebEngineContentController::setAnchorContent(const QString& form, const QString& name, const QString& html)
{
    set(QStringLiteral("setAnchorContent"), {form, name, html});
}

void CWebEngineContentController::setStyle(const QString& form, const QString& id, const QString& css)
{
    set(QStringLiteral("setStyle"), {form, id, css});
}

void CWebEngineContentController::getPageTitle(QString& title)
{
    if (m_snapshot) {
        title = m_snapshot->title;
        return;
    }
    // The page object knows the main document's title without asking the renderer.
    if (m_framePath.isEmpty() && m_page && *m_sameDocument && isTitleOf(m_page->title(), m_page->url())) {
        title = m_page->title();
        return;
    }
    title = call(QStringLiteral("getPageTitle"), {}).value(QStringLiteral("v")).toString();
}

bool CWebEngineContentController::findElementbyName(const QString& name)
{
    if (const Snapshot* s = snapshot())
        return s->byName.contains(name);
    return call(QStringLiteral("findElementbyName"), {name}).value(QStringLiteral("v")).toBool();
}

bool CWebEngineContentController::submitForm(const QString& name)
{
    dropSnapshots();
    return call(QStringLiteral("submitForm"), {name}).value(QStringLiteral("v")).toBool();
}

IContentController* CWebEngineContentController::getFrameContent(const QString& name)
{
    if (!call(QStringLiteral("hasFrame"), {name}).value(QStringLiteral("v")).toBool())
        return nullptr;
    return new CWebEngineContentController(m_page, m_token, m_framePath + QStringList{name});
}

QString CWebEngineContentController::getPageSource()
{
    return call(QStringLiteral("getPageSource"), {}).value(QStringLiteral("v")).toString();
}
