/*
 * Reads and changes one document, either the page's main one or a frame's, identified by document
 * and frame key. Most reads are answered from the page's DocumentModel by way of readable;
 * passwords, page source and div content missing from the model are fetched by a script through
 * call. Changes go through set to the page, which sends them at once or, inside a Batch, at a
 * later flush. An object whose document has been replaced does not read the new one's content.
 */
#include "platform/CWebEngineContentController.h"

#include "platform/CBrowserPage.h"
#include "platform/ContentScript.h"
#include "platform/DocumentModel.h"
#include "platform/PlatformLog.h"

#include <QList>

namespace {

// QJsonValue has no constructor for long, and the call would be ambiguous without the cast.
QJsonValue index(long idx)
{
    return QJsonValue(static_cast<qint64>(idx));
}

// A function-local static exists from its first use, whatever the order of static initialisation.
// The list does not own its objects: constructor and destructor add and remove them.
QList<CWebEngineContentController*>& liveObjects()
{
    static QList<CWebEngineContentController*> objects;
    return objects;
}

// Depth counts nested batches. The current number is 0 outside a batch, while the last one only
// grows: after batch 4 ends, the next outermost batch is 5.
int s_batchDepth = 0;
quint64 s_batch = 0;
quint64 s_lastBatch = 0;

} // namespace

CWebEngineContentController::Batch::Batch()
{
    if (s_batchDepth++ == 0)
        s_batch = ++s_lastBatch;
}

CWebEngineContentController::Batch::~Batch()
{
    if (--s_batchDepth == 0)
        s_batch = 0;
    // Inner batches flush too, so changes may leave before the outermost batch ends.
    flushAll();
}

CWebEngineContentController::CWebEngineContentController(CBrowserPage* page, const QString& document,
                                                         const QString& frameKey)
    : m_page(page)
    , m_document(document)
    , m_frameKey(frameKey)
{
    liveObjects().append(this);
}

CWebEngineContentController::~CWebEngineContentController()
{
    // flushAll finds pages through live objects, so an object that dies inside a batch sends its
    // page's changes itself.
    if (m_page)
        m_page->sendChanges();
    liveObjects().removeOne(this);
}

CWebEngineContentController* CWebEngineContentController::attach(CBrowserPage* page)
{
    // Outside a load end the page may show a document that has told nothing yet (an empty first
    // one): it is asked.
    if (page && !page->inNavigationCallback() && (page->mainDocument().isEmpty() || !page->modelIsCurrent(s_batch)))
        page->refreshModel(s_batch);
    // A null page yields an object whose reads are empty and whose changes are dropped.
    return new CWebEngineContentController(page, page ? page->mainDocument() : QString(), QString());
}

void CWebEngineContentController::flushAll()
{
    // Several objects can share a page, so pages are gathered first and each is sent once, after
    // the walk over the live list is over.
    QList<CBrowserPage*> pages;
    for (CWebEngineContentController* c : std::as_const(liveObjects())) {
        if (c->m_page && !pages.contains(c->m_page.data()))
            pages << c->m_page.data();
    }
    for (CBrowserPage* page : std::as_const(pages))
        page->sendChanges();
}

// Null means there is nothing to read, and the callers turn it into an empty result or false. The
// pointer is fetched anew for each read and not kept.
DocumentModel* CWebEngineContentController::readable()
{
    if (!m_page || m_document.isEmpty())
        return nullptr;
    // A frame's model is looked up as it stands; the refresh below is for the main document.
    if (!m_frameKey.isEmpty())
        return m_page->model(m_document, m_frameKey);
    // Without this check an object kept across a navigation would go on to refresh the model for a
    // document it does not belong to.
    if (m_page->mainDocument() != m_document)
        return nullptr;
    if (!m_page->modelIsCurrent(s_batch))
        m_page->refreshModel(s_batch);
    DocumentModel* model = m_page->model(m_document);
    if (!model)
        platformLog(QStringLiteral("The page's fields are not known: read as empty"));
    return model;
}

// Runs one operation in the live page and returns its result map. A refusal, a replaced frame
// document and a failed script all give an empty map, so callers that take "v" from it get an
// empty string and cannot tell failure from an empty value.
QVariantMap CWebEngineContentController::call(const QString& op, const QJsonArray& args)
{
    if (!m_page || m_page->inNavigationCallback()) {
        platformLog(QStringLiteral("Page read refused inside a navigation callback: %1").arg(op));
        return {};
    }
    // The script is given the main document even for a frame, together with the path that leads to
    // the frame.
    QString main = m_document;
    if (!m_frameKey.isEmpty()) {
        if (m_page->frameDocument(m_frameKey) != m_document)
            return {};
        main = m_page->mainDocument();
    }
    const QJsonArray path = CBrowserPage::framePathOf(m_frameKey);
    const QJsonArray calls{QJsonArray{op, args}};
    const QVariantMap answer =
        evaluateContentScript(m_page, QStringLiteral("run"), {main, path, calls, 0}).toMap();
    return answer.value(QStringLiteral("ok")).toBool() ? answer.value(QStringLiteral("r")).toMap() : QVariantMap();
}

// No result comes back, so a caller does not learn whether the operation found its element.
void CWebEngineContentController::set(const QString& op, const QJsonArray& args)
{
    if (!m_page)
        return;
    m_page->change(m_document, m_frameKey, op, args);
    if (s_batchDepth == 0)
        m_page->sendChanges();
}

// The form matters only for a password; the model finds a field by name and index alone.
QString CWebEngineContentController::getTextValue(const QString& form, const QString& name, long idx)
{
    const DocumentModel* m = readable();
    if (!m)
        return QString();
    const DocumentModel::Element* e = m->element(name, idx);
    // A password never travels with the page's fields: it is read where it is.
    if (e && e->isPassword)
        return call(QStringLiteral("getTextValue"), {form, name, index(idx)}).value(QStringLiteral("v")).toString();
    return m->textValue(name, idx);
}

void CWebEngineContentController::setTextValue(const QString& form, const QString& name, const QString& value,
                                               long idx)
{
    set(QStringLiteral("setTextValue"), {form, name, value, index(idx)});
}

QString CWebEngineContentController::getSelectValue(const QString&, const QString& name, QString& text, long* idx)
{
    // Without a model the text is cleared but idx is left as the caller set it.
    const DocumentModel* m = readable();
    if (!m) {
        text.clear();
        return QString();
    }
    return m->selectValue(name, text, idx);
}

void CWebEngineContentController::setSelectValue(const QString& form, const QString& name, const QString& value,
                                                 long idx)
{
    set(QStringLiteral("setSelectValue"), {form, name, value, index(idx)});
}

QString CWebEngineContentController::getMultiChoices(const QString& form, const QString& name, long)
{
    const DocumentModel* m = readable();
    return m ? m->multiChoices(form, name) : QString();
}

void CWebEngineContentController::setMultiChoices(const QString& form, const QString& name, const QString& values,
                                                  long idx)
{
    set(QStringLiteral("setMultiChoices"), {form, name, values, index(idx)});
}

QString CWebEngineContentController::getDivContent(QString id, long idx)
{
    // A known but empty div is returned as empty; only a div the model cannot answer for leads to
    // the script call, which also uses the index.
    if (const DocumentModel* m = readable()) {
        if (const std::optional<QString> known = m->divContent(id))
            return *known;
    }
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
    const DocumentModel* m = readable();
    title = m ? m->title() : QString();
}

bool CWebEngineContentController::findElementbyName(const QString& name)
{
    // False can mean a missing name or a document that cannot be read.
    const DocumentModel* m = readable();
    return m && m->hasName(name);
}

bool CWebEngineContentController::submitForm(const QString& name)
{
    // Sent without waiting: the navigation it starts is decided like any other of the page's.
    const DocumentModel* m = readable();
    // The form is checked in the model beforehand because set reports nothing. True therefore
    // means that the form was known and the request passed on, not that a navigation took place.
    if (!m || !m->hasForm(name))
        return false;
    set(QStringLiteral("submitForm"), {name});
    return true;
}

IContentController* CWebEngineContentController::getFrameContent(const QString& name)
{
    if (!m_page)
        return nullptr;
    // The object must still match what its page or frame shows, or the search would run in a
    // different document.
    if (m_frameKey.isEmpty() ? m_page->mainDocument() != m_document
                             : m_page->frameDocument(m_frameKey) != m_document)
        return nullptr;
    // The object's own key goes along with the name, and it is empty for the main document. Each
    // successful call creates a new object tied to the document the frame shows now.
    const QString key = m_page->frameNamed(name, m_frameKey);
    if (key.isEmpty())
        return nullptr;
    return new CWebEngineContentController(m_page, m_page->frameDocument(key), key);
}

QString CWebEngineContentController::getPageSource()
{
    // The source is read from the live page, so inside a navigation callback it comes back empty.
    return call(QStringLiteral("getPageSource"), {}).value(QStringLiteral("v")).toString();
}
